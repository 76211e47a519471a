/*
 * Turns each record into one long line with a column per year, then prints it in page-wide pieces.
 * PrintChart shows the range and calls PrintChartPages, which collects pointers to the selected
 * records for PrintPages. There RecordSpan fixes the years a line covers, a writer fills the
 * shared sink, and PagePiece cuts out the part under the ruler. Writer and PagePiece must be given
 * the same base, or the bars shift against the ruler.
 */
#include "reports/charts.h"

#include <optional>
#include <vector>

#include "app/message.h"
#include "dataset/category_lookup.h"
#include "reports/output_conventions.h"
#include "reports/selected_records.h"

namespace zr {
namespace {

// Integer division in C++ cuts toward zero, as the range needs.
ChartYear CutToTens(ChartYear year) { return year / 10 * 10; }

// Each mark is one character, because the line writers count it as one column.
std::string_view StartMark(DateKind kind) {
  switch (ShownKind(kind)) {
    case kApproximate: return "?";
    case kReign: return "R";
    default: return "[";
  }
}

std::string_view EndMark(DateKind kind) {
  switch (ShownKind(kind)) {
    case kApproximate: return "?";
    case kReign: return "R";
    default: return "]";
  }
}

std::string Year(int16_t year) { return FilledTo(InDecimal(year), 4); }

void WriteFullLine(StringSink& sink, const PersonRec& r, LineSpan span) { WritePersonLine(sink, r, span); }
void WriteFullLine(StringSink& sink, const EventRec& r, LineSpan span) { WriteEventLine(sink, r, span); }

void PrintHeader(LineOutput& out, const Dataset& d, ChartYear page) {
  out.Line("File: " + d.fileName);
  out.Line(" ");
  out.Line(RulerLine(page));
}

// One chart over the given records. A record's full line does not change
// from page to page, so it is built the first time the record is visible and
// kept for the later pages.
template <typename Record>
void PrintPages(LineOutput& out, const Dataset& d, const std::vector<const Record*>& records) {
  const ChartRange range = ChartRangeOf(d);
  struct FullLine {
    LineSpan span;
    std::string text;
  };
  StringSink sink;
  std::vector<std::optional<FullLine>> fullLines(records.size());
  ChartYear page = range.low;
  // The body runs before the test, so a range whose low and high are equal still gives one page. A
  // range of 1000 to 1140 gives pages 1000 and 1070.
  do {
    PrintHeader(out, d, page);
    for (size_t n = 0; n < records.size(); ++n) {
      const Record& r = *records[n];
      if (!VisibleOn(r.startYear, r.endYear, page)) {
        out.Line(" ");
        continue;
      }
      if (!fullLines[n]) {
        const LineSpan span = RecordSpan(range, r.startYear);
        WriteFullLine(sink, r, span);
        // Take empties the shared sink, so the next record starts a fresh line; the span is kept
        // for its base.
        fullLines[n] = FullLine{span, sink.Take()};
      }
      out.Line(PagePiece(fullLines[n]->text, page, fullLines[n]->span.base));
    }
    page += kPageWidth;
    out.FormFeedLine();
  } while (page < range.high);
}

}  // namespace

ChartRange ChartRangeOf(const Dataset& d) {
  return ChartRange{CutToTens(d.minYear), CutToTens(ChartYear{d.maxYear} + 9)};
}

LineSpan RecordSpan(ChartRange range, int16_t startYear) {
  if (range.high - range.low <= kShortRange) return LineSpan{range.low, range.high};
  // The base moves in page steps from range.low, so it always falls on the start of a page. With a
  // low of 1000, a start of 1150 gives base 1140, while 1070 stays at 1000 because the test is
  // strict.
  ChartYear base = range.low;
  while (startYear > base + kPageWidth) base += kPageWidth;
  return LineSpan{base, base + kWindowSpan};
}

bool VisibleOn(int16_t startYear, int16_t endYear, ChartYear page) {
  // Text runs on past the end year: an event's name begins six columns after its end mark. A
  // record ending in 1064 therefore still shows on page 1070, and one ending in 1063 does not.
  return !(startYear > page + kPageWidth || endYear + kEndAllowance < page);
}

void WritePersonLine(StringSink& sink, const PersonRec& p, LineSpan span) {
  sink.Write(Blanks(p.startYear - span.base));
  sink.Write(StartMark(p.startKind));
  sink.Write(Year(p.startYear));
  sink.Write(" ");
  // The 6 counts the start mark, four columns of year and a blank. For 1020 to 1080 on base 1000
  // the name field takes offsets 26 to 79, which puts the end mark at offset 80, the column of
  // 1080. A name too long for the field is written whole and pushes the mark right.
  sink.Write(Centred(p.name, p.endYear - p.startYear - 6, '-'));
  sink.Write(EndMark(p.endKind));
  sink.Write(Year(p.endYear));
  sink.Write(Blanks(span.top - p.endYear - 4));
}

void WriteEventLine(StringSink& sink, const EventRec& e, LineSpan span) {
  if (e.startYear == e.endYear) {
    sink.Write(Blanks(e.startYear - span.base));
    sink.Write("* ");
    sink.Write(Year(e.startYear));
    sink.Write(" ");
    sink.Write(e.name);
    sink.Write(Blanks(span.top - e.startYear - 27));
    return;
  }
  sink.Write(Blanks(e.startYear - span.base - 4));
  sink.Write(Year(e.startYear));
  sink.Write(StartMark(e.startKind));
  sink.Write(RunOf('-', e.endYear - e.startYear - 1));
  sink.Write(EndMark(e.endKind));
  sink.Write(Year(e.endYear));
  sink.Write(" ");
  sink.Write(e.name);
  sink.Write(Blanks(span.top - e.endYear - 2));
}

std::string RulerLine(ChartYear page) {
  // On page 1000 the bars stand at 1010 to 1060 and the last star at 1070.
  return "*" + FilledTo(InDecimal(page), 4) + ".....|.........|.........|.........|.........|.........|.........*" +
         FilledTo(InDecimal(page + kPageWidth), 4);
}

std::string PagePiece(const std::string& fullLine, ChartYear page, ChartYear base) {
  const ChartYear from = page - base;  // 0-based: position page - base + 1
  // Checked before the casts: a negative offset would become a huge one, and substr throws when it
  // starts past the end.
  if (from < 0 || static_cast<size_t>(from) >= fullLine.size()) return std::string();
  return fullLine.substr(static_cast<size_t>(from), static_cast<size_t>(kPageWidth));
}

void PrintChartPages(LineOutput& out, const Dataset& d, ChartKind chart) {
  if (chart == ChartKind::People) {
    std::vector<const PersonRec*> people;
    for (int i : SelectedPeople(d)) people.push_back(&d.Person(i));
    PrintPages(out, d, people);
  } else {
    std::vector<const EventRec*> events;
    for (int i : SelectedEvents(d)) events.push_back(&d.Event(i));
    PrintPages(out, d, events);
  }
}

void PrintChart(AppContext& ctx, ChartKind chart) {
  ShowMessage(ctx, "Printing chart...", ctx.shell.messageSeconds);
  const ChartRange range = ChartRangeOf(ctx.dataset);
  ShowMessage(ctx, "Range " + InDecimal(range.low) + "-" + InDecimal(range.high), ctx.shell.messageSeconds);
  LineOutput out(ctx.printer);
  PrintChartPages(out, ctx.dataset, chart);
}

}  // namespace zr
