// The marking and picking lists over people, events and category tables,
// driven through the scripted terminal.
#include "selection/marking_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/list_items.h"
#include "selection/shown_messages.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

using namespace tk;
using zr::kMarkingMode;
using zr::kPickingMode;
using zrtest::AttrAt;
using zrtest::ShownMessages;
using zrtest::TextAt;

// Years from 1801 upwards give each row a different text, and their leading "1" is what the
// picking test looks for in the first column.
void AddPeople(zr::Dataset& d, int n) {
  d.personCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    d.Person(i).name = "Person " + std::to_string(i);
    d.Person(i).startYear = static_cast<int16_t>(1800 + i);
  }
}

void AddEvents(zr::Dataset& d, int n) {
  d.eventCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    d.Event(i).name = "Event " + std::to_string(i);
    d.Event(i).startYear = static_cast<int16_t>(-100 * i);
  }
}

// Looks no further than personCount, so a flag set on a record beyond the count does not appear in
// the result.
std::vector<int> SelectedPeople(const zr::Dataset& d) {
  std::vector<int> out;
  for (int i = 1; i <= d.personCount; ++i)
    if (d.Person(i).selected) out.push_back(i);
  return out;
}

std::vector<int> SelectedEntries(const zr::CategoryTable& t) {
  std::vector<int> out;
  for (int k = 1; k <= 20; ++k)
    if (t[k].selected) out.push_back(k);
  return out;
}

// Takes a string rather than a character because the box-drawing signs take several bytes in
// UTF-8, which std::string(n, c) cannot repeat.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(MarkingList, FortyPeopleShowFifteenRowsAndAScrollBarOfOneToForty) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 40);
  // The terminal records a screen each time the list waits for input. Screen 0 is therefore the
  // list before End is handled, and screen 1 the list after End and before Esc.
  app.term.Keys({key::End, key::Esc});
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode), 0);
  const Screen& first = app.term.WaitScreens().at(0);
  // Frame rows 7 and 24 around interior rows 8 to 23; columns 29 and 57.
  EXPECT_EQ(TextAt(first, 29, 7, 29), "┌" + Repeat("─", 9) + " People " + Repeat("─", 10) + "┐");
  EXPECT_EQ(TextAt(first, 29, 24, 29), "└" + Repeat("─", 27) + "┘");
  EXPECT_EQ(TextAt(first, 30, 8, 27), " 1801 Person 1             ");
  EXPECT_EQ(TextAt(first, 30, 22, 27), " 1815 Person 15            ");
  EXPECT_EQ(TextAt(first, 30, 23, 27), std::string(27, ' '));  // 15 item rows only
  EXPECT_EQ(TextAt(first, 57, 8, 1), "■");                      // item 1 of 40: thumb on top
  for (int row = 9; row <= 23; ++row) EXPECT_EQ(TextAt(first, 57, row, 1), "▒") << row;
  const Screen& last = app.term.WaitScreens().at(1);
  // The last page starts at item 26, since 40 - 15 + 1 = 26, which leaves item 40 on the fifteenth
  // row.
  EXPECT_EQ(TextAt(last, 30, 8, 27), " 1826 Person 26            ");
  EXPECT_EQ(TextAt(last, 30, 22, 27), " 1840 Person 40            ");
  EXPECT_EQ(TextAt(last, 57, 23, 1), "■");  // item 40 of 40: thumb at the bottom
  EXPECT_EQ(TextAt(last, 57, 8, 1), "▒");
}

// The interior is one row taller than the items shown: three events fill rows 8 to 10, row 11
// stays blank and the lower border falls on row 12. With more than 15 items the height stops
// growing, which is why the longer lists end at row 24.
TEST(MarkingList, ThreeEventsGiveAWindowOfRowsEightToEleven) {
  zrtest::TestApp app;
  AddEvents(app.dataset(), 3);
  app.term.Key(key::Esc);
  zr::RunMarkingList(app.context(), zr::table::Events, kPickingMode);
  const Screen& s = app.term.WaitScreens().at(0);
  EXPECT_EQ(TextAt(s, 29, 7, 1), "┌");
  EXPECT_EQ(TextAt(s, 29, 12, 1), "└");
  EXPECT_EQ(TextAt(s, 29, 11, 1), "│");
  EXPECT_EQ(TextAt(s, 29, 7, 29), "┌" + Repeat("─", 9) + " Events " + Repeat("─", 10) + "┐");
  EXPECT_EQ(TextAt(s, 30, 8, 27), "-100 Event 1               ");  // picking: no mark column
  EXPECT_EQ(TextAt(s, 30, 10, 27), "-300 Event 3               ");
  EXPECT_EQ(TextAt(s, 30, 11, 27), std::string(27, ' '));
  EXPECT_EQ(TextAt(s, 30, 6, 1), " ");  // nothing above the frame
}

TEST(MarkingList, TitlesOfTheCategoryKinds) {
  struct Case {
    zr::TableKind kind;
    std::string border;  // the 29 cells of the top border
  };
  // Each border is 29 cells: two corners and 27 between them. " Vocations" and " Nations" carry no
  // blank after the word, so the line resumes directly behind them; " Factions " for example gives
  // 8 + 10 + 9 = 27.
  const Case cases[] = {
      {zr::table::Factions, "┌" + Repeat("─", 8) + " Factions " + Repeat("─", 9) + "┐"},
      {zr::table::Vocations, "┌" + Repeat("─", 8) + " Vocations" + Repeat("─", 9) + "┐"},
      {zr::table::Groups, "┌" + Repeat("─", 9) + " Groups " + Repeat("─", 10) + "┐"},
      {zr::table::Nations, "┌" + Repeat("─", 9) + " Nations" + Repeat("─", 10) + "┐"},
  };
  for (const Case& c : cases) {
    // A new app for each kind, so that screen 0 belongs to this list and no key is left over from
    // the one before.
    zrtest::TestApp app;
    app.term.Key(key::Esc);
    zr::RunMarkingList(app.context(), c.kind, kMarkingMode);
    const Screen& s = app.term.WaitScreens().at(0);
    EXPECT_EQ(TextAt(s, 29, 7, 29), c.border) << static_cast<int>(c.kind);
    EXPECT_EQ(TextAt(s, 29, 24, 1), "└") << static_cast<int>(c.kind);  // 20 entries: 15 rows shown
    // The entries have no names here, so the first row is an empty mark column, the number 1 and
    // blanks to the edge.
    EXPECT_EQ(TextAt(s, 30, 8, 27), " 1                         ") << static_cast<int>(c.kind);
  }
}

// Typing a digit searches for an item whose search text starts with it, beginning below the cursor
// and wrapping at the end. From item 3 a '2' reaches 20, because 4 to 19 do not start with 2. A
// second '2' is a new search from 20 and stops at 21; it is not taken as the second digit of 22.
TEST(MarkingList, TypingTwoFromItemThreeOfTwentyFiveGoesToTwentyThenTwentyOne) {
  struct Case {
    std::vector<uint16_t> keys;
    int16_t chosen;
  };
  const Case cases[] = {
      {{key::Down, key::Down, key::ForChar('2'), key::Enter}, 20},
      {{key::Down, key::Down, key::ForChar('2'), key::ForChar('2'), key::Enter}, 21},
      {{key::End, key::ForChar('2'), key::Enter}, 2},  // wraps from 25 to 2
      {{key::ForChar('x'), key::Enter}, 1},            // no match: stays
  };
  for (const Case& c : cases) {
    zrtest::TestApp app;
    AddPeople(app.dataset(), 25);
    for (uint16_t k : c.keys) app.term.Key(k);
    EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kPickingMode), c.chosen);
  }
}

TEST(MarkingList, BlockFromThreeToSevenMarksFive) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 10);
  // The cursor starts on item 1, so two Downs put F7 on item 3 and four more put F8 on item 7.
  // Both ends belong to the block: 7 - 3 + 1 = 5 marks.
  app.term.Keys({key::Down, key::Down, key::F7, key::Down, key::Down, key::Down, key::Down, key::F8, key::Enter});
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode), 0);
  EXPECT_EQ(SelectedPeople(app.dataset()), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(ShownMessages(app.term), std::vector<std::string>{"5 items selected"});
  // Item i stands on row 7 + i while the list is not scrolled, so items 3 to 7 are rows 10 to 14.
  const Screen& marked = app.term.WaitScreens().back();  // before Enter
  for (int row = 8; row <= 17; ++row) {
    const bool on = row >= 10 && row <= 14;
    EXPECT_EQ(TextAt(marked, 30, row, 1), on ? "√" : " ") << row;
  }
}

// F7 falls on item 4 and F8 on item 3. The ends are not swapped, so the block is empty. All ten
// flags are set beforehand to show that Enter still writes the empty marking over them, rather
// than leaving the old selection in place.
TEST(MarkingList, BlockEndAboveItsStartMarksNothing) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 10);
  for (int i = 1; i <= 10; ++i) app.dataset().Person(i).selected = true;
  app.term.Keys({key::Down, key::Down, key::Down, key::F7, key::Up, key::F8, key::Enter});
  zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode);
  EXPECT_TRUE(SelectedPeople(app.dataset()).empty());
  EXPECT_EQ(ShownMessages(app.term), std::vector<std::string>{"0 items selected"});
}

TEST(MarkingList, EnterWithNothingMarkedClearsTheTable) {
  zrtest::TestApp app;
  zr::CategoryTable& factions = app.dataset().factions;
  // Setting all twenty flags first makes the result meaningful: with a fresh table the test would
  // pass even if Enter wrote nothing.
  for (int k = 1; k <= 20; ++k) factions[k].selected = true;
  app.term.Key(key::Enter);
  zr::RunMarkingList(app.context(), zr::table::Factions, kMarkingMode);
  EXPECT_TRUE(SelectedEntries(factions).empty());
  EXPECT_EQ(ShownMessages(app.term), std::vector<std::string>{"0 items selected"});
  // The list opened with nothing marked, whatever the flags were.
  const Screen& s = app.term.WaitScreens().at(0);
  for (int row = 8; row <= 22; ++row) EXPECT_EQ(TextAt(s, 30, row, 1), " ") << row;
}

TEST(MarkingList, EscapeChangesNothingAndShowsNothing) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 5);
  app.dataset().Person(2).selected = true;
  app.dataset().Person(4).selected = true;
  // A visible pattern instead of blanks, so that any cell the window, its shadow or its frame
  // fails to put back differs in the comparison.
  app.ui.cells().Fill(Cell{'.', 0x70});
  // Has to be a copy: the list draws into the same grid, and a reference would compare the grid
  // with itself.
  const CellGrid before = app.ui.cells();
  // Items 1 and 2 are marked singly and Ctrl+Enter is pressed as well, so there are marks to throw
  // away when Esc comes. The flags of 2 and 4 survive because marks reach the dataset on Enter,
  // not while they are being made.
  app.term.Keys({key::Ins, key::Down, key::Space, key::CtrlEnter, key::Esc});
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode), 0);
  EXPECT_EQ(SelectedPeople(app.dataset()), (std::vector<int>{2, 4}));
  EXPECT_TRUE(ShownMessages(app.term).empty());
  EXPECT_EQ(app.ui.cells(), before);  // the screen beneath is back
}

TEST(MarkingList, MarkingVocationsTwoAndNine) {
  zrtest::TestApp app;
  zr::CategoryTable& vocations = app.dataset().vocations;
  // Vocation 5 is selected beforehand and must be gone afterwards, since Enter replaces the old
  // flags instead of adding to them.
  vocations[5].selected = true;
  vocations[2].name = "Poet";
  // '+' marks vocation 2 just as Ins marks 9. The '9' between them moves the cursor by search and
  // does not alter a mark.
  app.term.Keys({key::Down, key::ForChar('+'), key::ForChar('9'), key::Ins, key::Enter});
  zr::RunMarkingList(app.context(), zr::table::Vocations, kMarkingMode);
  EXPECT_EQ(SelectedEntries(vocations), (std::vector<int>{2, 9}));
  EXPECT_EQ(ShownMessages(app.term), std::vector<std::string>{"2 items selected"});
  const Screen& s = app.term.WaitScreens().back();
  EXPECT_EQ(TextAt(s, 30, 9, 27), "√2 Poet                    ");
  EXPECT_EQ(TextAt(s, 30, 16, 27), "√9                         ");
}

// Enter returns the item under the cursor, here 2 after the single Down. The other keys are
// swallowed: they neither choose an item, nor end the list, nor write to the dataset, so the
// earlier flag on person 3 stays.
TEST(MarkingList, PickingModeShowsNoMarksAndTheMarkingKeysMarkNothing) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 4);
  app.dataset().Person(3).selected = true;
  app.term.Keys({key::Space, key::Ins, key::CtrlEnter, key::F7, key::Down, key::F8, key::Enter});
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kPickingMode), 2);
  for (const Screen& s : app.term.WaitScreens())
    for (int row = 8; row <= 11; ++row) EXPECT_EQ(TextAt(s, 30, row, 1), "1") << row;
  EXPECT_EQ(SelectedPeople(app.dataset()), std::vector<int>{3});  // flags untouched
  EXPECT_TRUE(ShownMessages(app.term).empty());
}

// Zero can stand for "nothing chosen" because items count from 1. The cursor is on item 2 when the
// list is left, so a returned 2 would mean that leaving counted as choosing.
TEST(MarkingList, PickingModeEscapeGivesZero) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 4);
  app.term.Keys({key::Down, key::Esc});
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kPickingMode), 0);
  zrtest::TestApp mouse;  // the right button leaves too
  AddPeople(mouse.dataset(), 4);
  mouse.term.Key(key::Down).Click(MouseButton::Right, 35, 9);
  EXPECT_EQ(zr::RunMarkingList(mouse.context(), zr::table::People, kPickingMode), 0);
}

TEST(MarkingList, MouseIsSwitchedOnAndClicksChooseOrToggle) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 6);
  // Row 10 is item 3. The first click brings the cursor there and the second, on the item already
  // under the cursor, chooses it without Enter.
  app.term.Click(MouseButton::Left, 40, 10).Click(MouseButton::Left, 40, 10);
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kPickingMode), 3);
  EXPECT_TRUE(app.ui.MouseOn(MouseContext::PickLists));
  EXPECT_TRUE(app.term.WaitScreens().at(0).mouseCursorShown);

  zrtest::TestApp marking;
  AddPeople(marking.dataset(), 6);
  // In marking mode the second click toggles instead. Had both clicks toggled, item 5 would end
  // unmarked and the result would be empty.
  marking.term.Click(MouseButton::Left, 40, 12).Click(MouseButton::Left, 40, 12).Key(key::Enter);
  zr::RunMarkingList(marking.context(), zr::table::People, kMarkingMode);
  EXPECT_EQ(SelectedPeople(marking.dataset()), std::vector<int>{5});
}

// The last screen is the one after Down: the cursor is on item 2, which leaves item 1 in the
// alternate colour. Three people put the lower border on row 12, so the shadow lies on row 13 and,
// to the right, in column 58.
TEST(MarkingList, ColoursExplodingEffectAndShadow) {
  zrtest::TestApp app;
  AddPeople(app.dataset(), 3);
  app.term.Keys({key::Down, key::Esc});
  zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode);
  const Screen& s = app.term.WaitScreens().back();
  EXPECT_EQ(AttrAt(s, 30, 8), MainColors.alternate.color);  // item 1, the initial choice
  EXPECT_EQ(AttrAt(s, 55, 8), MainColors.alternate.color);  // over all 26 characters
  EXPECT_EQ(AttrAt(s, 30, 9), MainColors.highlight.color);  // the cursor
  EXPECT_EQ(AttrAt(s, 30, 10), MainColors.text.color);
  EXPECT_EQ(AttrAt(s, 56, 10), MainColors.text.color);      // the 27th column is window text
  EXPECT_EQ(AttrAt(s, 29, 7), MainColors.frame.color);
  EXPECT_EQ(AttrAt(s, 58, 9), kShadowAttr);                 // the shadow right of the frame
  EXPECT_EQ(AttrAt(s, 31, 13), kShadowAttr);                // and below it
  // Asserted first because the loop below would pass without checking anything if no delay had
  // been recorded. Leaving with Esc shows no message, so the delays here are those of the opening
  // window.
  ASSERT_FALSE(app.term.Delays().empty());
  for (const auto& d : app.term.Delays()) EXPECT_EQ(d.milliseconds, 20);
}

// With nothing to list, the call returns before it opens a window or waits for a key, so no input
// needs to be scripted. Even in marking mode it writes no flags: the one on person 1 is still set.
TEST(MarkingList, NoItemsEndsAtOnce) {
  zrtest::TestApp app;
  app.dataset().Person(1).selected = true;  // beyond personCount 0
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::People, kMarkingMode), 0);
  EXPECT_EQ(zr::RunMarkingList(app.context(), zr::table::Events, kPickingMode), 0);
  EXPECT_TRUE(app.term.WaitScreens().empty());
  EXPECT_TRUE(app.term.Delays().empty());
  EXPECT_TRUE(app.dataset().Person(1).selected);
}

// A kind outside the known tables yields an empty item list and so ends the same way, with 0.
TEST(MarkingList, UnknownKindEndsAtOnce) {
  zrtest::TestApp app;
  EXPECT_EQ(zr::RunMarkingList(app.context(), static_cast<zr::TableKind>(99), kPickingMode), 0);
  EXPECT_TRUE(app.term.WaitScreens().empty());
}

}  // namespace
