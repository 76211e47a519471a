/*
 * Runs pick lists on a scripted terminal and checks their outcome and the screens of their waits.
 * In picking mode one item is chosen; in marking mode keys and clicks set marks, and the outcome
 * gives the marks and the cursor's item. Items count from 1 in chosen, where 0 means none, while
 * marks is indexed from 0. The script has to be complete before Run, which reads it until Enter,
 * Esc, a right click or a choosing click ends the list.
 */
#include "toolkit/pick_list.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace {

using tk::key::ForChar;

std::vector<tk::PickItem> Numbered(int n) {
  std::vector<tk::PickItem> items;
  // The search text is the item's number, so typing 2 can find item 2 as well as 20 and those
  // after it.
  for (int k = 1; k <= n; ++k) items.push_back({"item " + std::to_string(k), std::to_string(k).substr(0, 2)});
  return items;
}

tk::PickListSetup ListSetup(int n, bool multiple) {
  tk::PickListSetup setup;
  // At most 15 items are shown, whatever n is. The interior gets one row more than that, so row 8
  // + r stays blank. Its 27 columns hold a mark column and an item of 26, and with the border the
  // frame spans columns 29 to 57.
  const int r = std::min(n, 15);
  setup.interior = {30, 8, 56, 8 + r};
  setup.rows = r;
  setup.itemWidth = 26;
  setup.multiple = multiple;
  setup.title = " People ";
  return setup;
}

tk::Input K(uint16_t k) { return tk::Input::Key(k); }

struct Fixture {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  // Clicks and the wheel are ignored until the mouse is switched on for lists, so the tests of
  // that case build their own terminal.
  Fixture() { ui.EnableMouseFor(tk::MouseContext::PickLists); }
  tk::PickOutcome Run(int n, bool multiple, std::initializer_list<tk::Input> inputs) {
    for (const auto& in : inputs) term.Push(in);
    tk::PickList list(ui, ListSetup(n, multiple), Numbered(n));
    return list.Run();
  }
};

TEST(PickList, SearchStepsFromThreeToTwentyThenTwentyOneAndWraps) {
  Fixture f;
  // Two Downs lead to item 3. The search starts behind the cursor, so 2 finds item 20, the next
  // number beginning with 2, and not item 2 above.
  EXPECT_EQ(f.Run(25, false, {K(tk::key::Down), K(tk::key::Down), K(ForChar('2')), K(tk::key::Enter)}).chosen, 20);
  Fixture g;
  EXPECT_EQ(g.Run(25, false, {K(tk::key::Down), K(tk::key::Down), K(ForChar('2')), K(ForChar('2')), K(tk::key::Enter)})
                .chosen,
            21);
  Fixture h;  // from 25, "2" wraps round to item 2
  EXPECT_EQ(h.Run(25, false, {K(tk::key::End), K(ForChar('2')), K(tk::key::Enter)}).chosen, 2);
  Fixture i;  // no match: nothing moves
  EXPECT_EQ(i.Run(5, false, {K(tk::key::Down), K(ForChar('9')), K(tk::key::Enter)}).chosen, 2);
}

TEST(PickList, BlockMarksFromStartToCursorOnlyForward) {
  Fixture f;  // F7 on item 3, F8 on item 7: five marks
  const auto out = f.Run(10, true,
                         {K(tk::key::Down), K(tk::key::Down), K(tk::key::F7), K(tk::key::Down), K(tk::key::Down),
                          K(tk::key::Down), K(tk::key::Down), K(tk::key::F8), K(tk::key::Enter)});
  ASSERT_TRUE(out.accepted);
  EXPECT_EQ(out.MarkedCount(), 5);
  for (int i = 3; i <= 7; ++i) EXPECT_TRUE(out.marks[static_cast<size_t>(i - 1)]) << i;

  Fixture g;  // F8 above the block start marks nothing
  const auto none =
      g.Run(10, true, {K(tk::key::End), K(tk::key::F7), K(tk::key::Up), K(tk::key::F8), K(tk::key::Enter)});
  // End is item 10 and Up leads to item 9, so this block would run backwards.
  EXPECT_EQ(none.MarkedCount(), 0);
}

TEST(PickList, MarkingKeysTable) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int marked;
  };
  // Ins twice leaves one mark, so Ins neither toggles nor moves on. Ctrl-Enter depends on what is
  // marked: with no mark it sets all 6, with one it clears. The last row starts a block at item 1
  // and closes it at item 3, which makes 3.
  const std::vector<Case> cases = {
      {"space toggles", {tk::key::Space}, 1},
      {"space twice", {tk::key::Space, tk::key::Space}, 0},
      {"plus toggles", {ForChar('+')}, 1},
      {"ins marks", {tk::key::Ins, tk::key::Ins}, 1},
      {"del unmarks", {tk::key::Ins, tk::key::Del}, 0},
      {"minus unmarks", {tk::key::Ins, ForChar('-')}, 0},
      {"ctrl-enter marks all when none", {tk::key::CtrlEnter}, 6},
      {"ctrl-enter unmarks all when some", {tk::key::Ins, tk::key::CtrlEnter}, 0},
      {"ctrl-k ctrl-h unmarks all", {tk::key::CtrlEnter, tk::key::CtrlK, tk::key::CtrlH}, 0},
      {"ctrl-k ctrl-b then ctrl-k ctrl-k marks a block",
       {tk::key::CtrlK, tk::key::CtrlB, tk::key::Down, tk::key::Down, tk::key::CtrlK, tk::key::Ctrl('k')},
       3},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (uint16_t k : c.keys) f.term.Key(k);
    f.term.Key(tk::key::Enter);
    tk::PickList list(f.ui, ListSetup(6, true), Numbered(6));
    EXPECT_EQ(list.Run().MarkedCount(), c.marked) << c.name;
  }
}

TEST(PickList, PickingModeShowsNoMarksAndMarkingKeysDoNothing) {
  Fixture f;
  f.term.Keys({tk::key::Space, tk::key::Ins, tk::key::CtrlEnter, tk::key::Enter});
  tk::PickList list(f.ui, ListSetup(4, false), Numbered(4));
  const auto out = list.Run();
  // Empty here means that this mode has no marks, not that they are all off.
  EXPECT_TRUE(out.marks.empty());
  EXPECT_EQ(out.chosen, 1);
  // Without marks there is no column for them: the text starts at 30, not 31.
  EXPECT_EQ(zrtest::TextAt(f.term.WaitScreens().back(), 30, 8, 6), "item 1");
}

TEST(PickList, MarkedItemsShowTheCheckMarkBeforeTheirText) {
  Fixture f;
  f.term.Keys({tk::key::Down, tk::key::Ins, tk::key::Enter});
  tk::PickList list(f.ui, ListSetup(3, true), Numbered(3));
  list.Run();
  const tk::Screen& s = f.term.WaitScreens().back();
  EXPECT_EQ(zrtest::TextAt(s, 30, 8, 7), " item 1");
  EXPECT_EQ(zrtest::TextAt(s, 30, 9, 7), "√item 2");
}

TEST(PickList, EscapeAndRightButtonLeaveWithNothing) {
  Fixture f;
  // The mark set before Esc is given up with the list.
  auto out = f.Run(5, true, {K(tk::key::Ins), K(tk::key::Esc)});
  EXPECT_FALSE(out.accepted);
  EXPECT_TRUE(out.marks.empty());
  Fixture g;
  out = g.Run(5, false, {tk::Input::Click(tk::MouseButton::Right, 40, 9)});
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.chosen, 0);
}

TEST(PickList, LeftClickMovesThenChoosesOrToggles) {
  Fixture f;
  // Row 10 is item 3, as item 1 is on row 8. The first click moves the cursor there; the second,
  // on the cursor, chooses and ends the list.
  auto out = f.Run(5, false, {tk::Input::Click(tk::MouseButton::Left, 35, 10),
                              tk::Input::Click(tk::MouseButton::Left, 35, 10)});
  EXPECT_TRUE(out.accepted);
  EXPECT_EQ(out.chosen, 3);
  Fixture g;
  out = g.Run(5, true, {tk::Input::Click(tk::MouseButton::Left, 35, 10),
                        tk::Input::Click(tk::MouseButton::Left, 35, 10), K(tk::key::Enter)});
  // In a marking list the second click toggles instead, so Enter is needed to end it. Had the
  // first click toggled too, the count would be 0.
  EXPECT_EQ(out.MarkedCount(), 1);
  EXPECT_TRUE(out.marks[2]);
}

TEST(PickList, FortyItemsShowFifteenRowsAndScroll) {
  Fixture f;
  f.term.Keys({tk::key::End, tk::key::Enter});
  tk::PickList list(f.ui, ListSetup(40, true), Numbered(40));
  list.Run();
  const tk::Screen& first = f.term.WaitScreens().front();
  // Frame rows 7 and 24; items 1..15 on rows 8..22, row 23 blank.
  EXPECT_EQ(zrtest::TextAt(first, 31, 8, 6), "item 1");
  EXPECT_EQ(zrtest::TextAt(first, 31, 22, 7), "item 15");
  EXPECT_EQ(zrtest::TextAt(first, 31, 23, 7), "       ");
  // The left border is column 29, and (29 - 8) / 2 rounded down is 10, which gives column 39.
  EXPECT_EQ(zrtest::TextAt(first, 39, 7, 8), " People ");  // centred in the 29-cell top border
  // The scroll bar in the right border: its thumb at the top for item 1 of 40,
  // at the bottom for item 40.
  EXPECT_EQ(zrtest::TextAt(first, 57, 8, 1), "■");
  EXPECT_EQ(zrtest::TextAt(first, 57, 9, 1), "▒");
  const tk::Screen& last = f.term.WaitScreens().back();
  // The bar covers the blank row too, so its last cell is on row 23, not 22.
  EXPECT_EQ(zrtest::TextAt(last, 57, 23, 1), "■");
  EXPECT_EQ(zrtest::TextAt(last, 31, 22, 7), "item 40");
  // Fifteen rows that end with item 40 begin with 40 - 14 = 26.
  EXPECT_EQ(zrtest::TextAt(last, 31, 8, 7), "item 26");
}

TEST(PickList, CursorAndInitialChoiceColours) {
  Fixture f;
  f.term.Keys({tk::key::Down, tk::key::Esc});
  tk::PickList list(f.ui, ListSetup(3, false), Numbered(3));
  list.Run();
  // The last wait comes after Down and before Esc, so the cursor is on item 2 and has left the
  // initial choice.
  const tk::Screen& s = f.term.WaitScreens().back();
  EXPECT_EQ(zrtest::AttrAt(s, 30, 8), tk::MainColors.alternate.color);  // the initial choice
  EXPECT_EQ(zrtest::AttrAt(s, 30, 9), tk::MainColors.highlight.color);  // the cursor
  EXPECT_EQ(zrtest::AttrAt(s, 30, 10), tk::MainColors.text.color);
}

TEST(PickList, ClosingRestoresTheScreenBeneath) {
  Fixture f;
  f.ui.cells().Write(1, 9, std::string(80, 'x'), 0x21);
  // Copied before the list opens. The row of x runs right across the window's place, so a cell not
  // put back would differ.
  const tk::CellGrid before = f.ui.cells();
  f.term.Key(tk::key::Esc);
  tk::PickListSetup setup = ListSetup(3, true);
  setup.explodeMs = 20;
  tk::PickList list(f.ui, setup, Numbered(3));
  list.Run();
  EXPECT_EQ(f.ui.cells(), before);
  ASSERT_FALSE(f.term.Delays().empty());  // the exploding effect waits per stage
  EXPECT_EQ(f.term.Delays().front().milliseconds, 20);
}

TEST(PickList, EmptyListEndsAtOnce) {
  Fixture f;
  tk::PickList list(f.ui, ListSetup(0, true), {});
  const auto out = list.Run();
  EXPECT_FALSE(out.accepted);
  // No key was scripted: the list has to end before its first wait.
  EXPECT_EQ(f.term.WaitScreens().size(), 0u);
}

TEST(PickList, CtrlKCommandsTakePlainLettersAndPassOtherKeysOn) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int marked;
    // In a marking list the chosen item is the one under the cursor at Enter.
    int chosen;
  };
  // After Ctrl-K a letter counts in either case, and a key that is no command acts as usual: Down
  // moves to item 2, which Ins then marks. F8 uses up the block start, so the second F8 adds
  // nothing to the one mark. Backspace is not taken for Ctrl-H, and the 6 marks stay.
  const std::vector<Case> cases = {
      {"ctrl-k b, ctrl-k k", {tk::key::CtrlK, ForChar('b'), tk::key::Down, tk::key::CtrlK, ForChar('K')}, 2, 2},
      {"ctrl-k h after marking all", {tk::key::CtrlEnter, tk::key::CtrlK, ForChar('h')}, 0, 1},
      {"ctrl-k then down still moves", {tk::key::CtrlK, tk::key::Down, tk::key::Ins}, 1, 2},
      {"ctrl-k ctrl-k without a block start marks nothing", {tk::key::Down, tk::key::CtrlK, tk::key::CtrlK}, 0, 2},
      {"block forgotten after use", {tk::key::F7, tk::key::F8, tk::key::Down, tk::key::F8}, 1, 2},
      {"backspace after ctrl-k is not ctrl-h", {tk::key::CtrlEnter, tk::key::CtrlK, tk::key::Backspace}, 6, 1},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (uint16_t k : c.keys) f.term.Key(k);
    f.term.Key(tk::key::Enter);
    tk::PickList list(f.ui, ListSetup(6, true), Numbered(6));
    const auto out = list.Run();
    EXPECT_EQ(out.MarkedCount(), c.marked) << c.name;
    EXPECT_EQ(out.chosen, c.chosen) << c.name;
  }
  Fixture esc;  // Escape right after Ctrl-K still leaves
  esc.term.Keys({tk::key::CtrlK, tk::key::Esc});
  tk::PickList list(esc.ui, ListSetup(3, true), Numbered(3));
  EXPECT_FALSE(list.Run().accepted);
}

TEST(PickList, SearchIgnoresCaseOverSearchTexts) {
  Fixture f;
  f.term.Keys({ForChar('b'), tk::key::Enter});
  // The search reads the second texts, Bea and bob; the displayed "two" and "three" do not begin
  // with b.
  tk::PickList list(f.ui, ListSetup(3, false), {{"one", "Ann"}, {"two", "Bea"}, {"three", "bob"}});
  EXPECT_EQ(list.Run().chosen, 2);
  Fixture g;
  g.term.Keys({ForChar('B'), ForChar('B'), ForChar('B'), tk::key::Enter});
  tk::PickList again(g.ui, ListSetup(3, false), {{"one", "Ann"}, {"two", "Bea"}, {"three", "bob"}});
  EXPECT_EQ(again.Run().chosen, 2);  // 2, 3, then round to 2
}

TEST(PickList, ClicksOutsideTheItemsOrWithoutMouseDoNothing) {
  Fixture f;  // below the last item, in the blank row, outside the window
  // With three items row 11 is the blank row; column 20 lies left of the frame and column 57 is
  // its right border.
  auto out = f.Run(3, false, {tk::Input::Click(tk::MouseButton::Left, 35, 11),
                              tk::Input::Click(tk::MouseButton::Left, 20, 8),
                              tk::Input::Click(tk::MouseButton::Left, 57, 8), K(tk::key::Enter)});
  EXPECT_EQ(out.chosen, 1);

  Fixture scrolled;  // after End the top row shows item 26 of 40
  out = scrolled.Run(40, false, {K(tk::key::End), tk::Input::Click(tk::MouseButton::Left, 31, 8),
                                 tk::Input::Click(tk::MouseButton::Left, 31, 8)});
  // The first click moves the cursor from item 40 to 26, the second chooses it.
  EXPECT_TRUE(out.accepted);
  EXPECT_EQ(out.chosen, 26);

  tk::ScriptedTerminal term;  // mouse not switched on for lists: clicks are ignored
  tk::Ui ui{term, term};
  term.Click(tk::MouseButton::Left, 35, 9).Click(tk::MouseButton::Right, 35, 9).Key(tk::key::Enter);
  tk::PickList list(ui, ListSetup(3, false), Numbered(3));
  out = list.Run();
  EXPECT_TRUE(out.accepted);
  EXPECT_EQ(out.chosen, 1);
}

TEST(PickList, MarkAfterAndNoMarkColumn) {
  Fixture f;
  f.term.Keys({tk::key::Ins, tk::key::Enter});
  tk::PickListSetup setup = ListSetup(2, true);
  // With no mark in front the text begins at column 30, and a mark is the two characters placed
  // after it.
  setup.markBefore = 0;
  setup.markAfter = " *";
  tk::PickList list(f.ui, setup, Numbered(2));
  list.Run();
  const tk::Screen& s = f.term.WaitScreens().back();
  EXPECT_EQ(zrtest::TextAt(s, 30, 8, 9), "item 1 * ");
  EXPECT_EQ(zrtest::TextAt(s, 30, 9, 9), "item 2   ");
}

TEST(PickList, WindowThatDoesNotFitEndsAsEscape) {
  Fixture f;
  f.term.Key(tk::key::Enter);
  const tk::CellGrid before = f.ui.cells();
  tk::PickListSetup setup = ListSetup(5, false);
  setup.interior = {60, 8, 80, 12};  // the right border would lie in column 81
  tk::PickList list(f.ui, setup, Numbered(5));
  EXPECT_FALSE(list.WindowFits());
  const auto out = list.Run();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.chosen, 0);
  EXPECT_EQ(f.term.PendingInputs(), 1u);  // nothing was read
  EXPECT_EQ(f.ui.cells(), before);
  // The same terminal takes a window whose right border is at column 57, so it was the window's
  // place that did not fit.
  EXPECT_TRUE(tk::PickList(f.ui, ListSetup(5, false), Numbered(5)).WindowFits());
}

}  // namespace

namespace {

// On a terminal of 24 lines, whose row 24 is not shown, a list whose frame
// would stand on it ends a row higher with one entry fewer; a list clear of
// it, and every list on 25 lines, keeps its size.
TEST(PickList, OnTwentyFourLinesAListEndsAboveTheRowLeftOut) {
  struct Case {
    int rows;            // the terminal's
    tk::Rect interior;
    int visible;         // entries shown
    int frameBottom;
  };
  const std::vector<Case> cases = {
      {25, {30, 2, 56, 23}, 22, 24},
      {24, {30, 2, 56, 23}, 21, 23},
      {24, {30, 8, 56, 20}, 13, 21},
      {25, {30, 8, 56, 20}, 13, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " lines, interior to row " + std::to_string(c.interior.bottom));
    tk::ScriptedTerminal::Options options;
    options.rows = c.rows;
    tk::ScriptedTerminal term(options);
    tk::Ui ui(term, term);
    ui.EnableMouseFor(tk::MouseContext::PickLists);
    // The rows field is left at its default, so the number shown follows from the interior: 23 - 2
    // + 1 = 22 on 25 lines, and one fewer when the frame's bottom would stand on row 24 of 24. The
    // interior from 8 to 20 shows 13 and its frame ends at 21 on both.
    tk::PickListSetup setup;
    setup.interior = c.interior;
    setup.itemWidth = 26;
    term.Key(tk::key::End).Key(tk::key::Enter);
    tk::PickList list(ui, setup, Numbered(30));
    EXPECT_EQ(list.VisibleRows(), c.visible);
    EXPECT_EQ(list.Run().chosen, 30);
    ASSERT_GE(term.WaitScreens().size(), 2u);
    const tk::Screen& atEnd = term.WaitScreens()[1];
    EXPECT_EQ(zrtest::TextAt(atEnd, 29, c.frameBottom, 1), "└");
    EXPECT_EQ(zrtest::TextAt(atEnd, 30, c.frameBottom - 1, 7), "item 30");  // the last entry on the last line
  }
}

}  // namespace

namespace {

// A notch of the wheel moves the cursor one item, as Up and Down do, in a
// pick list and a marking list alike, wherever the pointer is; with the
// mouse off for lists it does nothing.
TEST(PickList, TheWheelMovesTheCursor) {
  using tk::WheelTurn;
  struct Case {
    std::string what;
    bool multiple;
    bool mouseOn;
    std::vector<WheelTurn> turns;
    int chosen;
  };
  // The wheel stops at both ends, where a search wraps: 40 notches over 25 items end on 25, and
  // one up from item 1 stays there.
  const std::vector<Case> cases = {
      {"down twice", false, true, {WheelTurn::Down, WheelTurn::Down}, 3},
      {"down and up", true, true, {WheelTurn::Down, WheelTurn::Down, WheelTurn::Up}, 2},
      {"up at the first item", false, true, {WheelTurn::Up}, 1},
      {"past the last item", false, true, std::vector<WheelTurn>(40, WheelTurn::Down), 25},
      {"sideways does nothing", false, true, {WheelTurn::Left, WheelTurn::Right}, 1},
      {"mouse off", false, false, {WheelTurn::Down, WheelTurn::Down}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::ScriptedTerminal term;
    tk::Ui ui(term, term);
    if (c.mouseOn) ui.EnableMouseFor(tk::MouseContext::PickLists);
    for (const WheelTurn t : c.turns) term.Wheel(t, 70, 3);  // the pointer outside the list
    term.Key(tk::key::Enter);
    tk::PickList list(ui, ListSetup(25, c.multiple), Numbered(25));
    const tk::PickOutcome out = list.Run();
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(out.chosen, c.chosen);
    if (c.what == "past the last item") {
      // Fifteen rows with item 25 on the last of them start at 25 - 15 + 1 = 11.
      EXPECT_EQ(list.Top(), 11);  // the list scrolled with it
    }
  }
}

}  // namespace
