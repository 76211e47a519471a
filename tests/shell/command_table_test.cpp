/*
 * Holds the command table against the menu built from it, against lookup by code and against
 * dispatch. The tests find items by their names along the menu path and take the codes from the
 * rows found, so they do not depend on particular code numbers. Some walk the table or the built
 * tree alone; others start the program on a scripted terminal, which must have its keys queued
 * before start-up, and watch which items are enabled or whether the screen changes.
 */
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/menu_ops.h"
#include "shell/program.h"
#include "support/test_app.h"

namespace {

using zr::CommandRow;

// The row reached through the menu by the names of its items, bar item first
// ({"People", "Colors", "Factions "}); the test fails when there is none.
const CommandRow& RowAt(std::initializer_list<std::string> path) {
  // Works because a parent's row precedes those of its box. Names of an earlier branch may linger
  // in the deeper slots, but the depth test limits the comparison to slots the current branch has
  // filled: at a bar item only the first slot counts.
  std::array<std::string, 3> open{};  // the names leading to the current row
  for (const CommandRow& row : zr::CommandTable()) {
    open.at(static_cast<size_t>(row.depth)) = row.name;
    if (static_cast<size_t>(row.depth) + 1 == path.size() &&
        std::equal(path.begin(), path.end(), open.begin()))
      return row;
  }
  // ADD_FAILURE marks the test as failed without leaving the function, so a valid row must still
  // be returned.
  ADD_FAILURE() << "no item " << *path.begin() << " ...";
  return zr::CommandTable().front();
}
int16_t CodeAt(std::initializer_list<std::string> path) { return RowAt(path).code; }

// The codes of the items that need a dataset.
std::vector<int16_t> DatasetCodes() {
  // The order is that of the list, not of the table, so a comparison has to sort both sides.
  return {CodeAt({"File", "Save"}), CodeAt({"File", "WriteAs"}), CodeAt({"People"}), CodeAt({"Event"}),
          CodeAt({"Display"}),      CodeAt({"Play"}),            CodeAt({"Select"}), CodeAt({"Reports"})};
}

// Walks the built menu down through its boxes. It returns void because the ASSERT macros leave the
// function with a plain return; that ends only the current level, and the caller goes on with its
// next item.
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

// Checks both directions, since either one alone would miss an extra entry on the other side.
TEST(CommandTable, EveryItemOfTheMenuHasACommandAndEveryCommandAnItem) {
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  ExpectEveryItemRunsACommandOrOpensABox(menu.BarItems());
  for (const CommandRow& row : zr::CommandTable()) {
    const tk::MenuBar::Item* item = menu.Find(row.code);
    ASSERT_NE(item, nullptr) << row.name;
    EXPECT_EQ(item->submenu != nullptr, row.box.Exists()) << row.name;
    // With the check above, this makes box and command exclude each other: a row has exactly one
    // of the two.
    EXPECT_EQ(row.run != nullptr, !row.box.Exists()) << row.name;
    EXPECT_EQ(item->name, row.name);
    EXPECT_EQ(item->help, row.help) << row.name;
    EXPECT_EQ(item->place, row.place) << row.name;
  }
}

TEST(CommandTable, EveryCodeHasExactlyOneRowWithTheFirstLetterAsItsLetter) {
  std::set<int16_t> seen;
  for (const CommandRow& row : zr::CommandTable()) {
    EXPECT_TRUE(seen.insert(row.code).second) << "code " << row.code << " twice";
    EXPECT_GT(row.code, 0) << row.name;
    // Compares addresses, so the lookup must return this very row of the table and not a copy or
    // another row with equal contents.
    EXPECT_EQ(zr::FindCommand(row.code), &row) << row.name;
    EXPECT_EQ(row.letter, row.name[0]) << row.name;
    EXPECT_NE(std::string(row.help), "") << row.name;
  }
  // The bar's eight items, the File, People, Event, Select and Reports
  // boxes and the two Colors boxes.
  EXPECT_EQ(seen.size(), 8u + 5 + 6 + 6 + 9 + 10 + 2 + 3);
}

TEST(CommandTable, EveryPrintCommandAndNoOtherHasItsQuestion) {
  std::string bar;
  int prints = 0;
  for (const CommandRow& row : zr::CommandTable()) {
    // Rows below the bar do not carry the name of their bar item, so it is remembered from the
    // last row of depth 0.
    if (row.depth == 0) bar = row.name;
    const bool print = bar == "Reports" && row.depth == 1;
    prints += print ? 1 : 0;
    // Holds both ways: a print command must have a question and any other row must have none.
    EXPECT_EQ(std::string(row.texts.prompt).empty(), !print) << row.name;
    if (!print) {
      EXPECT_EQ(std::string(row.texts.progress), "") << row.name;
    }
  }
  EXPECT_EQ(prints, 10);
}

TEST(CommandTable, NamesPlacesAndBoxesAsTheProgramShowsThem) {
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  ASSERT_EQ(zr::BuildMenuTree(menu), 0);
  const auto& bar = menu.BarItems();
  ASSERT_EQ(bar.size(), 8u);
  const int places[] = {2, 11, 22, 31, 42, 50, 60, 72};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bar[i].place, places[i]);
  // The trailing blank belongs to the name, and a path given without it would find no row.
  EXPECT_EQ(menu.Find(CodeAt({"People", "Add "}))->name, "Add ");
  EXPECT_EQ(menu.Find(CodeAt({"People", "Edit "}))->name, "Edit ");
  EXPECT_EQ(menu.Find(CodeAt({"People", "Colors", "Factions "}))->name, "Factions ");
  EXPECT_EQ(menu.Find(CodeAt({"Event", "Colors", "Group "}))->name, "Group ");
  EXPECT_EQ(menu.Find(CodeAt({"Select", "People"}))->help, "People (Use mouse, + or - to select, <Enter> when done)");
  EXPECT_EQ(bar[6].submenu->interior, (tk::Rect{62, 4, 75, 13}));
  // The corners are inclusive: rows 9 to 10 give two lines for the people schemes, and rows 9 to
  // 11 below give three for the event schemes.
  EXPECT_EQ(menu.Find(CodeAt({"People", "Colors"}))->submenu->interior, (tk::Rect{24, 9, 45, 10}));
  EXPECT_EQ(menu.Find(CodeAt({"Event", "Colors"}))->submenu->interior, (tk::Rect{33, 9, 55, 11}));
  EXPECT_EQ(menu.Find(CodeAt({"Reports", "Events"}))->place, 5);
}

TEST(CommandTable, TheItemsThatNeedADatasetComeFromTheTable) {
  std::vector<int16_t> codes;
  for (const zr::ItemNeed& item : zr::DatasetItemNeeds()) codes.push_back(item.code);
  std::sort(codes.begin(), codes.end());
  const std::vector<int16_t> expected = DatasetCodes();
  // Both lists are sorted because only the contents matter; a code listed twice would still show
  // as a difference.
  std::vector<int16_t> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes, sorted);

  // Start-up disables them; after New the ones a new dataset allows are back.
  zrtest::TestApp app;
  app.term.Key(tk::key::Enter);  // leaves the title screen
  zr::StartUp(app.context());
  for (const int16_t c : expected) EXPECT_FALSE(app.context().menu.IsEnabled(c)) << c;
  zr::EnableItemsAfterNew(app.context());
  for (const int16_t c : {CodeAt({"File", "Save"}), CodeAt({"File", "WriteAs"}), CodeAt({"Event"}),
                          CodeAt({"Display"}), CodeAt({"Reports"})})
    EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
  // A new dataset is not enough for these two; they stay off until the step for an opened one.
  for (const int16_t c : {CodeAt({"Play"}), CodeAt({"Select"})}) EXPECT_FALSE(app.context().menu.IsEnabled(c)) << c;
  zr::EnableItemsAfterOpen(app.context());
  for (const int16_t c : expected) EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
}

TEST(CommandTable, DispatchIgnoresACodeWithoutACommand) {
  // The items that open a box, and codes no row carries.
  std::vector<int16_t> codes = {0, -1};
  int16_t highest = 0;
  for (const CommandRow& row : zr::CommandTable()) {
    if (!row.run) codes.push_back(row.code);
    highest = std::max(highest, row.code);
  }
  // One above the highest code is certain to have no row, whatever numbers the table uses.
  codes.push_back(static_cast<int16_t>(highest + 1));
  // Guards the loop below: if no box items had been collected, it would pass while testing almost
  // nothing.
  ASSERT_EQ(codes.size(), 2u + 7 + 1);  // the bar's File, People, Event, Select and Reports; two Colors

  zrtest::TestApp app;
  app.term.Key(tk::key::Enter);
  zr::StartUp(app.context());
  // Kept as a copy, so drawing done by a dispatch cannot change it along with the screen.
  const tk::CellGrid before = app.context().ui.cells();
  for (const int16_t c : codes) zr::Dispatch(app.context(), c);
  EXPECT_EQ(app.context().ui.cells(), before);
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

}  // namespace
