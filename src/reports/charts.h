// The printed bar charts of people and events: one line per selected record,
// every year one column, 70 years to a page. The pages repeat every record on
// the same line, so they can be laid side by side.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_context.h"
#include "dataset/dataset.h"
#include "reports/line_output.h"
#include "reports/string_sink.h"

namespace zr {

// Chart positions are years, computed in 32 bits from the 16-bit years of
// the dataset: near the top of the 16-bit range, maxYear + 9 and the end of
// the last page lie past 32767, and they must not wrap round.
using ChartYear = int32_t;

inline constexpr ChartYear kPageWidth = 70;     // years (columns) per page
inline constexpr ChartYear kShortRange = 240;   // up to this, every line spans the chart
inline constexpr ChartYear kWindowSpan = 210;   // otherwise, three pages from its own
inline constexpr ChartYear kEndAllowance = 6;   // visible until 6 years after its end

// low: minYear cut toward zero to a multiple of 10; high: maxYear + 9 cut
// the same way (1003 gives 1000, -1995 gives -1990; 1095 gives 1100).
struct ChartRange {
  ChartYear low;
  ChartYear high;
};
ChartRange ChartRangeOf(const Dataset& dataset);

// The years a record's full line covers: its first position stands for base,
// and its trailing blanks reach top.
struct LineSpan {
  ChartYear base;
  ChartYear top;
};
LineSpan RecordSpan(ChartRange range, int16_t startYear);

// Whether a record shows on the page that begins at `page`.
bool VisibleOn(int16_t startYear, int16_t endYear, ChartYear page);

// A record's full line, written to the sink (take it to read it).
void WritePersonLine(StringSink& sink, const PersonRec& person, LineSpan span);
void WriteEventLine(StringSink& sink, const EventRec& event, LineSpan span);

// "*", the page's first year, the scale and the year after the page.
std::string RulerLine(ChartYear page);
// The 70 characters of a full line that stand for the years page to
// page + 69 (fewer when the line ends sooner).
std::string PagePiece(const std::string& fullLine, ChartYear page, ChartYear base);

// The chart of the selected people or of the selected events.
enum class ChartKind : uint8_t { People, Events };

void PrintChartPages(LineOutput& out, const Dataset& dataset, ChartKind chart);
// Shows the progress and the range, then prints the pages on ctx.printer.
void PrintChart(AppContext& ctx, ChartKind chart);

}  // namespace zr
