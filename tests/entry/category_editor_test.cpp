// Renaming and recolouring category entries.
#include "entry/category_editor.h"

#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "entry_fixture.h"
#include "shell/program.h"
#include "timeline/timeline_viewer.h"

namespace {

using entrytest::EntryApp;
using zrtest::AttrAt;
using zrtest::TextAt;
namespace key = tk::key;
namespace code = zr::code;

void RunEditor(EntryApp& app, int16_t c) { zr::Dispatch(app.context(), c); }

// Picks entry k of the category list.
void PickEntry(EntryApp& app, int k) {
  for (int i = 1; i < k; ++i) app.term.Key(key::Down);
  app.term.Key(key::Enter);
}

// The first screen read at an input that shows `glyph` at (col,row).
const tk::Screen* FirstWith(const EntryApp& app, int col, int row, const std::string& glyph) {
  for (const auto& s : app.term.WaitScreens())
    if (TextAt(s, col, row, 1) == glyph) return &s;
  return nullptr;
}
const tk::Screen& FormScreen(const EntryApp& app) {
  const tk::Screen* s = FirstWith(app, 14, 11, "╔");
  EXPECT_NE(s, nullptr);
  return s ? *s : app.term.LastShown();
}

TEST(CategoryEditor, ColorFieldTexts) {
  struct Case {
    int16_t color;
    const char* text;
  };
  for (const Case c : {Case{5, " 5"}, Case{12, "12"}, Case{0, " 0"}, Case{8, " 8"}, Case{-3, "-3"}, Case{-9, "-9"},
                       Case{99, "99"}, Case{-10, "??"}, Case{100, "??"}, Case{-32768, "??"}})
    EXPECT_EQ(zr::ColorFieldText(c.color), c.text) << c.color;
}

TEST(CategoryEditor, RenameAndRecolourShowUpInTheTimeline) {
  EntryApp app;
  zr::Dataset& d = app.d();
  d.factions[3].name = "Thebes";
  d.factions[3].color = 4;
  d.factions[3].selected = true;
  PickEntry(app, 3);
  app.term.Keys({key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Backspace});
  app.term.Type("Greeks").Key(key::Enter);  // the colour list opens on " 4 Red"
  app.term.Keys({key::Down, key::Enter});   // " 5 Magenta"; back to the name
  app.term.Key(key::CtrlEnter);
  RunEditor(app, code::EditFactions);

  EXPECT_EQ(d.factions[3].name, "Greeks");
  EXPECT_EQ(d.factions[3].color, 5);
  EXPECT_TRUE(d.factions[3].selected);
  EXPECT_EQ(d.currentFaction, 3);
  EXPECT_TRUE(d.dirty);

  // The form: double box, solid shadow, number, name and colour.
  const tk::Screen& form = FormScreen(app);
  EXPECT_EQ(TextAt(form, 14, 11, 2), "╔═");
  EXPECT_EQ(TextAt(form, 51, 15, 1), "╝");
  EXPECT_EQ(TextAt(form, 52, 12, 1), "█");
  EXPECT_EQ(TextAt(form, 52, 15, 1), "█");
  EXPECT_EQ(TextAt(form, 15, 16, 38), "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(TextAt(form, 15, 12, 17), "Number         3 ");
  EXPECT_EQ(TextAt(form, 15, 13, 35), "Faction        Thebes              ");
  EXPECT_EQ(TextAt(form, 15, 14, 17), "Color           4");
  EXPECT_EQ(AttrAt(form, 30, 12), 0x5E);  // the number is only shown
  EXPECT_EQ(AttrAt(form, 30, 13), 0x3F);
  EXPECT_EQ(form.cursor.at, (tk::Point{36, 13}));  // after the name: typing edits it
  // The colour list: its entries with a blank each side, the colour's entry current.
  const tk::Screen* list = FirstWith(app, 49, 4, "┌");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(TextAt(*list, 50, 5, 16), "  1 Blue        ");
  EXPECT_EQ(TextAt(*list, 50, 8, 16), "  4 Red         ");
  EXPECT_EQ(TextAt(*list, 50, 16, 16), " 13 LtMagenta   ");
  EXPECT_EQ(TextAt(*list, 50, 18, 16), " 15 LtWhite     ");
  EXPECT_EQ(AttrAt(*list, 50, 8), 0x3F);
  EXPECT_EQ(AttrAt(*list, 50, 7), 0x5E);

  // The timeline draws a member of the faction in the new colour.
  app.AddPerson("Ann", 1905, 1915, 3);
  app.AddEvent("Flood", 1910, 1910);
  d.minYear = 1900;
  d.maxYear = 1915;
  d.currentPerson = 1;
  app.term.Key(key::Esc);
  zr::ShowTimeline(app.context());
  ASSERT_EQ(app.term.PendingInputs(), 0u);
  const tk::Screen& timeline = app.term.WaitScreens().back();
  EXPECT_EQ(TextAt(timeline, 1, 1, 21), "1905 ├───Ann───┤ 1915");
  EXPECT_TRUE(zrtest::AllAttr(timeline, tk::Rect{1, 1, 21, 1}, 5));
}

TEST(CategoryEditor, EscapeInTheColourListKeepsTheColourAndMovesToTheName) {
  EntryApp app;
  app.d().groups[2].name = "War";
  app.d().groups[2].color = 12;
  PickEntry(app, 2);
  app.term.Keys({key::Enter, key::Down, key::Esc});  // to the list, move, leave it
  app.term.Type("s").Key(key::CtrlEnter);            // still in the form: the name goes on
  RunEditor(app, code::EditGroups);
  EXPECT_EQ(app.d().groups[2].color, 12);
  EXPECT_EQ(app.d().groups[2].name, "Wars");
  EXPECT_EQ(app.d().currentGroup, 2);
}

TEST(CategoryEditor, BlackAndDarkGreyAreShownAndKeptUnlessTaken) {
  for (int16_t color : {int16_t{0}, int16_t{8}, int16_t{150}}) {
    EntryApp app;
    app.d().nations[1].color = color;
    PickEntry(app, 1);
    app.term.Keys({key::Enter, key::Esc, key::CtrlEnter});
    RunEditor(app, code::EditNations);
    EXPECT_EQ(app.d().nations[1].color, color);
    EXPECT_EQ(TextAt(FormScreen(app), 30, 14, 2), zr::ColorFieldText(color));
    const tk::Screen& list = *FirstWith(app, 49, 4, "┌");
    EXPECT_EQ(AttrAt(list, 50, 5), 0x3F) << color;  // starts on " 1 Blue"
    EXPECT_EQ(AttrAt(list, 50, 11), 0x5E) << color;  // " 7 White" is nothing special

    EntryApp taken;
    taken.d().nations[1].color = color;
    PickEntry(taken, 1);
    taken.term.Keys({key::Enter, key::Enter, key::CtrlEnter});
    RunEditor(taken, code::EditNations);
    EXPECT_EQ(taken.d().nations[1].color, 1) << color;
  }
}

TEST(CategoryEditor, EscapeInTheEntryListShowsNoForm) {
  EntryApp app;
  app.d().currentVocation = 4;
  app.term.Key(key::Esc);
  RunEditor(app, code::EditVocations);
  EXPECT_EQ(app.d().currentVocation, 0);
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.term.WaitScreens().size(), 1u);
}

TEST(CategoryEditor, EachCodeEditsItsTableUnderItsPrompt) {
  struct Case {
    int16_t code;
    const char* prompt;
    zr::CategoryTable zr::Dataset::*table;
    int16_t zr::Dataset::*current;
  };
  const Case cases[] = {
      {code::EditFactions, "Faction ", &zr::Dataset::factions, &zr::Dataset::currentFaction},
      {code::EditVocations, "Vocation", &zr::Dataset::vocations, &zr::Dataset::currentVocation},
      {code::EditGroups, "Group   ", &zr::Dataset::groups, &zr::Dataset::currentGroup},
      {code::EditNations, "Nation  ", &zr::Dataset::nations, &zr::Dataset::currentNation},
  };
  for (const Case& c : cases) {
    EntryApp app;
    (app.d().*c.table)[20].name = "Old";
    PickEntry(app, 20);
    app.term.Keys({key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Esc});  // cleared
    RunEditor(app, c.code);
    EXPECT_EQ((app.d().*c.table)[20].name, "") << c.prompt;
    EXPECT_EQ((app.d().*c.table)[20].color, 7) << c.prompt;
    EXPECT_EQ(app.d().*c.current, 20) << c.prompt;
    EXPECT_EQ(TextAt(FormScreen(app), 15, 13, 8), c.prompt);
    EXPECT_EQ(TextAt(FormScreen(app), 30, 12, 2), "20");
  }
}

TEST(CategoryEditor, TheCursorSkipsTheNumberBothWays) {
  EntryApp app;
  PickEntry(app, 1);
  app.term.Keys({key::ShiftTab, key::Enter});  // back from the name: the colour list, not the number
  app.term.Keys({key::ShiftTab, key::Down, key::Enter, key::Esc});
  RunEditor(app, code::EditFactions);
  const auto& screens = app.term.WaitScreens();
  // The entry list, the name, the colour list (Enter goes on backwards to the
  // name), the name, the colour list twice, the name.
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(screens.at(2).cursor.visible, false);  // in the colour list
  EXPECT_EQ(TextAt(screens.at(2), 49, 4, 1), "┌");
  EXPECT_EQ(screens.at(3).cursor.at.row, 13);  // the list went on (backwards) to the name
  EXPECT_EQ(app.d().factions[1].color, 9);  // the list started on " 7 White"; one down
}

}  // namespace
