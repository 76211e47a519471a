/*
 * Drives the timeline viewer with scripted keys, clicks and wheel turns and checks what it
 * painted. A typical test fills the dataset, queues its whole input, ending with one that leaves
 * the viewer, and then calls ShowTimeline. The terminal keeps a screen for each input read
 * (WaitScreens, taken before that input acts) and one for each timed message (Delays), and the
 * checks look back through these. Scroll positions are read from the picture: the sideways one
 * from the ruler's left year, the vertical ones from end marks that form a staircase.
 */
#include "timeline/timeline_viewer.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "timeline/chart_layout.h"
#include "timeline/timeline_fixture.h"

namespace {

using timelinetest::AddEvent;
using timelinetest::AddPerson;
using timelinetest::Years;
using tk::MouseButton;
namespace key = tk::key;

// The glyph is a string because a box-drawing character takes several bytes in UTF-8, which the
// fill constructor of std::string cannot repeat.
std::string Repeat(const std::string& glyph, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += glyph;
  return out;
}

// n must not be negative, as the cast would turn it into a huge size. Callers that pad with 50
// minus a text's length rely on the text fitting.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The screen when the viewer read its first input: right after entry.
const tk::Screen& EntryScreen(const zrtest::TestApp& app) { return app.term.WaitScreens().at(0); }

// The screen at the latest input read (the one before the final Esc).
const tk::Screen& LastWait(const zrtest::TestApp& app) { return app.term.WaitScreens().back(); }

// The year of screen column 1, as the ruler shows it.
int RulerLeftYear(const tk::Screen& screen) { return std::stoi(zrtest::TextAt(screen, 3, 15, 5)); }

std::string StatusText(const tk::Screen& screen) { return zrtest::TextAt(screen, 1, 25, 44); }

// People from 1000 to 2000 - k, events from 1000 to 2000 - k: with End
// pressed (leftColumn 931) the end mark of record k stands on screen column
// 71 - k, which tells which chart line a window shows on a screen line.
void FillWideDataset(zr::Dataset& d, int people, int events) {
  // Each record ends a year before the one above it, so the end marks step one column left per
  // line: record 1 ends in 1999 and stands on column 70, record 20 ends in 1980 and stands on
  // column 51. Beyond 70 records the mark would leave the screen.
  for (int k = 1; k <= people; ++k) AddPerson(d, "P" + std::to_string(k), {1000, static_cast<int16_t>(2000 - k)});
  for (int k = 1; k <= events; ++k) AddEvent(d, "E" + std::to_string(k), {1000, static_cast<int16_t>(2000 - k)});
  // The records end in 1999 at the latest, so the range is widened by hand. That fixes the chart
  // width at 1030, whatever the number of records, and with it the 931 that End gives.
  zr::WidenYearRange(d, 2000);
}

// The chart line shown on screen line `row`, read from the end mark's column
// with leftColumn 931; 0 when the line shows none.
int LineShownAtEnd(const tk::Screen& screen, int row) {
  for (int col = 1; col <= 80; ++col)
    if (zrtest::TextAt(screen, col, row, 1) == "┤") return 71 - col;
  return 0;
}

// GoogleTest builds a new fixture object for each test, so app, its dataset and its recorded
// screens begin fresh. Loops over cases that run the viewer make their own TestApp per case, since
// this one would carry records and history from one case to the next.
class TimelineViewer : public ::testing::Test {
 protected:
  zr::AppContext& ctx() { return app.context(); }
  zr::Dataset& d() { return app.dataset(); }
  // Queue a test's own input before calling this, because the closing Esc goes to the end of the
  // script. The check on pending input then shows that the viewer did not leave early.
  void Run() {
    app.term.Key(key::Esc);
    zr::ShowTimeline(ctx());
    EXPECT_EQ(app.term.PendingInputs(), 0u);
  }
  zrtest::TestApp app;
};

TEST_F(TimelineViewer, ScreenAfterEntry) {
  d().factions[1].color = 14;
  d().factions[2].color = 12;
  d().groups[1].color = 10;
  AddPerson(d(), "Ann", {1905, 1915}, 1);
  AddPerson(d(), "Bob", {1920, 1950}, 2);
  AddEvent(d(), "Flood", {1910, 1910});
  AddEvent(d(), "War", {1930, 1940});
  // The records alone would start the range in 1905. With 1900, year y stands on column y - 1899,
  // which leaves five columns for Ann's start label. The last year 1950 makes the chart 1950 -
  // 1900 + 30 = 80 columns wide, just the screen's width.
  d().minYear = 1900;
  d().currentPerson = 1;
  d().currentEvent = 1;
  Run();

  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
  EXPECT_EQ(zrtest::RowText(app.term.Delays()[0].shown, 16),
            Blanks(19) + "│ <F1> for help, <Esc> to return to menu    │");
  // Beneath the message the screen is blank light grey on blue.
  EXPECT_TRUE(zrtest::AllAttr(app.term.Delays()[0].shown, tk::Rect{1, 1, 80, 14}, 0x17));

  const tk::Screen& s = EntryScreen(app);
  const std::string fill = "─";
  // Traced with column = year - 1899: the start label fills columns 1 to 5, the start mark is on
  // 6, the end mark for 1915 on 16, and the end label runs to 21. The colour check below covers
  // exactly these 21 cells, in faction 1's colour.
  EXPECT_EQ(zrtest::TextAt(s, 1, 1, 80), "1905 ├───Ann───┤ 1915" + Blanks(59));
  EXPECT_EQ(zrtest::TextAt(s, 1, 2, 80),
            Blanks(15) + "1920 ├" + Repeat(fill, 13) + "Bob" + Repeat(fill, 13) + "┤ 1950" + Blanks(24));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 1, 21, 1}, 14));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{22, 1, 80, 1}, 0x07));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{16, 2, 56, 2}, 12));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 2, 15, 2}, 0x07));
  // Below the two chart lines the People window is blue.
  EXPECT_EQ(zrtest::RectText(s, tk::Rect{1, 3, 80, 14}), std::vector<std::string>(12, Blanks(80)));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 3, 80, 14}, 0x1F));

  EXPECT_EQ(zrtest::TextAt(s, 1, 15, 80), "  1900 " + Repeat("═", 66) + " 1980  ");
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 15, 80, 15}, 0x70));

  EXPECT_EQ(zrtest::TextAt(s, 1, 16, 80), Blanks(5) + "1910 * Flood" + Blanks(63));
  // War has nine inner cells, as Ann has, yet the event's name goes behind the end label while the
  // person's stands inside the bar. Flood, with a single year, gets one star and no bar.
  EXPECT_EQ(zrtest::TextAt(s, 1, 17, 80), Blanks(25) + "1930 ├" + Repeat(fill, 9) + "┤ 1940 War" + Blanks(30));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{6, 16, 17, 16}, 10));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 16, 5, 16}, 0x07));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{26, 17, 50, 17}, 10));
  EXPECT_EQ(zrtest::RectText(s, tk::Rect{1, 18, 80, 24}), std::vector<std::string>(7, Blanks(80)));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 18, 80, 24}, 0x1F));

  EXPECT_EQ(zrtest::TextAt(s, 1, 25, 80), " Section: People  Item: Ann" + Blanks(53));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{1, 25, 44, 25}, 0x1F));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{45, 25, 80, 25}, 0x17));
  EXPECT_TRUE(s.mouseCursorShown);
}

TEST_F(TimelineViewer, LeavingGivesTheScreenBackToTheMenu) {
  AddPerson(d(), "Ann", {1905, 1915});
  AddEvent(d(), "Flood", {1910, 1910});
  // The viewer shows the mouse cursor while it runs, so hiding it beforehand lets the check below
  // tell whether leaving puts the earlier state back.
  ctx().ui.ShowMouseCursor(false);
  Run();
  EXPECT_FALSE(ctx().ui.screen().mouseCursorShown);
  // The desktop is back on rows 4 to 24.
  tk::Screen now = ctx().ui.screen();
  EXPECT_TRUE(zrtest::AllAttr(now, tk::Rect{1, 4, 80, 24}, 0x70));
  EXPECT_EQ(zrtest::RowText(now, 10), "");
}

TEST_F(TimelineViewer, BothButtonsLeaveLikeEsc) {
  AddPerson(d(), "Ann", {1905, 1915});
  AddEvent(d(), "Flood", {1910, 1910});
  app.term.Click(MouseButton::Both, 40, 5);
  // Run is not used, because its added Esc would stay unread and fail the pending-input check.
  zr::ShowTimeline(ctx());  // returns without reading the rest of a script
  EXPECT_EQ(app.term.WaitScreens().size(), 1u);
  EXPECT_TRUE(zrtest::AllAttr(ctx().ui.screen(), tk::Rect{1, 4, 80, 24}, 0x70));
}

// Both buttons pressed together leave whichever came first; the right one
// alone would first show the details for 4.8 s.
TEST_F(TimelineViewer, BothButtonsPressedTogetherLeaveInEitherOrder) {
  struct Case {
    const char* what;
    MouseButton first, second;
  };
  for (const Case& c : {Case{"left first", MouseButton::Left, MouseButton::Right},
                        Case{"right first", MouseButton::Right, MouseButton::Left}}) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp run;
    AddPerson(run.dataset(), "Ann", {1905, 1915});
    AddEvent(run.dataset(), "Flood", {1910, 1910});
    run.term.Press(c.first, 40, 5).Press(c.second, 40, 5, 8).Release(c.first, 60).Release(c.second, 5);
    zr::ShowTimeline(run.context());
    // One read covers both presses. Had the first press been handled alone, the viewer would have
    // come back for a second read.
    EXPECT_EQ(run.term.WaitScreens().size(), 1u);
    for (const auto& delay : run.term.Delays()) EXPECT_NE(delay.milliseconds, 4800);
    EXPECT_TRUE(zrtest::AllAttr(run.context().ui.screen(), tk::Rect{1, 4, 80, 24}, 0x70));
  }
}

TEST_F(TimelineViewer, ChartsThatCannotBeBuiltShowNothingButTheMessages) {
  // There is no event, so the events chart cannot be built. No Esc is queued, since the viewer
  // gives up before it reads.
  AddPerson(d(), "Ann", {1905, 1915});
  zr::ShowTimeline(ctx());  // reads no input at all
  EXPECT_TRUE(app.term.WaitScreens().empty());
  ASSERT_EQ(app.term.Delays().size(), 2u);
  EXPECT_TRUE(zrtest::ScreenContains(app.term.Delays()[0].shown, "Unable to create Events window..."));
  EXPECT_TRUE(zrtest::AllAttr(ctx().ui.screen(), tk::Rect{1, 4, 80, 24}, 0x70));
}

TEST_F(TimelineViewer, HorizontalLimitsOfAWideChart) {
  FillWideDataset(d(), 1, 1);  // 1000 to 2000: chartWidth 1030
  struct Case {
    std::vector<uint16_t> keys;
    int leftColumn;
  };
  // End puts the left column on chartWidth - 99 = 931, short of the last possible position, so
  // Right still moves on from there. Home goes back to 1, and Left stops at 1. Column 1 is the
  // year 1000, so leftColumn n shows on the ruler as n + 999.
  const Case cases[] = {
      {{key::End}, 931},
      {{key::End, key::Right}, 932},
      {{key::End, key::Home}, 1},
      {{key::Left}, 1},
      {{key::Right, key::Right, key::Left}, 2},
  };
  for (const Case& c : cases) {
    zrtest::TestApp run;
    FillWideDataset(run.dataset(), 1, 1);
    for (uint16_t k : c.keys) run.term.Key(k);
    run.term.Key(key::Esc);
    zr::ShowTimeline(run.context());
    EXPECT_EQ(RulerLeftYear(LastWait(run)), c.leftColumn + 999) << c.leftColumn;
  }
}

TEST_F(TimelineViewer, RightStopsWithTheLastColumnOnScreen) {
  FillWideDataset(d(), 1, 1);
  app.term.Key(key::End);
  // End gives 931 and twenty presses reach 951; the other ten must change nothing.
  for (int k = 0; k < 30; ++k) app.term.Key(key::Right);
  Run();
  // leftColumn 951 = chartWidth - 79: chart column 1030 on screen column 80.
  EXPECT_EQ(RulerLeftYear(LastWait(app)), 1950);
  EXPECT_EQ(RulerLeftYear(app.term.WaitScreens().at(app.term.WaitScreens().size() - 2)), 1950);
  // A recorded screen shows the state before its input, so of the 32 screens the last is the
  // picture after all 30 presses. The eleventh from the end follows press 20, which arrives at 951
  // (1950); the twelfth follows press 19, at 950 (1949).
  EXPECT_EQ(RulerLeftYear(app.term.WaitScreens().at(app.term.WaitScreens().size() - 11)), 1950);
  EXPECT_EQ(RulerLeftYear(app.term.WaitScreens().at(app.term.WaitScreens().size() - 12)), 1949);
}

TEST_F(TimelineViewer, NarrowChartDoesNotScrollSideways) {
  // 1800 to 1850 makes a chart of 80 columns, as wide as the screen, so there is no other position
  // to go to.
  AddPerson(d(), "Ann", {1800, 1850});
  AddEvent(d(), "Flood", {1820, 1820});
  app.term.Keys({key::Right, key::End});
  app.term.Click(MouseButton::Left, 71, 15);
  Run();
  for (const tk::Screen& s : app.term.WaitScreens()) {
    EXPECT_EQ(zrtest::TextAt(s, 1, 15, 80), "  1800 " + Repeat("═", 66) + " 1880  ");
  }
}

TEST(YearRuler, ShowsTheVisiblePartOfTheChart) {
  struct Case {
    int16_t minYear, chartWidth, leftColumn;
    std::string line;
  };
  // The scale has 66 cells, numbered 0 to 65. The first double cell is (leftColumn - 1) * 65 /
  // chartWidth and the last (leftColumn + 79) * 65 / chartWidth, both rounded down. For leftColumn
  // 951 they are 59 and 65, which makes 7 double cells. The product 1030 * 65 = 66950 no longer
  // fits in 16 bits.
  const Case cases[] = {
      // a = 599 * 65 / 1030 = 37, b = 679 * 65 / 1030 = 42
      {1000, 1030, 600, "  1599 " + Repeat("─", 37) + Repeat("═", 6) + Repeat("─", 23) + " 1679  "},
      {1000, 1030, 1, "  1000 " + Repeat("═", 6) + Repeat("─", 60) + " 1080  "},
      {1000, 1030, 951, "  1950 " + Repeat("─", 59) + Repeat("═", 7) + " 2030  "},
      {1800, 80, 1, "  1800 " + Repeat("═", 66) + " 1880  "},
      // Years of five and more characters push the line right; what passes
      // column 80 is cut.
      {-1250, 1000, 1, "  -1250 " + Repeat("═", 6) + Repeat("─", 60) + " -1170"},
      // Near the top of the 16-bit years the right end lies beyond them.
      {32700, 97, 18, "  32717 " + Repeat("─", 11) + Repeat("═", 55) + " 32797"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The grid starts full of x in another colour, so that rows 14 and 16 can show that nothing
    // spilled over, and row 15 that all its 80 cells were painted, even where the text is blank or
    // cut.
    tk::CellGrid cells(25, 80, tk::Cell{'x', 0x17});
    zr::DrawYearRuler(cells, c.minYear, c.chartWidth, c.leftColumn);
    EXPECT_EQ(zrtest::TextAt(cells, 1, 15, 80), c.line);
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(cells.At(col, 15).attr, 0x70);
    EXPECT_EQ(cells.At(1, 14).ch, 'x');
    EXPECT_EQ(cells.At(1, 16).ch, 'x');
  }
}

TEST_F(TimelineViewer, VerticalLimitsOfEachWindow) {
  struct Case {
    int people, events;
    std::vector<uint16_t> keys;
    int peopleTop, eventsTop;
  };
  // PgDn stops with the last record on the window's last line: People has 14 lines, so 20 - 14 + 1
  // = 7, and Events has 9, so 20 - 9 + 1 = 12. Five records fit in either window, and then nothing
  // scrolls.
  const Case cases[] = {
      {20, 20, {key::PgDn}, 7, 1},
      {20, 20, {key::Del, key::PgDn}, 1, 12},
      {20, 20, {key::PgDn, key::Down}, 7, 1},
      {20, 20, {key::PgDn, key::Up, key::Up}, 5, 1},
      {20, 20, {key::PgDn, key::PgUp}, 1, 1},
      {20, 20, {key::Up}, 1, 1},
      {20, 20, {key::Down, key::Down, key::Del, key::Down, key::Ins, key::Down}, 4, 2},
      {5, 5, {key::Down, key::PgDn}, 1, 1},
      {5, 5, {key::Del, key::Down, key::PgDn}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.people) + " records, top " + std::to_string(c.peopleTop) + "/" +
                 std::to_string(c.eventsTop));
    zrtest::TestApp run;
    FillWideDataset(run.dataset(), c.people, c.events);
    for (uint16_t k : c.keys) run.term.Key(k);
    // End comes last because LineShownAtEnd needs leftColumn 931; it moves the windows only
    // sideways.
    run.term.Keys({key::End, key::Esc});
    zr::ShowTimeline(run.context());
    EXPECT_EQ(LineShownAtEnd(LastWait(run), 1), c.peopleTop);
    EXPECT_EQ(LineShownAtEnd(LastWait(run), 16), c.eventsTop);
    if (c.people == 5) {
      EXPECT_EQ(LineShownAtEnd(LastWait(run), 5), 5);
      // The free space below the charts follows the active section. Of the two cases with five
      // records, the one that starts with Del leaves Events active.
      const uint8_t blue = c.keys.front() == key::Del ? 0x1E : 0x1F;
      EXPECT_TRUE(zrtest::AllAttr(LastWait(run), tk::Rect{1, 6, 80, 14}, blue));
    }
  }
}

// On a terminal of 24 lines the events window has lines 16 to 23: PgDn on
// it shows the last event on line 23, its lower band starts on line 21, and
// line 24 (not shown) is never painted.
TEST(TimelineViewerShort, TheEventsWindowEndsOnLineTwentyThree) {
  struct Case {
    std::string what;
    std::vector<uint16_t> keys;
    std::optional<tk::Point> click;
    int eventsTop;
  };
  // The window now has 8 lines, so the last top is 20 - 8 + 1 = 13. The corner click has no Del
  // before it and makes Events active by itself, so the status check at the end holds for each
  // case.
  const std::vector<Case> cases = {
      {"PgDn", {key::Del, key::PgDn}, std::nullopt, 13},
      {"Down to the end", {key::Del, key::PgDn, key::Down}, std::nullopt, 13},
      {"lower band", {key::Del}, tk::Point{40, 21}, 2},
      {"lower right corner", {}, tk::Point{80, 23}, 13},
      {"above the lower band", {key::Del}, tk::Point{40, 20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::ScriptedTerminal::Options options;
    options.rows = 24;
    zrtest::TestApp run(options);
    FillWideDataset(run.dataset(), 5, 20);
    for (uint16_t k : c.keys) run.term.Key(k);
    if (c.click) run.term.Click(MouseButton::Left, c.click->col, c.click->row);
    run.term.Keys({key::End, key::Esc});
    zr::ShowTimeline(run.context());
    const tk::Screen& last = LastWait(run);
    EXPECT_EQ(LineShownAtEnd(last, 16), c.eventsTop);
    if (c.eventsTop == 13) {
      EXPECT_EQ(LineShownAtEnd(last, 23), 20);
    }
    EXPECT_EQ(zrtest::TextAt(last, 1, 24, 80), Blanks(80));
    EXPECT_TRUE(zrtest::AllAttr(last, tk::Rect{1, 24, 80, 24}, zr::kViewerBackgroundAttr));
    EXPECT_EQ(StatusText(last).substr(0, 16), " Section: Events");
  }
}

// A notch of the wheel scrolls the window under the pointer one line, as Up
// and Down do, and leaves the active section as it was; sideways (Shift or a
// tilted wheel) it moves both windows a column; on the ruler or the status
// line the vertical wheel does nothing.
TEST_F(TimelineViewer, TheWheelScrollsTheWindowUnderThePointer) {
  using tk::WheelTurn;
  struct Turn {
    WheelTurn turn;
    tk::Point at;
  };
  struct Case {
    std::string what;
    std::vector<Turn> turns;
    int leftColumn, peopleTop, eventsTop;
    std::string section;
  };
  // Before the turns: leftColumn 4, People active.
  const Case cases[] = {
      {"down on the people window", {{WheelTurn::Down, {40, 5}}, {WheelTurn::Down, {3, 14}}}, 4, 3, 1, "People"},
      {"down on the events window", {{WheelTurn::Down, {40, 20}}}, 4, 1, 2, "People"},
      {"up and down on the events window",
       {{WheelTurn::Down, {40, 20}}, {WheelTurn::Down, {40, 16}}, {WheelTurn::Up, {1, 24}}},
       4, 1, 2, "People"},
      {"up at the top", {{WheelTurn::Up, {40, 5}}, {WheelTurn::Up, {40, 20}}}, 4, 1, 1, "People"},
      {"down past the end stops there", std::vector<Turn>(25, Turn{WheelTurn::Down, {40, 20}}), 4, 1, 12, "People"},
      {"on the ruler and the status line", {{WheelTurn::Down, {40, 15}}, {WheelTurn::Down, {40, 25}}}, 4, 1, 1,
       "People"},
      {"sideways", {{WheelTurn::Right, {40, 5}}, {WheelTurn::Right, {40, 20}}, {WheelTurn::Left, {40, 15}}}, 5, 1, 1,
       "People"},
      {"left at the first column", std::vector<Turn>(5, Turn{WheelTurn::Left, {40, 5}}), 1, 1, 1, "People"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp run;
    FillWideDataset(run.dataset(), 30, 20);
    // Three steps to the right give the sideways turns room in both directions: from 4, two turns
    // right and one left end on 5, and five turns left stop at 1.
    run.term.Keys({key::Right, key::Right, key::Right});
    for (const Turn& t : c.turns) run.term.Wheel(t.turn, t.at.col, t.at.row);
    run.term.Keys({key::End, key::Esc});
    zr::ShowTimeline(run.context());
    const auto& waits = run.term.WaitScreens();
    // Two screens serve each case. The one before last was taken when End was read, so it shows
    // the left column as the turns left it; the last one has End applied, so the end marks can be
    // read.
    const tk::Screen& afterTurns = waits.at(waits.size() - 2);
    EXPECT_EQ(RulerLeftYear(afterTurns), c.leftColumn + 999);
    EXPECT_EQ(StatusText(afterTurns).substr(0, 16), " Section: " + c.section);
    EXPECT_EQ(LineShownAtEnd(waits.back(), 1), c.peopleTop);
    EXPECT_EQ(LineShownAtEnd(waits.back(), 16), c.eventsTop);
  }
}

TEST_F(TimelineViewer, LeftButtonZones) {
  // A corner sets both directions at once: 30 people in 14 lines give the top 17, 20 events in 9
  // lines the top 12. Sideways movement is shared by both windows, vertical movement belongs to
  // the one clicked. The ruler values fit (column - 7) * 1030 / 65 rounded down, so column 8 gives
  // 15 and column 40 gives 522; column 71 would give 1014 and is held at 950.
  struct Case {
    std::string what;
    tk::Point at;
    int leftColumn, peopleTop, eventsTop;
    std::string section;
  };
  // Before each click: leftColumn 4, People top 3, Events top 2, People active.
  const Case cases[] = {
      {"upper left corner", {2, 2}, 1, 1, 2, "People"},
      {"upper left corner wins over the left band", {3, 3}, 1, 1, 2, "People"},
      {"lower left corner", {1, 13}, 1, 17, 2, "People"},
      {"upper right corner", {79, 3}, 931, 1, 2, "People"},
      {"lower right corner", {80, 12}, 931, 17, 2, "People"},
      {"left band", {2, 8}, 3, 3, 2, "People"},
      {"top band", {40, 1}, 4, 2, 2, "People"},
      {"bottom band", {40, 14}, 4, 4, 2, "People"},
      {"right band", {79, 8}, 5, 3, 2, "People"},
      {"middle does nothing", {40, 8}, 4, 3, 2, "People"},
      {"ruler start", {8, 15}, 15, 3, 2, "People"},
      {"ruler middle", {40, 15}, 522, 3, 2, "People"},
      {"ruler end, cut to chartWidth - 80", {71, 15}, 950, 3, 2, "People"},
      {"left of the ruler's scale", {7, 15}, 4, 3, 2, "People"},
      {"right of the ruler's scale", {72, 15}, 4, 3, 2, "People"},
      {"status line", {40, 25}, 4, 3, 2, "People"},
      {"Events top band", {40, 16}, 4, 3, 1, "Events"},
      {"Events bottom band", {40, 24}, 4, 3, 3, "Events"},
      {"Events lower right corner", {80, 23}, 931, 3, 12, "Events"},
      {"Events middle only activates", {40, 20}, 4, 3, 2, "Events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp run;
    FillWideDataset(run.dataset(), 30, 20);
    // Puts the positions away from their limits, so that a move in either direction shows: three
    // Rights give leftColumn 4, two Downs give People top 3, and Del, Down, Ins give Events top 2
    // with People active again.
    run.term.Keys({key::Right, key::Right, key::Right, key::Down, key::Down, key::Del, key::Down, key::Ins});
    run.term.Click(MouseButton::Left, c.at.col, c.at.row);
    run.term.Keys({key::End, key::Esc});
    zr::ShowTimeline(run.context());
    const auto& waits = run.term.WaitScreens();
    const tk::Screen& afterClick = waits.at(waits.size() - 2);
    EXPECT_EQ(RulerLeftYear(afterClick), c.leftColumn + 999);
    EXPECT_EQ(StatusText(afterClick).substr(0, 16), " Section: " + c.section);
    EXPECT_EQ(LineShownAtEnd(waits.back(), 1), c.peopleTop);
    EXPECT_EQ(LineShownAtEnd(waits.back(), 16), c.eventsTop);
  }
}

TEST_F(TimelineViewer, KeypadStepsThroughDrawnRecords) {
  struct Case {
    std::string what;
    std::vector<uint16_t> keys;
    int16_t currentBefore;
    int16_t currentAfter;
  };
  // People 2, 4 and 6 of 6 are drawn, on lines 1, 2 and 3.
  const Case cases[] = {
      {"plus to the next line", {key::KeypadPlus}, 2, 4},
      {"plus twice", {key::KeypadPlus, key::KeypadPlus}, 2, 6},
      {"plus on the last line stays", {key::KeypadPlus}, 6, 6},
      {"minus to the line before", {key::KeypadMinus}, 6, 4},
      {"minus on line 1 stays", {key::KeypadMinus}, 2, 2},
      {"plus from a record not drawn goes to line 1", {key::KeypadPlus}, 3, 2},
      {"minus from a record not drawn stays", {key::KeypadMinus}, 3, 3},
      {"main keyboard plus and minus do nothing", {key::Plus, key::Minus}, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp run;
    for (int k = 1; k <= 6; ++k) AddPerson(run.dataset(), "Person" + std::to_string(k), {1900, 1950});
    AddEvent(run.dataset(), "Flood", {1910, 1910});
    // Overrides the selection AddPerson made and keeps the even records. Steps go by chart line
    // and not by record number, so plus goes from person 2 straight to 4.
    for (int k = 1; k <= 6; ++k) run.dataset().Person(k).selected = k % 2 == 0;
    run.dataset().currentPerson = c.currentBefore;
    for (uint16_t k : c.keys) run.term.Key(k);
    run.term.Key(key::Esc);
    zr::ShowTimeline(run.context());
    EXPECT_EQ(run.dataset().currentPerson, c.currentAfter);
    EXPECT_EQ(StatusText(LastWait(run)), " Section: People  Item: Person" + std::to_string(c.currentAfter) + Blanks(13));
    // Stepping never scrolls.
    EXPECT_EQ(RulerLeftYear(LastWait(run)), 1900);
  }
}

TEST_F(TimelineViewer, KeypadActsOnTheActiveSection) {
  AddPerson(d(), "Ann", {1900, 1950});
  AddPerson(d(), "Bob", {1901, 1950});
  AddEvent(d(), "Flood", {1910, 1910});
  AddEvent(d(), "War", {1911, 1920});
  d().currentPerson = 1;
  d().currentEvent = 1;
  app.term.Keys({key::Del, key::KeypadPlus});
  Run();
  EXPECT_EQ(d().currentPerson, 1);
  EXPECT_EQ(d().currentEvent, 2);
  EXPECT_EQ(StatusText(LastWait(app)), " Section: Events  Item: War" + Blanks(17));
  EXPECT_TRUE(zrtest::AllAttr(LastWait(app), tk::Rect{1, 25, 44, 25}, 0x1E));
  // The blue below the charts takes the status line's colour.
  EXPECT_TRUE(zrtest::AllAttr(LastWait(app), tk::Rect{1, 3, 80, 14}, 0x1E));
  EXPECT_TRUE(zrtest::AllAttr(LastWait(app), tk::Rect{1, 18, 80, 24}, 0x1E));
}

TEST_F(TimelineViewer, CurrentItemOutOfRangeBecomesRecordOne) {
  AddPerson(d(), "Ann", {1900, 1950});
  AddEvent(d(), "Flood", {1910, 1910});
  AddEvent(d(), "War", {1911, 1920});
  d().currentPerson = 0;
  // Two events exist, so 7 is out of range, as is 0. A number is put right only when its section
  // is active: the first visit stays in People and repairs the person, and the second needs Del
  // before the event's 7 becomes 1.
  d().currentEvent = 7;
  app.term.Key(key::Ins);
  Run();
  EXPECT_EQ(d().currentPerson, 1);
  EXPECT_EQ(d().currentEvent, 7);  // never active, never shown
  app.term.ForgetHistory();
  app.term.Key(key::Del);
  Run();
  EXPECT_EQ(d().currentEvent, 1);
  EXPECT_EQ(StatusText(LastWait(app)), " Section: Events  Item: Flood" + Blanks(15));
}

// Adds a dataset with named categories and a way to find the details picture. DetailsScreen has to
// be called after Run, since it searches the delays recorded during the run; it goes by their
// length because the start message is a delay too.
class Details : public TimelineViewer {
 protected:
  // Ann 1880 to 1950 and an event in `eventStart`, both current.
  void Build(int16_t eventStart, int16_t eventEnd) {
    d().factions[2].name = "Whigs";
    d().vocations[3].name = "Poet";
    d().groups[4].name = "Wars";
    d().nations[5].name = "France";
    d().nations[6].name = "Spain";
    zr::PersonRec& p = AddPerson(d(), "Ann", {1880, 1950}, 2, 3);
    p.description1 = "First line";
    p.description2 = "Second line";
    zr::EventRec& e = AddEvent(d(), "Siege", {eventStart, eventEnd}, 4, 5, 6);
    e.description1 = "It began";
    e.description2 = "It ended";
    d().currentPerson = 1;
    d().currentEvent = 1;
  }
  // The details window as it stood during its 4.8 seconds.
  const tk::Screen& DetailsScreen() {
    for (const auto& delay : app.term.Delays())
      if (delay.milliseconds == 4800) return delay.shown;
    // ADD_FAILURE records the failure and goes on. FAIL contains a return without a value and
    // would not compile here, where a screen has to be returned.
    ADD_FAILURE() << "no details window";
    return app.term.LastShown();
  }
};

TEST_F(Details, PersonWithAgeAtTheCurrentEvent) {
  // The first year counts as age 1, so the age is 1900 - 1880 + 1 = 21. The year comes from the
  // current event, although People is the active section.
  Build(1900, 1900);
  app.term.Key(key::F2);
  Run();
  const tk::Screen& s = DetailsScreen();
  EXPECT_EQ(zrtest::RectText(s, tk::Rect{9, 14, 61, 20}),
            (std::vector<std::string>{
                "┌" + Repeat("─", 51) + "┐",
                "│ Ann" + Blanks(47) + "│",
                "│ Whigs  Poet" + Blanks(39) + "│",
                "│ First line" + Blanks(40) + "│",
                "│ Second line" + Blanks(39) + "│",
                "│ 1880-1950  Age in 1900 21" + Blanks(25) + "│",
                "└" + Repeat("─", 51) + "┘",
            }));
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{10, 15, 60, 19}, 0x1E));
  // Closed afterwards, the screen repainted.
  EXPECT_EQ(zrtest::TextAt(LastWait(app), 1, 15, 6), "  1880");
}

TEST_F(Details, PersonAgeLeftOutWhenItDoesNotApply) {
  struct Case {
    int16_t eventStart;
    int16_t currentEvent;
    std::string line5;
  };
  // Both ends of Ann's years count: 1880 gives 1 and 1950 gives 71. Outside them, or without a
  // valid current event, the line stops after the years.
  const Case cases[] = {
      {1960, 1, "1880-1950"},  // after the person's end
      {1870, 1, "1880-1950"},  // before the person's start
      {1880, 1, "1880-1950  Age in 1880 1"},
      {1950, 1, "1880-1950  Age in 1950 71"},
      {1900, 0, "1880-1950"},  // no current event
      {1900, 5, "1880-1950"},  // beyond the events
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line5);
    zrtest::TestApp run;
    zr::Dataset& ds = run.dataset();
    AddPerson(ds, "Ann", {1880, 1950});
    AddEvent(ds, "Siege", {c.eventStart, c.eventStart});
    ds.currentPerson = 1;
    ds.currentEvent = c.currentEvent;
    run.term.Keys({key::F2, key::Esc});
    zr::ShowTimeline(run.context());
    ASSERT_EQ(run.term.Delays().size(), 2u);
    EXPECT_EQ(zrtest::TextAt(run.term.Delays()[1].shown, 11, 19, 50), c.line5 + Blanks(50 - static_cast<int>(c.line5.size())));
    EXPECT_EQ(ds.currentEvent, c.currentEvent);
  }
}

TEST_F(Details, EventWithTheCurrentPersonsAge) {
  Build(1900, 1900);
  app.term.Keys({key::Del, key::F2});
  Run();
  const tk::Screen& s = DetailsScreen();
  // The event's window is wider than the person's, 61 inner columns against 51, and a year that
  // both starts and ends the event is printed once.
  EXPECT_EQ(zrtest::RectText(s, tk::Rect{9, 14, 71, 20}),
            (std::vector<std::string>{
                "┌" + Repeat("─", 61) + "┐",
                "│ Siege      Wars" + Blanks(45) + "│",
                "│ France,  Spain" + Blanks(46) + "│",
                "│ It began" + Blanks(52) + "│",
                "│ It ended" + Blanks(52) + "│",
                "│ 1900   Ann was 21" + Blanks(43) + "│",
                "└" + Repeat("─", 61) + "┘",
            }));
}

TEST_F(Details, EventYearsAndAgeVariants) {
  struct Case {
    Years event;
    int16_t currentPerson;
    std::string line5;
  };
  // The age is taken at the start year as stored, even when the end lies before it: 1910 - 1880 +
  // 1 = 31. In 1960 Ann's years are over, and persons 0 and 9 do not exist, so those lines have
  // the years alone.
  const Case cases[] = {
      {{1900, 1910}, 1, "1900-1910   Ann was 21"},
      {{1910, 1900}, 1, "1910-1900   Ann was 31"},
      {{1960, 1970}, 1, "1960-1970"},
      {{1900, 1900}, 0, "1900"},
      {{1900, 1900}, 9, "1900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line5);
    zrtest::TestApp run;
    zr::Dataset& ds = run.dataset();
    AddPerson(ds, "Ann", {1880, 1950});
    AddEvent(ds, "Siege", c.event);
    ds.currentPerson = c.currentPerson;
    ds.currentEvent = 1;
    // Called directly: on entry the viewer would make person 1 current.
    zr::ShowDetails(run.context(), zr::kEventsSection);
    ASSERT_EQ(run.term.Delays().size(), 1u);
    EXPECT_EQ(zrtest::TextAt(run.term.Delays()[0].shown, 11, 19, 60),
              c.line5 + Blanks(60 - static_cast<int>(c.line5.size())));
  }
}

TEST_F(Details, CategoryLinksOutOfRangeShowEmptyNames) {
  // Faction 1 has a name so that a link of 0 falling back on the first category would show up.
  d().factions[1].name = "Whigs";
  AddPerson(d(), "Ann", {1880, 1950}, 0, 21);
  AddEvent(d(), "Siege", {1900, 1900}, -1, 99, 1);
  d().nations[1].name = "Spain";
  app.term.Keys({key::F2, key::Del, key::F2});
  Run();
  ASSERT_EQ(app.term.Delays().size(), 3u);
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[1].shown, 11, 16, 10), "  " + Blanks(8));
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[2].shown, 11, 15, 12), "Siege       ");
  // Nation 99 gives nothing before the comma, while the valid link 1 still prints Spain.
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[2].shown, 11, 16, 10), ",  Spain  ");
}

TEST_F(Details, RightButtonChoosesTheLineUnderThePointer) {
  struct Case {
    std::string what;
    tk::Point at;
    int16_t person, event;
    std::string firstLine;
  };
  // Persons 5 and 9 of 12 are drawn, on lines 1 and 2; all 3 events drawn.
  const Case cases[] = {
      {"first line", {30, 1}, 5, 1, "Person5"},
      {"second line", {30, 2}, 9, 1, "Person9"},
      {"third line, nobody on it", {30, 3}, 1, 1, "Person1"},
      {"an event", {30, 17}, 1, 2, "Event2"},
      {"below the last event", {30, 24}, 1, 3, "Event3"},
      {"the ruler, just below the People window", {30, 15}, 1, 1, "Person1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp run;
    zr::Dataset& ds = run.dataset();
    for (int k = 1; k <= 12; ++k) AddPerson(ds, "Person" + std::to_string(k), {1900, 1950});
    for (int k = 1; k <= 3; ++k) AddEvent(ds, "Event" + std::to_string(k), {1910, 1910});
    for (int k = 1; k <= 12; ++k) ds.Person(k).selected = k == 5 || k == 9;
    ds.currentPerson = 1;
    ds.currentEvent = 1;
    run.term.Click(MouseButton::Right, c.at.col, c.at.row);
    run.term.Key(key::Esc);
    zr::ShowTimeline(run.context());
    EXPECT_EQ(ds.currentPerson, c.person);
    EXPECT_EQ(ds.currentEvent, c.event);
    ASSERT_EQ(run.term.Delays().size(), 2u);
    EXPECT_EQ(run.term.Delays()[1].milliseconds, 4800);
    // The blank after the name keeps Person1 from matching Person12.
    EXPECT_EQ(zrtest::TextAt(run.term.Delays()[1].shown, 11, 15, static_cast<int>(c.firstLine.size()) + 1),
              c.firstLine + " ");
  }
}

TEST_F(Details, KeysTypedMeanwhileStayQueued) {
  AddPerson(d(), "Ann", {1880, 1950});
  AddEvent(d(), "Siege", {1900, 1900});
  app.term.Keys({key::F2, key::Right});
  Run();
  // F2, then Right and Esc read afterwards: three reads, and the details
  // delay read none.
  EXPECT_EQ(app.term.WaitScreens().size(), 3u);
  EXPECT_EQ(app.term.Delays().back().milliseconds, 4800);
}

TEST_F(TimelineViewer, HelpWindowWaitsForAKey) {
  AddPerson(d(), "Ann", {1880, 1950});
  AddEvent(d(), "Siege", {1900, 1900});
  app.term.Key(key::F1);
  app.term.Click(MouseButton::Left, 2, 2);
  app.term.Click(MouseButton::Right, 2, 2);
  app.term.Key(key::End);  // closes the help and does nothing else
  Run();
  const auto& waits = app.term.WaitScreens();
  // Five reads: F1, the two clicks, End and the closing Esc. The clicks must not close the help,
  // so it stands on screens 1 to 3, and screen 4 shows the viewer again.
  ASSERT_EQ(waits.size(), 5u);
  const std::vector<std::string> lines = {
      "--------- Keyboard Controls ------",
      "<left> <right>  = Scroll horizontally",
      "<up>    <down>  = Scroll vertically",
      "<Gray+> <Gray-> = Select next/previous item",
      "<Ins>   <Del>   = Toggle between People & Events",
      "<Home>+<PgUp>   = Upper left of window",
      "<Home>+<PgDn>   = Lower left of window",
      "<End> +<PgUp>   = Upper right of window",
      "<End> +<PgDn>   = Lower right of window",
      "<F2>            = Display details",
      "",
      "--------- Mouse Controls ------",
      "<Left Button>   = Scroll windows",
      "<Right Button>  = Display details",
      "",
      "<F1>            = Display this help window",
      "<Esc>           = Return to main menu",
  };
  for (int i = 1; i <= 3; ++i) {
    const tk::Screen& s = waits[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(zrtest::TextAt(s, 14, 4, 53), "┌" + Repeat("─", 51) + "┐");
    EXPECT_EQ(zrtest::TextAt(s, 14, 22, 53), "└" + Repeat("─", 51) + "┘");
    for (size_t k = 0; k < lines.size(); ++k)
      EXPECT_EQ(zrtest::TextAt(s, 15, 5 + static_cast<int>(k), 51),
                " " + lines[k] + Blanks(50 - static_cast<int>(lines[k].size())));
    EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{15, 5, 65, 21}, 0x07));
  }
  EXPECT_TRUE(app.term.Delays().size() == 1u);  // no details from the right button
  EXPECT_EQ(RulerLeftYear(waits[4]), 1880);
  EXPECT_EQ(zrtest::TextAt(waits[4], 16, 5, 10), "          ");
}

TEST_F(TimelineViewer, EntryStartsAtTopLeftWithTheSameCurrentItems) {
  FillWideDataset(d(), 30, 20);
  d().currentPerson = 1;
  d().currentEvent = 1;
  // Moves both windows and both current items away from the start: two pluses take the person from
  // 1 to 3, and one after Del takes the event from 1 to 2. The items are kept in the dataset and
  // outlast the visit; the scroll positions must not.
  app.term.Keys({key::End, key::PgDn, key::KeypadPlus, key::KeypadPlus, key::Del, key::PgDn, key::KeypadPlus});
  Run();
  EXPECT_EQ(d().currentPerson, 3);
  EXPECT_EQ(d().currentEvent, 2);
  // Without this, waits[0] would still be the first visit's entry screen and the delay count would
  // be 2.
  app.term.ForgetHistory();
  app.term.Key(key::End);
  Run();
  const auto& waits = app.term.WaitScreens();
  EXPECT_EQ(RulerLeftYear(waits[0]), 1000);
  EXPECT_EQ(StatusText(waits[0]), " Section: People  Item: P3" + Blanks(18));
  EXPECT_EQ(LineShownAtEnd(waits[1], 1), 1);
  EXPECT_EQ(LineShownAtEnd(waits[1], 16), 1);
  ASSERT_EQ(app.term.Delays().size(), 1u);  // the start message every time
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
}

}  // namespace

namespace {

TEST(DisplayCommand, ShowsTheTimelineAndGivesTheMenuBack) {
  zrtest::TestApp app;
  app.term.Key(key::Esc);  // the title screen
  zr::StartUp(app.context());
  AddPerson(app.dataset(), "Ann", {1905, 1915});
  AddEvent(app.dataset(), "Flood", {1910, 1910});
  // Drops the screens recorded during the start, so that index 0 below is the viewer's first read.
  app.term.ForgetHistory();
  app.term.Key(key::Esc);
  zr::Dispatch(app.context(), zr::code::Display);
  const tk::Screen& viewer = app.term.WaitScreens().at(0);
  // The range starts in 1905 here, so the start mark stands on column 1 and its label has no room.
  EXPECT_EQ(zrtest::TextAt(viewer, 1, 1, 17), "├───Ann───┤ 1915 ");
  EXPECT_EQ(zrtest::TextAt(viewer, 1, 25, 27), " Section: People  Item: Ann");
  // Afterwards the menu bar, the desktop and the help line are back.
  const tk::Screen& now = app.context().ui.screen();
  EXPECT_EQ(zrtest::TextAt(now, 1, 1, 3), "╒══");
  EXPECT_EQ(zrtest::TextAt(now, 3, 2, 4), "File");
  EXPECT_TRUE(zrtest::AllAttr(now, tk::Rect{1, 4, 80, 24}, zr::kDesktopAttr));
  EXPECT_TRUE(zrtest::AllAttr(now, tk::Rect{1, 25, 80, 25}, tk::kHelpLineAttr));
}

}  // namespace
