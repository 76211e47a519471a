// The people chart and the events chart: one line per selected record, each
// with a label of its years, its bar and its name, on one year axis where
// column c stands for the year minYear + c - 1.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "timeline/color_schemes.h"
#include "toolkit/chart_screen.h"

namespace zr {

// Where a record is drawn: its chart line (0 when it is not drawn) and the
// chart column where its label begins.
struct ChartPlace {
  int16_t line = 0;
  int16_t column = 0;
};

// Both charts of one visit of the viewer, with the place of every record laid
// out; they are released with this object.
struct TimelineCharts {
  int16_t chartWidth;
  tk::ChartScreen people;
  tk::ChartScreen events;
  std::vector<ChartPlace> personPlaces;  // person n at n - 1
  std::vector<ChartPlace> eventPlaces;   // event n at n - 1

  // The place of person or event n; line 0 for a number the layout did not see.
  ChartPlace PersonPlace(int n) const { return PlaceIn(personPlaces, n); }
  ChartPlace EventPlace(int n) const { return PlaceIn(eventPlaces, n); }

 private:
  static ChartPlace PlaceIn(const std::vector<ChartPlace>& places, int n) {
    return n >= 1 && static_cast<size_t>(n) <= places.size() ? places[static_cast<size_t>(n - 1)] : ChartPlace{};
  }
};

// maxYear - minYear + 30, as a 32-bit number: a range whose width does not
// fit in 16 bits gives a chart that cannot be created.
int32_t ChartWidth(const Dataset& dataset);

// Why the charts could not be made, in the two lines the viewer shows.
struct LayoutFailure {
  std::string what;  // "Unable to create People window..."
  std::string why;   // what to do about it
};

struct ChartLayout {
  std::optional<TimelineCharts> charts;
  LayoutFailure failure;  // when there are no charts
};

// Builds both charts from the dataset in the given colour schemes, with the
// place of every record; when a chart cannot be created, says why.
ChartLayout LayOutCharts(const Dataset& dataset, ColorSchemes schemes);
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
