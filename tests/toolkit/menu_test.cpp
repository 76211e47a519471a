#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include "shell/command_codes.h"
#include "shell/menu_tree.h"
#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace {

using namespace tk;
namespace code = zr::code;

struct Fixture {
  ScriptedTerminal term;
  Ui ui{term, term};
  MenuBar menu{Rect{2, 2, 79, 2}};
  std::vector<std::string> help;
  Fixture() {
    EXPECT_EQ(zr::BuildMenuTree(menu), 0);
    menu.SetHelpHook([this](std::string_view h) { help.emplace_back(h); });
    ui.EnableMouseFor(MouseContext::Menus);
  }
  std::optional<int16_t> Run(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) term.Key(k);
    return menu.Run(ui);
  }
};

TEST(Menu, EnterOpensAndChoosesDownTheTree) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int16_t code;
  };
  const std::vector<Case> cases = {
      {"File > Open", {key::Enter, key::Enter}, code::Open},
      {"File > About by Up wrapping", {key::Enter, key::Up, key::Enter}, code::About},
      {"People > Colors > Vocations", {key::Right, key::Enter, key::End, key::Enter, key::Down, key::Enter},
       code::ColorVocations},
      {"Event > Colors > Nation 2 with Right", {key::Right, key::Right, key::Down, key::Up, key::Right, key::Up,
                                                  key::Enter},
       code::ColorNation2},
      {"Display chosen from the bar", {key::Right, key::Right, key::Right, key::Enter}, code::Display},
      {"Left from File wraps to Quit", {key::Left, key::Enter}, code::Quit},
      {"Right in a submenu moves to the next pull-down", {key::Enter, key::Right, key::Enter}, code::PersonAdd},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (uint16_t k : c.keys) f.term.Key(k);
    EXPECT_EQ(f.menu.Run(f.ui), std::optional<int16_t>(c.code)) << c.name;
    EXPECT_EQ(f.menu.LastChosen(), c.code) << c.name;
  }
}

TEST(Menu, SelectionLettersActAtOnceWhenUniqueAndTakeTurnsWhenShared) {
  Fixture f;
  EXPECT_EQ(f.Run({key::ForChar('f'), key::ForChar('w')}), code::WriteAs);
  Fixture g;  // Reports has two items with C: the first C highlights, the second moves on, Enter chooses
  EXPECT_EQ(g.Run({key::ForChar('r'), key::ForChar('c'), key::ForChar('c'), key::Enter}), code::ChartEvents);
  Fixture h;  // two with P on the bar: People, then Play
  EXPECT_EQ(h.Run({key::ForChar('p'), key::ForChar('p'), key::Enter}), code::Play);
}

TEST(Menu, DisabledItemsCannotBeReachedAndAreDrawnAsSuch) {
  Fixture f;
  f.menu.SetEnabled(code::Save, false);
  f.menu.SetEnabled(code::WriteAs, false);
  f.menu.SetEnabled(code::People, false);
  f.term.Keys({key::Enter, key::Down, key::Down, key::ForChar('s'), key::Enter});
  EXPECT_EQ(f.menu.Run(f.ui), code::About);  // Open, New, About: Save and WriteAs skipped; "s" matches nothing
  const Screen& s = f.term.WaitScreens().at(1);
  EXPECT_EQ(zrtest::AttrAt(s, 4, 6), PromptColors.disabled.color);  // Save
  EXPECT_EQ(zrtest::TextAt(s, 4, 6, 4), "Save");
  EXPECT_EQ(zrtest::AttrAt(s, 12, 2), PromptColors.disabled.color);  // People on the bar
  Fixture g;
  g.menu.SetEnabled(code::People, false);
  EXPECT_EQ(g.Run({key::ForChar('p'), key::Enter}), code::Play);  // the one P left acts at once... then Enter unused
}

TEST(Menu, EscClosesOneLevelThenLeavesTheMenu) {
  Fixture f;
  f.term.Keys({key::Right, key::Enter, key::End, key::Enter, key::Esc, key::Esc, key::Esc});
  EXPECT_EQ(f.menu.Run(f.ui), std::nullopt);
  EXPECT_EQ(f.term.PendingInputs(), 0u);
}

TEST(Menu, SubmenusRestoreTheScreenWhenTheyClose) {
  Fixture f;
  f.ui.cells().Fill(Cell{'.', 0x70});
  f.menu.Draw(f.ui);
  const CellGrid before = f.ui.cells();
  f.term.Keys({key::Right, key::Enter, key::End, key::Enter, key::Esc, key::Esc, key::Esc});
  f.menu.Run(f.ui);
  EXPECT_EQ(f.ui.cells(), before);
  // The nested Colors box was drawn at interior 24..45, rows 9..10 with its items.
  bool sawColors = false;
  for (const auto& s : f.term.WaitScreens())
    if (zrtest::TextAt(s, 24, 9, 9) == "Factions " && zrtest::TextAt(s, 23, 8, 1) == "╒") sawColors = true;
  EXPECT_TRUE(sawColors);
}

TEST(Menu, MouseClicksChooseItemsAndFoldUp) {
  Fixture f;
  f.term.Click(MouseButton::Left, 4, 2);   // File on the bar opens its box
  f.term.Click(MouseButton::Left, 6, 5);   // New
  EXPECT_EQ(f.menu.Run(f.ui), code::New);
  Fixture g;
  g.term.Click(MouseButton::Left, 4, 2);
  g.term.Click(MouseButton::Right, 40, 20);  // right button folds the box
  g.term.Click(MouseButton::Right, 40, 20);  // and then leaves the menu
  EXPECT_EQ(g.menu.Run(g.ui), std::nullopt);
  Fixture h;  // without mouse input for menus, clicks do nothing
  ScriptedTerminal::Options noMouse;
  noMouse.hasMouse = false;
  ScriptedTerminal t(noMouse);
  Ui ui(t, t);
  ui.EnableMouseFor(MouseContext::Menus);
  t.Click(MouseButton::Left, 4, 2);
  t.Key(key::Esc);
  EXPECT_EQ(h.menu.Run(ui), std::nullopt);
}

TEST(Menu, HelpHookGetsEveryNewHighlight) {
  Fixture f;
  f.Run({key::Enter, key::Down, key::Esc, key::Esc});
  ASSERT_GE(f.help.size(), 4u);
  EXPECT_EQ(f.help[0], "Load, create or store files");
  EXPECT_EQ(f.help[1], "Open an existing file");
  EXPECT_EQ(f.help[2], "Create a new dataset");
  EXPECT_EQ(f.help[3], "Load, create or store files");
}

TEST(MenuTree, NamesPlacesAndBoxesAsTheProgramShowsThem) {
  MenuBar menu{Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  const auto& bar = menu.BarItems();
  ASSERT_EQ(bar.size(), 8u);
  const int places[] = {2, 11, 22, 31, 42, 50, 60, 72};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bar[i].place, places[i]);
  EXPECT_EQ(menu.Find(code::PersonAdd)->name, "Add ");
  EXPECT_EQ(menu.Find(code::PersonEdit)->name, "Edit ");
  EXPECT_EQ(menu.Find(code::ColorFactions)->name, "Factions ");
  EXPECT_EQ(menu.Find(code::ColorGroup)->name, "Group ");
  EXPECT_EQ(menu.Find(code::SelectPeople)->help, "People (Use mouse, + or - to select, <Enter> when done)");
  EXPECT_EQ(bar[6].submenu->interior, (Rect{62, 4, 75, 13}));
  EXPECT_EQ(menu.Find(code::PeopleColors)->submenu->interior, (Rect{24, 9, 45, 10}));
  EXPECT_EQ(menu.Find(code::EventColors)->submenu->interior, (Rect{33, 9, 55, 11}));
}

}  // namespace

namespace {

TEST(Menu, BoxesAreFramedInTheBarsColour) {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  term.Keys({tk::key::Enter, tk::key::Esc, tk::key::Esc});
  menu.Run(ui);
  const tk::Screen& open = term.WaitScreens().at(1);
  EXPECT_EQ(zrtest::TextAt(open, 3, 4, 1), "│");
  EXPECT_EQ(zrtest::AttrAt(open, 3, 4), tk::PromptColors.text.color);   // the File box's side
  EXPECT_EQ(zrtest::AttrAt(open, 1, 2), tk::PromptColors.text.color);   // the bar's side
}

}  // namespace
