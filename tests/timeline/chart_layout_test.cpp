/*
 * Checks how a dataset's people and events become two text charts: the label text, its line and
 * column, its colour, and the messages shown when a chart cannot be made. A test fills the dataset
 * of a fresh TestApp with AddPerson and AddEvent, lays it out, then reads cells back from the
 * people or events chart. A layout needs at least one person and one event, so tests about one
 * chart still put a record such as "Dam" on the other. Column 1 stands for the dataset's first
 * year, and lines, columns and record numbers count from 1.
 */
#include "timeline/chart_layout.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/test_app.h"
#include "timeline/timeline_fixture.h"
#include "timeline/timeline_viewer.h"

namespace {

using timelinetest::AddEvent;
using timelinetest::AddPerson;
using timelinetest::ChartText;
using timelinetest::Utf8;
using timelinetest::Years;

// Drops the reason for a failure and keeps only the charts, empty when the layout failed, so
// callers assert the result before reading it.
std::optional<zr::TimelineCharts> LayOut(zrtest::TestApp& app) {
  return zr::LayOutCharts(app.dataset(), zr::SchemesOf(app.context())).charts;
}

// The texts of the messages shown, with the milliseconds each stayed.
std::vector<std::pair<std::string, int>> MessagesShown(const tk::ScriptedTerminal& term) {
  // Reads screen row 16 as it stood at each delay. Trimming also removes blanks that belong to the
  // message itself, so a text ending in a blank comes back without it;
  // SecondMessageKeepsItsTrailingBlank looks at the raw cells for that reason.
  std::vector<std::pair<std::string, int>> shown;
  for (const auto& delay : term.Delays()) {
    std::string row = zrtest::RowText(delay.shown, 16);
    // The message window's interior row, without its frame and blanks.
    const size_t first = row.find_first_not_of(" │");
    // A row of nothing but frame and blanks leaves both positions at npos; the test on the next
    // line turns that into an empty text before substr could throw.
    const size_t last = row.find_last_not_of(" │");
    shown.emplace_back(first == std::string::npos ? "" : row.substr(first, last - first + 1), delay.milliseconds);
  }
  return shown;
}

TEST(ChartLayout, LabelsWithTheirColumns) {
  struct Case {
    bool person;
    std::string name;
    Years years;
    std::string label;
  };
  // A person's name goes inside the bar only with at least one dash on each side. From 1900 to
  // 1906 the bar has 7 cells, 5 between the marks, just enough for "Ann" and two dashes; to 1905
  // there are 4, so the name follows the end year. An event's name always stands after the bar in
  // these cases.
  const Case cases[] = {
      {true, "Ann", {1900, 1910}, "1900 ├───Ann───┤ 1910"},
      {true, "Ann", {1900, 1906}, "1900 ├─Ann─┤ 1906"},
      {true, "Ann", {1900, 1907}, "1900 ├─Ann──┤ 1907"},  // the odd spare cell goes right
      {true, "Ann", {1900, 1905}, "1900 ├────┤ 1905 Ann"},
      {true, "Ann", {1900, 1903}, "1900 ├──┤ 1903 Ann"},
      {true, "Ann", {1900, 1901}, "1900 ├┤ 1901 Ann"},
      {true, "Ann", {1900, 1910, zr::kApproximate, zr::kReign}, "1900 ?───Ann───R 1910"},
      {true, "Ann", {1900, 1910, zr::kReign, zr::kApproximate}, "1900 R───Ann───? 1910"},
      {true, "Ann", {1900, 1910, 7, -3}, "1900 ├───Ann───┤ 1910"},  // unknown kinds show as exact
      {true, "Ann", {1910, 1900}, "1910 ├───Ann───┤ 1900"},        // end before start
      {true, "Ann", {1900, 1900}, "1900 * Ann"},                   // a single year is a point
      {false, "Flood", {1900, 1900}, "1900 * Flood"},
      {false, "Flood", {1905, 1900}, "1905 * Flood"},
      {false, "War", {1900, 1910}, "1900 ├─────────┤ 1910 War"},
      {false, "War", {1900, 1902, zr::kApproximate, zr::kReign}, "1900 ?─R 1902 War"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    zrtest::TestApp app;
    zr::Dataset& d = app.dataset();
    // Fixes the chart's first year at 1850 for each case, so that the expected columns below
    // depend on the start year alone.
    zr::WidenYearRange(d, 1850);
    zr::WidenYearRange(d, 1950);
    AddPerson(d, "Bob", {1850, 1860});
    AddEvent(d, "Dam", {1850, 1850});
    if (c.person) {
      zr::PersonRec& p = AddPerson(d, c.name, c.years);
      EXPECT_EQ(Utf8(zr::PersonLabel(p)), c.label);
    } else {
      zr::EventRec& e = AddEvent(d, c.name, c.years);
      EXPECT_EQ(Utf8(zr::EventLabel(e)), c.label);
    }
    const auto charts = LayOut(app);
    ASSERT_TRUE(charts);
    const tk::ChartScreen& chart = c.person ? charts->people : charts->events;
    const zr::ChartPlace place = c.person ? charts->PersonPlace(2) : charts->EventPlace(2);
    const int16_t row = place.line;
    const int16_t column = place.column;
    // The label holds one byte for each cell, so its size is a count of columns. The UTF-8 text in
    // c.label is longer in bytes, as a bar character takes three.
    const int length = static_cast<int>(c.person ? zr::PersonLabel(d.Person(2)).size()
                                                 : zr::EventLabel(d.Event(2)).size());
    EXPECT_EQ(row, 2);
    // The start year's column is start - 1850 + 1, and the label begins five columns before it to
    // make room for a four-digit year and a blank: 1900 gives 51 for the mark and 46 for the
    // label.
    EXPECT_EQ(column, c.years.start - 1850 - 4);
    EXPECT_EQ(ChartText(chart, 2, column, length), c.label);
    // The mark on the start year's column, nothing before the label.
    const std::string raw = c.person ? zr::PersonLabel(d.Person(2)) : zr::EventLabel(d.Event(2));
    // Index 5 is the mark only because every year in the cases has four digits.
    EXPECT_EQ(ChartText(chart, 2, c.years.start - 1850 + 1, 1), Utf8(raw.substr(5, 1)));
    EXPECT_EQ(ChartText(chart, 2, 1, column - 1), std::string(static_cast<size_t>(column - 1), ' '));
  }
}

TEST(ChartLayout, AnnFrom1900To1910BeginsOnColumn46) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  zr::WidenYearRange(d, 1850);
  AddPerson(d, "Ann", {1900, 1910});
  AddEvent(d, "Dam", {1850, 1850});
  const auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // The chart is 30 columns wider than the difference of its last and first years, here 60 + 30 =
  // 90.
  EXPECT_EQ(charts->chartWidth, 1910 - 1850 + 30);
  EXPECT_EQ(ChartText(charts->people, 1, 46, 4), "1900");
  EXPECT_EQ(ChartText(charts->people, 1, 51, 1), "├");
  EXPECT_EQ(ChartText(charts->people, 1, 61, 1), "┤");
  EXPECT_EQ(ChartText(charts->people, 1, 63, 4), "1910");
  // The label has 21 cells, columns 46 to 66, so 45 and 67 are its blank neighbours.
  EXPECT_EQ(ChartText(charts->people, 1, 45, 1), " ");
  EXPECT_EQ(ChartText(charts->people, 1, 67, 1), " ");
}

// Short years are filled with blanks on the right to four characters; longer ones are neither cut
// nor filled.
TEST(ChartLayout, YearTexts) {
  EXPECT_EQ(zr::YearText(1900), "1900");
  EXPECT_EQ(zr::YearText(-50), "-50 ");
  EXPECT_EQ(zr::YearText(7), "7   ");
  EXPECT_EQ(zr::YearText(-1200), "-1200");
  EXPECT_EQ(zr::YearText(-32768), "-32768");
}

TEST(ChartLayout, FiveCharacterYearMovesTheMarksOneRight) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  zr::WidenYearRange(d, -1250);
  AddPerson(d, "Ur", {-1200, -1190});
  AddEvent(d, "Dam", {-1250, -1250});
  const auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // Column 51. The label still begins five columns before it, at 46, but "-1200" and its blank
  // take six cells, which puts the start mark on 52.
  const int yearColumn = -1200 + 1250 + 1;
  EXPECT_EQ(charts->PersonPlace(1).column, yearColumn - 5);
  EXPECT_EQ(ChartText(charts->people, 1, yearColumn - 5, 18), "-1200 ├───Ur────┤ ");
  EXPECT_EQ(ChartText(charts->people, 1, yearColumn + 1, 1), "├");
}

TEST(ChartLayout, CellsBeyondTheChartEdgesAreDropped) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  // The first label begins at column -4: its start year is cut off and the
  // start mark still stands on column 1.
  AddPerson(d, "First", {1900, 1910});
  // A bar from 1950 back to 1920 runs 31 columns right of 1950, past the
  // chart's last column 80.
  AddPerson(d, "Backwards", {1950, 1920});
  AddEvent(d, "Dam", {1900, 1900});
  const auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // The columns below hold only for this width: 1950 - 1900 + 30.
  ASSERT_EQ(charts->chartWidth, 80);
  EXPECT_EQ(charts->PersonPlace(1).column, -4);
  EXPECT_EQ(ChartText(charts->people, 1, 1, 16), "├──First──┤ 1910");
  EXPECT_EQ(charts->PersonPlace(2).column, 46);
  // The start mark stands on column 51 and the 31-cell bar would end on 81, so column 80 still
  // shows a dash and the end mark is lost.
  EXPECT_EQ(ChartText(charts->people, 2, 46, 6), "1950 ├");
  EXPECT_EQ(ChartText(charts->people, 2, 80, 1), "─");
  EXPECT_EQ(ChartText(charts->events, 1, 1, 8), "* Dam   ");
}

TEST(ChartLayout, OnlySelectedRecordsAreDrawnOnLinesOfTheirOwn) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  for (int k = 1; k <= 12; ++k) AddPerson(d, "P" + std::to_string(k), {static_cast<int16_t>(1900 + k), 1950});
  AddEvent(d, "Dam", {1900, 1900});
  ASSERT_TRUE(LayOut(app));  // an earlier layout, with every person drawn
  // Clearing the selection after a full layout shows that no line number or text of the earlier
  // layout survives in the new one.
  for (int k = 1; k <= 12; ++k) d.Person(k).selected = k == 5 || k == 9;
  const auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // The chart keeps a line for each person, selected or not; the selected ones fill it from the
  // top and the rest stays blank.
  EXPECT_EQ(charts->people.Lines(), 12);
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(charts->PersonPlace(k).line, k == 5 ? 1 : k == 9 ? 2 : 0);
  }
  EXPECT_EQ(charts->PersonPlace(13).line, 0);  // no such person
  EXPECT_EQ(ChartText(charts->people, 1, charts->PersonPlace(5).column, 6), "1905 ├");
  EXPECT_EQ(ChartText(charts->people, 2, charts->PersonPlace(9).column, 6), "1909 ├");
  for (int line = 3; line <= 12; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ChartText(charts->people, line, 1, charts->chartWidth), std::string(static_cast<size_t>(charts->chartWidth), ' '));
  }
}

TEST(ChartLayout, LabelsTakeTheColourOfTheirCategory) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  d.factions[3].color = 14;
  AddPerson(d, "Ann", {1900, 1910}, 3, 1);
  AddEvent(d, "Dam", {1900, 1900});
  const auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // The label runs from column -4 to 16, so its visible cells are 1 to 16, and column 17 has the
  // plain attribute again.
  for (int col = 1; col <= 16; ++col) EXPECT_EQ(charts->people.At(col, 1).attr, 14) << col;
  EXPECT_EQ(charts->people.At(17, 1).attr, 0x07);
  EXPECT_EQ(charts->people.At(1, 1).ch, zr::glyph::kLightVerticalRight);
}

TEST(ChartLayout, DatasetSpanning1000To2000FitsThirtyOnePeople) {
  // The limit is on the whole chart, lines times width: 31 lines of 1030 columns, 31930 cells,
  // still fit, while 32 lines, 32960 cells, do not.
  for (const int people : {31, 32}) {
    SCOPED_TRACE(people);
    zrtest::TestApp app;
    zr::Dataset& d = app.dataset();
    for (int k = 0; k < people; ++k) AddPerson(d, "P", {1000, 2000});
    AddEvent(d, "Dam", {1500, 1500});
    const auto charts = zr::LayOutChartsOrSayWhy(app.context());
    if (people == 31) {
      ASSERT_TRUE(charts);
      EXPECT_EQ(charts->chartWidth, 1030);
      EXPECT_TRUE(app.term.Delays().empty());
    } else {
      EXPECT_FALSE(charts);
      EXPECT_EQ(MessagesShown(app.term),
                (std::vector<std::pair<std::string, int>>{{"Unable to create People window...", 2000},
                                                          {"Reduce # of people, or span of years (1000-2000", 3000}}));
    }
  }
}

TEST(ChartLayout, FailureMessages) {
  struct Case {
    std::string what;
    int people, events;
    int16_t minYear, maxYear;
    std::string first, second;
  };
  // People are dealt with before events, so a dataset that fails on both counts, as the empty one
  // does, names the People window. In "too many events" the single person fits and the 32 events
  // do not.
  const Case cases[] = {
      {"no events", 3, 0, 1900, 1950, "Unable to create Events window...", "Need to define at least one event"},
      {"no people", 0, 3, 1900, 1950, "Unable to create People window...", "Need to define at least one person"},
      {"nothing at all", 0, 0, 9999, -9999, "Unable to create People window...",
       "Need to define at least one person"},
      {"too many events", 1, 32, 1000, 2000, "Unable to create Events window...",
       "Reduce # of events or span of years (1000-2000"},
      // The full 16-bit range: its width wraps to 29 in 16 bits and must
      // not make a chart.
      {"whole 16-bit range", 1, 1, -32768, 32767, "Unable to create People window...",
       "Reduce # of people, or span of years (-32768-32767"},
      {"width of 32754 columns", 1, 1, 0, 32724, "Unable to create People window...",
       "Reduce # of people, or span of years (0-32724"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp app;
    zr::Dataset& d = app.dataset();
    for (int k = 0; k < c.people; ++k) AddPerson(d, "P", {c.minYear, c.maxYear});
    for (int k = 0; k < c.events; ++k) AddEvent(d, "E", {c.minYear, c.maxYear});
    // Set after the records are added, so that the layout sees exactly the range of the case,
    // including the reversed 9999 to -9999 of an empty dataset.
    d.minYear = c.minYear;
    d.maxYear = c.maxYear;
    const zr::ChartLayout layout = zr::LayOutCharts(d, zr::SchemesOf(app.context()));
    EXPECT_FALSE(layout.charts);
    EXPECT_EQ(layout.failure.what, c.first);
    // Only the beginning is compared, since the reason may end in a blank that c.second leaves
    // out.
    EXPECT_EQ(layout.failure.why.substr(0, c.second.size()), c.second);
    EXPECT_TRUE(app.term.Delays().empty());  // the layout itself shows nothing
    EXPECT_FALSE(zr::LayOutChartsOrSayWhy(app.context()));
    EXPECT_EQ(MessagesShown(app.term),
              (std::vector<std::pair<std::string, int>>{{c.first, 2000}, {c.second, 3000}}));
  }
}

TEST(ChartLayout, SecondMessageKeepsItsTrailingBlank) {
  zrtest::TestApp app;
  AddPerson(app.dataset(), "P", {1900, 1950});
  ASSERT_FALSE(zr::LayOutChartsOrSayWhy(app.context()));
  ASSERT_EQ(app.term.Delays().size(), 2u);
  // "Need to define at least one event " is 34 characters: interior 23 to 61,
  // the text from column 24 with its blank.
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[1].shown, 24, 16, 35), "Need to define at least one event  ");
  // The text alone cannot tell the message's own last blank from the window's padding, so the
  // frame's columns are checked too.
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[1].shown, 22, 16, 1), "│");
  EXPECT_EQ(zrtest::TextAt(app.term.Delays()[1].shown, 62, 16, 1), "│");
}

TEST(ChartLayout, ReleaseChartsLetsThemGo) {
  zrtest::TestApp app;
  AddPerson(app.dataset(), "P", {1900, 1950});
  AddEvent(app.dataset(), "E", {1900, 1950});
  auto charts = LayOut(app);
  ASSERT_TRUE(charts);
  // Takes the optional itself and empties it, which is why charts is not const here.
  zr::ReleaseCharts(charts);
  EXPECT_FALSE(charts);
}

}  // namespace
