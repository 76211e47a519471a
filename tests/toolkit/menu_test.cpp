/*
 * Builds a small menu tree and drives it with scripted keys and clicks, checking the code it
 * returns, the screens it drew and the help texts it passed on. The input is queued first and the
 * menu's Run then reads it until an item is chosen or the menu is left, which gives no value.
 * Screen n of the terminal shows the menu after n inputs. A fixture is made anew for each run that
 * must not see earlier highlights or disabled items.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace {

using namespace tk;

// A menu of the tests' own, shaped like a program's: a bar of eight items,
// boxes below it, two nested boxes, and letters shared on the bar (P) and in
// a box (C).
namespace code {
// Starts at 1 and gives each item its own number, nested ones too, since items are disabled and
// results compared by code alone: two items with one code could not be told apart.
enum : int16_t {
  File = 1, People, Event, Display, Play, Select, Reports, Quit,
  Open, New, Save, WriteAs, About,
  PersonAdd, PersonEdit, PersonDelete, PeopleColors, ColorFactions, ColorVocations,
  EventAdd, EventColors, ColorGroup, ColorNation1, ColorNation2,
  SelectAll, ReportAll, ChartPeople, ChartEvents,
};
}  // namespace code

struct Row {
  const char* name;
  int16_t code;
};

// Fills a new box from the top, with rows counted from 1 inside it. Only the left, top and right
// of the rectangle are used; its bottom has no effect here. The box is returned so that a further
// box can hang from one of its items.
MenuBar::Submenu& Box(MenuBar& menu, MenuBar::Item& parent, Rect at, std::initializer_list<Row> rows) {
  auto& box = menu.AttachSubmenu(parent, at.left, at.top, at.right);
  int row = 1;
  for (const Row& r : rows) menu.AddItem(box, r.name, row++, std::string("help: ") + r.name, r.code);
  return box;
}

// The references to the bar items are kept while more items are added and used only after the last
// one. This works only as long as adding an item leaves the earlier ones where they are.
void BuildTestMenu(MenuBar& menu) {
  auto& file = menu.AddBarItem("File", 2, "help: File", code::File);
  auto& people = menu.AddBarItem("People", 11, "help: People", code::People);
  auto& event = menu.AddBarItem("Event", 22, "help: Event", code::Event);
  menu.AddBarItem("Display", 31, "help: Display", code::Display);
  menu.AddBarItem("Play", 42, "help: Play", code::Play);
  auto& select = menu.AddBarItem("Select", 50, "help: Select", code::Select);
  auto& reports = menu.AddBarItem("Reports", 60, "help: Reports", code::Reports);
  menu.AddBarItem("Quit", 72, "help: Quit", code::Quit);
  Box(menu, file, {4, 4, 13, 4},
      {{"Open", code::Open}, {"New", code::New}, {"Save", code::Save}, {"WriteAs", code::WriteAs},
       {"About", code::About}});
  auto& peopleBox = Box(menu, people, {13, 4, 23, 4},
                        {{"Add ", code::PersonAdd}, {"Edit ", code::PersonEdit}, {"Delete", code::PersonDelete},
                         {"Colors", code::PeopleColors}});
  // Hangs from the last row, so "Colors" has to stay last in the list above. Its top is the
  // parent's top plus three rows, 4 + 3 = 7, level with "Colors"; Event's box has "Colors" in its
  // second row, hence 5 there.
  Box(menu, peopleBox.items.back(), {24, 7, 45, 7},
      {{"Factions ", code::ColorFactions}, {"Vocations", code::ColorVocations}});
  auto& eventBox = Box(menu, event, {24, 4, 34, 4}, {{"Add", code::EventAdd}, {"Colors", code::EventColors}});
  Box(menu, eventBox.items.back(), {33, 5, 55, 5},
      {{"Group ", code::ColorGroup}, {"Nation 1", code::ColorNation1}, {"Nation 2", code::ColorNation2}});
  Box(menu, select, {52, 4, 64, 4}, {{"All", code::SelectAll}});
  Box(menu, reports, {62, 4, 75, 4},
      {{"All", code::ReportAll}, {"Chart people", code::ChartPeople}, {"Chart events", code::ChartEvents}});
}

// The help hook holds a pointer to this object, so a fixture must stay where it was made and not
// be copied or moved.
struct Fixture {
  ScriptedTerminal term;
  Ui ui{term, term};
  MenuBar menu{Rect{2, 2, 79, 2}};
  std::vector<std::string> help;
  Fixture() {
    BuildTestMenu(menu);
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
  // Right does two things. In the Event case two Rights reach Event, Down opens its box on "Add",
  // Up wraps to "Colors", Right opens the nested box because "Colors" has one, and Up wraps to
  // "Nation 2". In the last case "Open" has no box of its own, so Right goes on to the People
  // pull-down and Enter takes its first item.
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
  // No Enter is needed: "f" is the only F on the bar and opens its box, and "w" is the only W in
  // it and chooses. Lower-case keys match the capitals of the names.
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
  // Enter opens the box on "Open", the first Down goes to "New" and the second jumps over both
  // disabled items to "About". The "s" must leave the highlight there for the last Enter.
  f.term.Keys({key::Enter, key::Down, key::Down, key::ForChar('s'), key::Enter});
  EXPECT_EQ(f.menu.Run(f.ui), code::About);  // Open, New, About: Save and WriteAs skipped; "s" matches nothing
  // The screen after the first Enter, with the box just opened. "Save" is its third row, 4 + 2 =
  // 6.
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
  // Opens People and then its Colors box, so three levels are open. The Escs close the nested box,
  // the pull-down and the menu in turn; with no input left over, none of them closed two levels at
  // once.
  f.term.Keys({key::Right, key::Enter, key::End, key::Enter, key::Esc, key::Esc, key::Esc});
  EXPECT_EQ(f.menu.Run(f.ui), std::nullopt);
  EXPECT_EQ(f.term.PendingInputs(), 0u);
}

TEST(Menu, SubmenusRestoreTheScreenWhenTheyClose) {
  Fixture f;
  // A pattern that no menu draws, so a cell that was left blank or in menu colours after a box
  // closed differs from the snapshot.
  f.ui.cells().Fill(Cell{'.', 0x70});
  // The bar is drawn before the snapshot because it is still on the screen after Run; otherwise
  // the comparison would fail on the bar itself.
  f.menu.Draw(f.ui);
  const CellGrid before = f.ui.cells();
  f.term.Keys({key::Right, key::Enter, key::End, key::Enter, key::Esc, key::Esc, key::Esc});
  f.menu.Run(f.ui);
  EXPECT_EQ(f.ui.cells(), before);
  // The nested Colors box was drawn at interior 24..45, rows 7..8 with its items.
  bool sawColors = false;
  for (const auto& s : f.term.WaitScreens())
    if (zrtest::TextAt(s, 24, 7, 9) == "Factions " && zrtest::TextAt(s, 23, 6, 1) == "╒") sawColors = true;
  EXPECT_TRUE(sawColors);
}

TEST(Menu, MouseClicksChooseItemsAndFoldUp) {
  Fixture f;
  f.term.Click(MouseButton::Left, 4, 2);   // File on the bar opens its box
  // The second row of the box whose top is 4, hence row 5.
  f.term.Click(MouseButton::Left, 6, 5);   // New
  EXPECT_EQ(f.menu.Run(f.ui), code::New);
  Fixture g;
  g.term.Click(MouseButton::Left, 4, 2);
  g.term.Click(MouseButton::Right, 40, 20);  // right button folds the box
  g.term.Click(MouseButton::Right, 40, 20);  // and then leaves the menu
  EXPECT_EQ(g.menu.Run(g.ui), std::nullopt);
  Fixture h;  // without mouse input for menus, clicks do nothing
  // Only the menu of h is used, on another terminal without a mouse. Mouse input is still asked
  // for, so it is the terminal that rules the click out. Had the click opened File's box, the
  // single Esc would have closed just that box and the script would have run out before the menu
  // was left.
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
  // An assertion that stops the test, since the lines below index the list. More than four texts
  // are allowed. Going back to File when its box closes counts as a new highlight, which is why
  // its text comes twice.
  ASSERT_GE(f.help.size(), 4u);
  EXPECT_EQ(f.help[0], "help: File");
  EXPECT_EQ(f.help[1], "help: Open");
  EXPECT_EQ(f.help[2], "help: New");
  EXPECT_EQ(f.help[3], "help: File");
}

}  // namespace

namespace {

TEST(Menu, BoxesAreFramedInTheBarsColour) {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  BuildTestMenu(menu);
  term.Keys({tk::key::Enter, tk::key::Esc, tk::key::Esc});
  menu.Run(ui);
  // Taken after Enter and before the first Esc, the one moment when the box is open. Frames lie
  // one column outside the interiors: 3 for the box that starts at 4, 1 for the bar that starts at
  // 2.
  const tk::Screen& open = term.WaitScreens().at(1);
  EXPECT_EQ(zrtest::TextAt(open, 3, 4, 1), "│");
  EXPECT_EQ(zrtest::AttrAt(open, 3, 4), tk::PromptColors.text.color);   // the File box's side
  EXPECT_EQ(zrtest::AttrAt(open, 1, 2), tk::PromptColors.text.color);   // the bar's side
}

}  // namespace
