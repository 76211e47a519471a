// The people chart and the events chart: one line per selected record, each
// with a label of its years, its bar and its name, on one year axis where
// column c stands for the year minYear + c - 1.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "toolkit/chart_screen.h"

namespace zr {

// Both charts of one visit of the viewer; they are released with this object.
struct TimelineCharts {
  int16_t chartWidth;
  tk::ChartScreen people;
  tk::ChartScreen events;
};

// maxYear - minYear + 30, as a 32-bit number: a range whose width does not
// fit in 16 bits gives a chart that cannot be created.
int32_t ChartWidth(const Dataset& dataset);

// Builds both charts from the dataset and sets every record's row and column.
// When a chart cannot be created it shows the two messages that say why and
// gives nothing.
std::optional<TimelineCharts> LayOutCharts(AppContext& ctx);
void ReleaseCharts(std::optional<TimelineCharts>& charts);

// The year in decimal, padded on the right with blanks to four characters.
std::string YearText(int year);
// The labels as code-page-437 bytes; each begins four columns left of its
// start year.
std::string PersonLabel(const PersonRec& person);
std::string EventLabel(const EventRec& event);
// The chart column where a label of a record starting in `startYear` begins.
int LabelColumn(const Dataset& dataset, int16_t startYear);

}  // namespace zr
