/*
 * Checks that the command table and the menu built from it agree in both directions, and that
 * dispatch and the enabling of items follow the table. The menu tree is walked to look up each
 * item's row, then the rows are walked to look up their items. A row either runs a command or
 * opens a box, never both. The last two tests start the whole program on a scripted terminal,
 * where an Enter must be queued before start-up to pass the title screen.
 */
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "shell/program.h"
#include "support/test_app.h"

namespace {

using zr::CommandRow;
namespace code = zr::code;

// Every code the menu carries, as the command codes define them.
const int16_t kAllCodes[] = {
    code::File, code::People, code::Event, code::Reports, code::Quit, code::PersonAdd, code::PersonEdit,
    code::PersonDelete, code::EventAdd, code::EventEdit, code::EventDelete, code::Open, code::New, code::About,
    code::Save, code::Select, code::SelectAll, code::WriteAs, code::SelectPeople, code::SelectEvents,
    code::SelectGroups, code::SelectFactions, code::EditFactions, code::EditGroups, code::ReportAll,
    code::ReportAges, code::ReportGroups, code::Display, code::SelectNations, code::SelectVocations,
    code::EditVocations, code::EditNations, code::ReportNations, code::ReportVocations, code::ReportPeople,
    code::ReportEvents, code::ReportFactions, code::PeopleColors, code::EventColors, code::ColorFactions,
    code::ColorVocations, code::ColorGroup, code::ColorNation1, code::ColorNation2, code::ChartPeople,
    code::ChartEvents, code::ToggleFV, code::ToggleGN, code::Play};

// Recurses into each submenu, so boxes inside boxes are covered. The assertion guards the use of
// row; being fatal, it ends just the current call, and the callers go on with their remaining
// items.
void ExpectEveryItemRunsACommandOrOpensABox(const tk::MenuBar::ItemList& items) {
  for (const auto& item : items) {
    const CommandRow* row = zr::FindCommand(item.code);
    ASSERT_NE(row, nullptr) << item.name;
    if (item.submenu) {
      EXPECT_EQ(row->run, nullptr) << item.name << " opens a box and runs nothing";
      ExpectEveryItemRunsACommandOrOpensABox(item.submenu->items);
    } else {
      EXPECT_NE(row->run, nullptr) << item.name << " has no command";
    }
  }
}

// Both directions are needed: the walk finds items without a row, the loop finds rows that never
// reached the menu.
TEST(CommandTable, EveryItemOfTheMenuHasACommandAndEveryCommandAnItem) {
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  ExpectEveryItemRunsACommandOrOpensABox(menu.BarItems());
  for (const CommandRow& row : zr::CommandTable()) {
    const tk::MenuBar::Item* item = menu.Find(row.code);
    ASSERT_NE(item, nullptr) << row.name;
    // Comparing the two truth values catches a box declared but not built as well as one built
    // without being declared.
    EXPECT_EQ(item->submenu != nullptr, row.box.Exists()) << row.name;
    EXPECT_EQ(row.run != nullptr, !row.box.Exists()) << row.name;
  }
}

// A failed insert reveals a duplicate code. The final comparison with kAllCodes reveals missing
// and extra ones, so a new command has to be entered in that list too.
TEST(CommandTable, EveryCodeHasExactlyOneRowWithTheFirstLetterAsItsLetter) {
  std::set<int16_t> seen;
  for (const CommandRow& row : zr::CommandTable()) {
    EXPECT_TRUE(seen.insert(row.code).second) << "code " << row.code << " twice";
    EXPECT_EQ(row.letter, row.name[0]) << row.name;
    // Converted to a string so that the text is compared, not the pointer.
    EXPECT_NE(std::string(row.help), "") << row.name;
  }
  EXPECT_EQ(seen, std::set<int16_t>(std::begin(kAllCodes), std::end(kAllCodes)));
}

// Pins the layout as literal numbers, so a change to a name or place in the table shows up here.
// Names keep their trailing blank.
TEST(CommandTable, NamesPlacesAndBoxesAsTheProgramShowsThem) {
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  const auto& bar = menu.BarItems();
  // Fatal, because the indexing below relies on eight entries.
  ASSERT_EQ(bar.size(), 8u);
  const int places[] = {2, 11, 22, 31, 42, 50, 60, 72};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bar[i].place, places[i]);
  EXPECT_EQ(menu.Find(code::PersonAdd)->name, "Add ");
  EXPECT_EQ(menu.Find(code::PersonEdit)->name, "Edit ");
  EXPECT_EQ(menu.Find(code::ColorFactions)->name, "Factions ");
  EXPECT_EQ(menu.Find(code::ColorGroup)->name, "Group ");
  EXPECT_EQ(menu.Find(code::SelectPeople)->help, "People (Use mouse, + or - to select, <Enter> when done)");
  EXPECT_EQ(bar[6].submenu->interior, (tk::Rect{62, 4, 75, 13}));
  EXPECT_EQ(menu.Find(code::PeopleColors)->submenu->interior, (tk::Rect{24, 9, 45, 10}));
  EXPECT_EQ(menu.Find(code::EventColors)->submenu->interior, (tk::Rect{33, 9, 55, 11}));
  EXPECT_EQ(menu.Find(code::ReportEvents)->place, 5);
}

// Both lists are sorted before the comparison, so the order of rows in the table does not matter.
TEST(CommandTable, TheItemsThatNeedADatasetComeFromTheTable) {
  std::vector<int16_t> codes;
  for (const zr::ItemNeed& item : zr::DatasetItemNeeds()) codes.push_back(item.code);
  std::sort(codes.begin(), codes.end());
  const std::vector<int16_t> expected = {code::People, code::Event,  code::Reports, code::Save,
                                         code::Select, code::WriteAs, code::Display, code::Play};
  std::vector<int16_t> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes, sorted);

  // Start-up disables them; after New the ones a new dataset allows are back.
  zrtest::TestApp app;
  app.term.Key(tk::key::Enter);  // leaves the title screen
  zr::StartUp(app.context());
  for (const int16_t c : expected) EXPECT_FALSE(app.context().menu.IsEnabled(c)) << c;
  zr::EnableItemsAfterNew(app.context());
  // A new dataset has nothing to select or play yet, so Play and Select stay disabled until the
  // step after Open enables all eight.
  for (const int16_t c : {code::Save, code::WriteAs, code::Event, code::Display, code::Reports})
    EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
  for (const int16_t c : {code::Play, code::Select}) EXPECT_FALSE(app.context().menu.IsEnabled(c)) << c;
  zr::EnableItemsAfterOpen(app.context());
  for (const int16_t c : expected) EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
}

// Covers both ways of having no command: rows that open a box, whose run is null, and numbers
// without a row, such as 0, 99 and -1.
TEST(CommandTable, DispatchIgnoresACodeWithoutACommand) {
  zrtest::TestApp app;
  app.term.Key(tk::key::Enter);
  zr::StartUp(app.context());
  // Copied after start-up, so the comparison sees just what the dispatched codes draw.
  const tk::CellGrid before = app.context().ui.cells();
  for (const int16_t c : {code::File, code::Reports, code::PeopleColors, int16_t{0}, int16_t{99}, int16_t{-1}})
    zr::Dispatch(app.context(), c);
  EXPECT_EQ(app.context().ui.cells(), before);
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

}  // namespace
