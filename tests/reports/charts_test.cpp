// The printed charts: range, pages, ruler and the lines of people and events,
// compared byte for byte with what the printer receives.
#include "reports/charts.h"

#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "report_fixture.h"
#include "reports/print_report.h"
#include "shell/program.h"
#include "support/screen_text.h"

namespace zrtest {
namespace {

constexpr zr::ChartKind ChartPeople = zr::ChartKind::People, ChartEvents = zr::ChartKind::Events;

// The 66 characters after "*" and a four-digit year. Counted from 0, the first "|" falls at 10 and
// the closing "*" at 70, so a page starting at 1000 has 1010 and 1070 there.
const std::string kScale = ".....|.........|.........|.........|.........|.........|.........*";

std::string Blanks(size_t n) { return std::string(n, ' '); }
std::string Dashes(size_t n) { return std::string(n, '-'); }

// The three header lines of a chart page starting at `page`.
std::vector<std::string> PageHeader(const std::string& ruler) { return {"File: chart.zr1", " ", ruler}; }

// Gives each test a loaded dataset whose file name matches PageHeader. The year range is left to
// the tests, which set it directly or let added records widen it.
class Charts : public ::testing::Test {
 protected:
  Charts() {
    d().fileName = "chart.zr1";
    d().loaded = true;
  }
  zr::Dataset& d() { return app.dataset(); }

  // Calls the page printer directly, without the command's keys and messages, and returns the
  // exact bytes it sent.
  std::string PrintPages(zr::ChartKind chart) {
    zr::MemoryPrinter printer;
    zr::LineOutput out(printer);
    zr::PrintChartPages(out, d(), chart);
    return printer.Text();
  }
  // The printed lines of the chart, without their line ends.
  std::vector<std::string> PrintedLines(zr::ChartKind chart) {
    std::vector<std::string> lines;
    const std::string text = PrintPages(chart);
    for (size_t at = 0; at < text.size();) {
      // Relies on CR LF after every line, the last included, since the position moves on by those
      // two characters. The form feed counts as a line of its own.
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  TestApp app;
};

TEST_F(Charts, RangeTruncatesTowardZero) {
  struct Case {
    int16_t minYear, maxYear;
    int low, high;
  };
  // The highs agree with adding 9 and truncating to tens: 1095 + 9 = 1104 gives 1100, -1005 + 9 =
  // -996 gives -990, and 1000 stays 1000. A high of 32770 no longer fits the 16-bit years, so the
  // range is held in int.
  for (const Case& c : {Case{1003, 1095, 1000, 1100}, Case{-1995, -1005, -1990, -990}, Case{1000, 1000, 1000, 1000},
                        Case{-5, 5, 0, 10}, Case{-32768, 32767, -32760, 32770}, Case{9999, -9999, 9990, -9990}}) {
    d().minYear = c.minYear;
    d().maxYear = c.maxYear;
    const zr::ChartRange range = zr::ChartRangeOf(d());
    EXPECT_EQ(range.low, c.low) << c.minYear;
    EXPECT_EQ(range.high, c.high) << c.maxYear;
  }
}

TEST_F(Charts, ExampleFrom1003To1095ThroughTheReportsCommand) {
  AddPerson(d(), "Person", 1010, 1050);
  d().minYear = 1003;
  d().maxYear = 1095;
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(app.context(), zr::code::ChartPeople);

  // From "[" to "]" there are 6 + 14 + 6 + 14 = 40 columns, the 40 years from 1010 to 1050.
  const std::string bar = "[1010 " + Dashes(14) + "Person" + Dashes(14) + "]1050";
  // The person is past on the second page but still takes up a line there, a single blank.
  EXPECT_EQ(app.printer.Text(),
            Lines(PageHeader("*1000" + kScale + "1070")) + Lines({Blanks(10) + bar + Blanks(15), kFormFeed}) +
                Lines(PageHeader("*1070" + kScale + "1140")) + Lines({" ", kFormFeed}));

  const auto& delays = app.term.Delays();
  ASSERT_EQ(delays.size(), 2u);
  EXPECT_EQ(delays[0].milliseconds, 1000);
  EXPECT_EQ(TextAt(delays[0].shown, 31, 16, 24), "\u2502 Printing chart...    \u2502");
  EXPECT_EQ(delays[1].milliseconds, 1000);
  EXPECT_EQ(TextAt(delays[1].shown, 32, 16, 22), "\u2502 Range 1000-1100    \u2502");
}

TEST_F(Charts, PersonMarksStandInTheColumnsOfTheirYears) {
  d().minYear = 1000;
  AddPerson(d(), "Person", 1010, 1050);
  d().maxYear = 1095;
  // Three header lines come first, so index 3 is the first record's line on the first page.
  const std::string line = PrintedLines(ChartPeople).at(3);
  EXPECT_EQ(line.size(), 70u);
  EXPECT_EQ(line.find('['), 10u);   // column 11, under the ruler's first "|"
  EXPECT_EQ(line.find(']'), 50u);   // column 51, the column of 1050
  EXPECT_EQ(zr::RulerLine(1000).find('|'), 10u);
}

TEST_F(Charts, PeopleLinesByStartAndWidth) {
  struct Case {
    const char* name;
    int16_t start, end;
    std::string line;  // the first page's line
  };
  // The name is centred, with an odd dash going to its right. "Next" has 29 years less 6 for
  // "[1001 " and 4 for the name, which leaves 19 dashes: 9 and 10. "At base" keeps its 30 years
  // after the forced blank, so its "]" stands one column late, at 31.
  const Case cases[] = {
      // a bar narrower than 7 years shows the name alone
      {"Narrow", 1020, 1024, Blanks(20) + "[1020 Narrow]1024" + Blanks(33)},
      // starting at base: zero blanks still give one blank
      {"At base", 1000, 1030, " [1000 " + Dashes(8) + "At base" + Dashes(9) + "]1030" + Blanks(34)},
      // one year later lands in the same column
      {"Next", 1001, 1030, " [1001 " + Dashes(9) + "Next" + Dashes(10) + "]1030" + Blanks(35)},
      // an end year before the start year: the name alone, then one blank at least
      {"Backwards", 1040, 1030, Blanks(40) + "[1040 Backwards]1030" + Blanks(10)},
  };
  for (const Case& c : cases) {
    // A fresh dataset drops the previous case's person, so index 3 is this case's line.
    d() = zr::Dataset{};
    d().fileName = "chart.zr1";
    d().minYear = 1000;
    d().maxYear = 1095;
    AddPerson(d(), c.name, c.start, c.end);
    EXPECT_EQ(PrintedLines(ChartPeople).at(3), c.line) << c.name;
  }
}

TEST_F(Charts, MarksFollowTheDateKinds) {
  struct Case {
    int16_t startKind, endKind;
    char start, end;
  };
  // Kind 1 prints "?" and kind 2 "R" at either end. The other values tried, negative and extreme
  // ones among them, print the plain bracket.
  for (const Case& c : {Case{0, 0, '[', ']'}, Case{1, 2, '?', 'R'}, Case{2, 1, 'R', '?'}, Case{7, -3, '[', ']'},
                        Case{-32768, 32767, '[', ']'}}) {
    d() = zr::Dataset{};
    d().minYear = 1000;
    d().maxYear = 1095;
    zr::PersonRec& p = AddPerson(d(), "P", 1010, 1050);
    p.startKind = c.startKind;
    p.endKind = c.endKind;
    zr::EventRec& e = AddEvent(d(), "E", 1010, 1050);
    e.startKind = c.startKind;
    e.endKind = c.endKind;
    const std::string person = PrintedLines(ChartPeople).at(3);
    EXPECT_EQ(person[10], c.start) << c.startKind;
    EXPECT_EQ(person[50], c.end) << c.endKind;
    const std::string event = PrintedLines(ChartEvents).at(3);
    // An event has its years outside the bar, a person has the start year inside, yet the marks
    // stand in the same columns, 10 and 50.
    EXPECT_EQ(event.substr(6, 5), "1010" + std::string(1, c.start)) << c.startKind;
    EXPECT_EQ(event.substr(50, 5), std::string(1, c.end) + "1050") << c.endKind;
  }
}

TEST_F(Charts, EventLines) {
  d().minYear = 1000;
  d().maxYear = 1095;
  AddEvent(d(), "Coronation", 1050, 1050);
  // Two columns are too few for the start year, so the whole bar moves right by three: its start
  // mark stands at index 5 instead of 2 and its end mark at 33 instead of 30.
  AddEvent(d(), "Long war", 1002, 1030);
  AddEvent(d(), "Hidden", 1010, 1020, false);
  zr::EventRec& reign = AddEvent(d(), "Reign", 1060, 1090);
  reign.startKind = 2;
  reign.endKind = 1;
  const std::vector<std::string> lines = PrintedLines(ChartEvents);
  // Two pages, each with three header lines, a line for each of the three selected events and the
  // form feed. "Hidden" is unselected and gets no line.
  ASSERT_EQ(lines.size(), 2u * (3 + 3 + 1));
  // a single year: "* " at its year, then the year and the name
  EXPECT_EQ(lines[3], Blanks(50) + "* 1050 Coronation" + Blanks(3));
  // no room for the start year before the bar: one blank, the year in
  // columns 2 to 5 and the start mark in column 6
  EXPECT_EQ(lines[4], " 1002[" + Dashes(27) + "]1030 Long war" + Blanks(23));
  // The four digits at 56 to 59 put "R" at 60, the column of 1060. Nine dashes then fill the page
  // to its 70 columns.
  EXPECT_EQ(lines[5], Blanks(56) + "1060R" + Dashes(9));
  // the second page: the reign goes on, the others are past
  EXPECT_EQ(lines[10], " ");
  EXPECT_EQ(lines[11], " ");
  EXPECT_EQ(lines[12], Dashes(20) + "?1090 Reign" + Blanks(8));  // "?" in the column of 1090
}

TEST_F(Charts, VisibleUntilSixYearsAfterTheEndAndUntilSeventyAfterThePageStart) {
  struct Case {
    int16_t start, end;
    int page;
    bool visible;
  };
  // The last three cases lie at the ends of the 16-bit years: 32767 + 6 = 32773 must not wrap to a
  // negative year, or the record would vanish from its page.
  for (const Case& c : {Case{1070, 1080, 1000, true}, Case{1071, 1080, 1000, false}, Case{900, 994, 1000, true},
                        Case{900, 993, 1000, false}, Case{32767, 32767, 32760, true},
                        Case{-32768, -32768, -32760, false}, Case{-32768, -32762, -32760, true}}) {
    EXPECT_EQ(zr::VisibleOn(c.start, c.end, c.page), c.visible) << c.start << "-" << c.end << " on " << c.page;
  }
}

TEST_F(Charts, ARecordStartingSeventyYearsAfterThePagePrintsBlanks) {
  d().minYear = 1000;
  d().maxYear = 1150;  // high 1150: a short range, every line from 1000
  AddPerson(d(), "Later", 1070, 1100);
  const std::vector<std::string> lines = PrintedLines(ChartPeople);
  // 1070 still counts as visible on the page from 1000, but its column is the first one past the
  // 70 printed. The line is therefore 70 blanks, not the single blank of a record that isn't
  // visible.
  EXPECT_EQ(lines[3], Blanks(70));
  EXPECT_EQ(lines[8], "[1070 " + Dashes(9) + "Later" + Dashes(10) + "]1100" + Blanks(35));
}

TEST_F(Charts, LongRangeLinesStartAtTheirOwnFirstPage) {
  d().minYear = 1000;
  d().maxYear = 1250;  // 250 years: more than the short range
  AddPerson(d(), "Late", 1150, 1200);
  AddPerson(d(), "Early", 1000, 1100);
  // Pages start at 1000, 1070 and 1140. 1150 is more than 70 years after 1070, so its line begins
  // at 1140, while 1070 itself still belongs to the page from 1000.
  EXPECT_EQ(zr::RecordSpan(zr::ChartRangeOf(d()), 1150).base, 1140);
  EXPECT_EQ(zr::RecordSpan(zr::ChartRangeOf(d()), 1150).top, 1350);
  EXPECT_EQ(zr::RecordSpan(zr::ChartRangeOf(d()), 1070).base, 1000);
  EXPECT_EQ(zr::RecordSpan(zr::ChartRangeOf(d()), 1071).base, 1070);

  const std::string late = Blanks(10) + "[1150 " + Dashes(20) + "Late" + Dashes(20) + "]1200" + Blanks(5);
  // The bar of 100 years has 100 - 6 - 5 = 89 dashes, 44 before the name and 45 after. The page
  // ends after 14 of those, and the other 31 open the next page.
  const std::string early = " [1000 " + Dashes(44) + "Early" + Dashes(14);
  EXPECT_EQ(PrintPages(ChartPeople),
            Lines(PageHeader("*1000" + kScale + "1070")) + Lines({" ", early, kFormFeed}) +
                Lines(PageHeader("*1070" + kScale + "1140")) +
                Lines({" ", Dashes(31) + "]1100" + Blanks(34), kFormFeed}) +
                Lines(PageHeader("*1140" + kScale + "1210")) + Lines({late, " ", kFormFeed}) +
                Lines(PageHeader("*1210" + kScale + "1280")) + Lines({" ", " ", kFormFeed}));
}

TEST_F(Charts, OneYearDatasetPrintsOnePage) {
  d().minYear = 1000;
  d().maxYear = 1000;
  AddEvent(d(), "Only", 1000, 1000);
  // The range ends at 1000, which the text has already passed, so one blank closes the line
  // instead of padding up to column 70.
  EXPECT_EQ(PrintPages(ChartEvents), Lines(PageHeader("*1000" + kScale + "1070")) + Lines({" * 1000 Only ", kFormFeed}));
}

TEST_F(Charts, HighNotAboveLowStillPrintsOnePage) {
  // the range before anything was read: low 9990, high -9990
  EXPECT_EQ(PrintPages(ChartPeople), Lines(PageHeader("*9990" + kScale + "10060")) + Lines({kFormFeed}));
}

TEST_F(Charts, NoSelectedRecordPrintsOnlyTheHeaders) {
  // No years are set here: adding this unselected person widens the range to 1000-1150, which
  // makes three pages, though the person gets no line.
  AddPerson(d(), "Unmarked", 1000, 1150, false);
  EXPECT_EQ(PrintPages(ChartPeople), Lines(PageHeader("*1000" + kScale + "1070")) + Lines({kFormFeed}) +
                                         Lines(PageHeader("*1070" + kScale + "1140")) + Lines({kFormFeed}) +
                                         Lines(PageHeader("*1140" + kScale + "1210")) + Lines({kFormFeed}));
}

TEST_F(Charts, FullLinesLongerThan255CharactersPrintTheColumnsUnderTheRuler) {
  // A long range: a bar ending 290 years after its base.
  d().minYear = 1000;
  d().maxYear = 1400;
  AddPerson(d(), "Long life", 1010, 1300);
  const std::vector<std::string> lines = PrintedLines(ChartPeople);
  // Six pages, from 1000 to 1350 in steps of 70, with three header lines, one record and the form
  // feed on each.
  ASSERT_EQ(lines.size(), 6u * 5);
  EXPECT_EQ(lines[2], "*1000" + kScale + "1070");
  EXPECT_EQ(lines[3], Blanks(10) + "[1010 " + Dashes(54));
  // The third page, from 1140. Of the 290 - 6 - 9 = 275 dashes, 137 stand before the name: 54 on
  // page one, 70 on page two and these 13.
  EXPECT_EQ(lines[13], Dashes(13) + "Long life" + Dashes(48));
  EXPECT_EQ(lines[18], Dashes(70));
  EXPECT_EQ(lines[22], "*1280" + kScale + "1350");
  EXPECT_EQ(lines[23], Dashes(20) + "]1300 ");  // "]" in the column of 1300
  EXPECT_EQ(lines[28], " ");

  // A short range: a single-year event with its name near the end.
  d() = zr::Dataset{};
  d().fileName = "chart.zr1";
  d().minYear = 1000;
  d().maxYear = 1240;
  AddEvent(d(), "Twenty characters!!!", 1230, 1230);
  zr::StringSink sink;
  zr::WriteEventLine(sink, d().Event(1), zr::RecordSpan(zr::ChartRangeOf(d()), 1230));
  // The line is built whole before pages are cut from it: 230 blanks, 27 characters of text and a
  // closing blank.
  EXPECT_EQ(sink.Take().size(), 258u);
  const std::vector<std::string> shortRange = PrintedLines(ChartEvents);
  ASSERT_EQ(shortRange.size(), 4u * 5);
  EXPECT_EQ(shortRange[18], Blanks(20) + "* 1230 Twenty characters!!! ");
}

TEST_F(Charts, ExtremeYearsNeitherWrapNorRunAway) {
  d().minYear = -32768;
  d().maxYear = 32767;
  AddPerson(d(), "First", -32768, -32700);
  AddPerson(d(), "Last", 32700, 32767);
  AddEvent(d(), "Everything", -32768, 32767);
  const std::vector<std::string> people = PrintedLines(ChartPeople);
  // 65530 years from -32760 to 32770: 937 pages of 5 lines
  ASSERT_EQ(people.size(), 937u * 6);
  EXPECT_EQ(people[2], "*-32760" + kScale + "-32690");
  // The low year is truncated toward zero to -32760, so this start lies before the first page. The
  // bar then begins after the one blank every line start keeps.
  EXPECT_EQ(people[3].substr(0, 9), " [-32768 ");
  EXPECT_EQ(people[4], " ");
  EXPECT_EQ(people[936 * 6 + 2], "*32760" + kScale + "32830");
  EXPECT_EQ(people[936 * 6 + 3], " ");
  // "[32700 " is one character longer than with a four-digit year, which pushes "]" to index 8,
  // one past the column of 32767.
  EXPECT_EQ(people[936 * 6 + 4], Dashes(8) + "]32767" + Blanks(56));
  const std::vector<std::string> events = PrintedLines(ChartEvents);
  // One event makes five lines a page, where the two people above made six.
  ASSERT_EQ(events.size(), 937u * 5);
  EXPECT_EQ(events[3], " -32768[" + Dashes(62));
  EXPECT_EQ(events[400 * 5 + 3], Dashes(70));
  // The start mark stands at index 7 and the bar spans 65535 years, so the end mark is at 65542.
  // Less the 936 * 70 = 65520 columns of the earlier pages, that is 22.
  EXPECT_EQ(events[936 * 5 + 3], Dashes(22) + "]32767 Everything ");
}

}  // namespace
}  // namespace zrtest
