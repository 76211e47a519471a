#include "timeline/chart_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "dataset/category_lookup.h"
#include "timeline/color_schemes.h"
#include "text/cp437.h"

namespace zr {

namespace {

constexpr char kFill = static_cast<char>(zr::glyph::kLightHorizontal);  // ─
constexpr tk::Cell kChartBlank{' ', 0x07};

char StartMark(DateKind kind) {
  switch (ShownKind(kind)) {
    case kApproximate: return '?';
    case kReign: return 'R';
    default: return static_cast<char>(zr::glyph::kLightVerticalRight);  // ├
  }
}

char EndMark(DateKind kind) {
  switch (ShownKind(kind)) {
    case kApproximate: return '?';
    case kReign: return 'R';
    default: return static_cast<char>(zr::glyph::kLightVerticalLeft);  // ┤
  }
}

// "1900 ├", the fill, "┤ 1910": the parts of a bar around its middle.
std::string BarStart(int16_t year, DateKind kind) { return YearText(year) + ' ' + StartMark(kind); }
std::string BarEnd(int16_t year, DateKind kind) { return std::string(1, EndMark(kind)) + ' ' + YearText(year); }

// A record of a single year: its year, the point mark and its name.
std::string PointLabel(int16_t year, std::string_view name) { return YearText(year) + " * " + std::string(name); }

// Records beyond the table's capacity cannot exist; a count out of range is
// treated as the capacity so that no table is read beyond its end.
int BoundedCount(int16_t count) { return std::clamp<int>(count, 0, kMaxRecords); }

// Draws the selected records of one table on lines 1, 2, 3 ... and returns
// the place of every record (line 0 for one not drawn).
template <typename Record, typename LabelOf>
std::vector<ChartPlace> DrawRecords(const Dataset& dataset, ColorSchemes schemes, tk::ChartScreen& chart,
                                    TableKind kind, const RecordTable<Record>& records, int count,
                                    LabelOf labelOf) {
  chart.Fill(kChartBlank);
  std::vector<ChartPlace> places(static_cast<size_t>(count));
  int16_t line = 1;
  for (int n = 1; n <= count; ++n) {
    const Record& r = records[static_cast<size_t>(n - 1)];
    if (!r.selected) continue;
    const int column = LabelColumn(dataset, r.startYear);
    places[static_cast<size_t>(n - 1)] = ChartPlace{line, static_cast<int16_t>(column)};
    chart.Write(line, column, labelOf(r), RecordColor(dataset, schemes, kind, n));
    ++line;
  }
  return places;
}

std::string RangeText(const Dataset& d) { return std::to_string(d.minYear) + "-" + std::to_string(d.maxYear); }

LayoutFailure PeopleFailure(const Dataset& d) {
  return {"Unable to create People window...",
          d.personCount > 0 ? "Reduce # of people, or span of years (" + RangeText(d)
                            : std::string("Need to define at least one person ")};
}

LayoutFailure EventsFailure(const Dataset& d) {
  return {"Unable to create Events window...",
          d.eventCount > 0 ? "Reduce # of events or span of years (" + RangeText(d)
                           : std::string("Need to define at least one event ")};
}

}  // namespace

int32_t ChartWidth(const Dataset& dataset) {
  return static_cast<int32_t>(dataset.maxYear) - static_cast<int32_t>(dataset.minYear) + 30;
}

std::string YearText(int year) {
  std::string text = std::to_string(year);
  if (text.size() < 4) text.resize(4, ' ');
  return text;
}

std::string PersonLabel(const PersonRec& person) {
  const int d = std::abs(static_cast<int>(person.endYear) - static_cast<int>(person.startYear));
  // A person of a single year has no room for a bar: it is shown as a point.
  if (d == 0) return PointLabel(person.startYear, person.name);
  const int fill = d - 1;
  const int nameLength = static_cast<int>(person.name.size());
  std::string middle(static_cast<size_t>(fill), kFill);
  const bool nameInside = nameLength <= d - 3;
  if (nameInside) middle.replace(static_cast<size_t>((fill - nameLength) / 2), person.name.size(), person.name);
  std::string label = BarStart(person.startYear, person.startKind) + middle + BarEnd(person.endYear, person.endKind);
  if (!nameInside) label += ' ' + person.name;
  return label;
}

std::string EventLabel(const EventRec& event) {
  if (event.startYear >= event.endYear) return PointLabel(event.startYear, event.name);
  const int fill = static_cast<int>(event.endYear) - static_cast<int>(event.startYear) - 1;
  return BarStart(event.startYear, event.startKind) + std::string(static_cast<size_t>(fill), kFill) +
         BarEnd(event.endYear, event.endKind) + ' ' + event.name;
}

int LabelColumn(const Dataset& dataset, int16_t startYear) {
  return static_cast<int>(startYear) - static_cast<int>(dataset.minYear) - 4;
}

ChartLayout LayOutCharts(const Dataset& d, ColorSchemes schemes) {
  const int32_t width = ChartWidth(d);
  const int people = BoundedCount(d.personCount);
  const int events = BoundedCount(d.eventCount);

  std::optional<tk::ChartScreen> peopleChart = tk::ChartScreen::Create(people, width);
  if (!peopleChart) return ChartLayout{std::nullopt, PeopleFailure(d)};
  std::optional<tk::ChartScreen> eventsChart = tk::ChartScreen::Create(events, width);
  if (!eventsChart) return ChartLayout{std::nullopt, EventsFailure(d)};
  // A chart that could be created is at most 32753 columns wide, so the width
  // fits in 16 bits from here on.
  std::vector<ChartPlace> personPlaces =
      DrawRecords(d, schemes, *peopleChart, table::People, d.people, people, PersonLabel);
  std::vector<ChartPlace> eventPlaces =
      DrawRecords(d, schemes, *eventsChart, table::Events, d.events, events, EventLabel);
  return ChartLayout{TimelineCharts{static_cast<int16_t>(width), std::move(*peopleChart), std::move(*eventsChart),
                                    std::move(personPlaces), std::move(eventPlaces)},
                     {}};
}

void ReleaseCharts(std::optional<TimelineCharts>& charts) { charts.reset(); }

}  // namespace zr
