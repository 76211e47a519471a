// Where everything of a timeline picture goes, in points (1/72 inch), before
// anything is drawn: one bar per record on a year axis, packed into lanes so
// that no two bars or names overlap, the legend of the category colours and
// the rows from top to bottom. The same layout serves the SVG, the PNG and
// each page of the PDF.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dataset.h"
#include "pictures/picture_options.h"

namespace zr {

struct FontSpec {
  double size = 8;
  bool bold = false;
};

// Measures text as the picture's font sets it.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(std::string_view utf8, FontSpec font) const = 0;
};

namespace picture {
inline constexpr double kMargin = 24;
inline constexpr FontSpec kTitleFont{13, true};
inline constexpr FontSpec kLegendFont{8, false};
inline constexpr FontSpec kHeadingFont{9, true};
inline constexpr FontSpec kNameFont{8, false};
inline constexpr FontSpec kMarkFont{8, true};
inline constexpr FontSpec kAxisFont{7.5, false};
inline constexpr double kTitleHeight = 22;
inline constexpr double kLegendLineHeight = 12;
inline constexpr double kLegendSwatch = 10;
inline constexpr double kAxisHeight = 20;
inline constexpr double kHeadingHeight = 16;
inline constexpr double kLaneHeight = 13;
inline constexpr double kBarHeight = 9;
inline constexpr double kNameGap = 3;  // between a bar's end and a name beside it
inline constexpr double kNamePad = 4;  // between a name on its bar and the bar's ends
inline constexpr double kLaneGap = 5;  // between two records sharing a lane
inline constexpr double kMinBarWidth = 2;
inline constexpr double kEndZone = 12;   // longest lighter or hatched bar end
inline constexpr double kLeftRoom = 12;  // left of the axis start, for a mark there
inline constexpr double kMinChartWidth = 480;
inline constexpr double kImageMaxChartWidth = 14400;  // 200 inches
inline constexpr double kLegiblePointsPerYear = 3;
inline constexpr int kMostPageColumns = 32;
inline constexpr double kMinTickSpacing = 28;
}  // namespace picture

// Before the name of a bar that comes from the page before: it continues.
inline constexpr const char* kContinuedMark = "\u25C2 ";

// How one end of a bar is shown: solid for an exact year, lighter for an
// approximate one, hatched for a year of a reign.
enum class BarEnd { Solid, Lighter, Hatched };

// A record's name as written: on its bar or beside it. On pages, each lies
// whole on one page, and a bar that runs over several pages has one on each.
struct NameLabel {
  double left = 0;  // chart x where the text starts
  double width = 0;
  bool onBar = false;      // on the bar's fill, else on the page
  bool continued = false;  // kContinuedMark before the name: at a page's left edge
};

struct PictureItem {
  bool person = true;  // else an event
  int number = 0;      // record number, from 1
  std::string name;    // UTF-8
  int16_t startYear = 0;
  int16_t endYear = 0;
  uint8_t color = 7;   // PC colour 0-15
  bool point = false;  // an event of one year: a diamond instead of a bar
  BarEnd leftEnd = BarEnd::Solid;
  BarEnd rightEnd = BarEnd::Solid;
  double barLeft = 0;  // chart x of the bar (or the diamond's box)
  double barRight = 0;
  double left = 0;  // the whole extent: marks and a name beside included
  double right = 0;
  double nameWidth = 0;
  bool nameInside = false;  // the first label is on the bar
  std::vector<NameLabel> labels;
  int lane = 0;  // within its section, from 0
};

struct LegendEntry {
  uint8_t color = 7;
  std::string name;  // UTF-8
};

struct LegendGroup {
  std::string heading;  // "People by faction:"
  std::vector<LegendEntry> entries;
};

// One placed piece of the legend, relative to the legend's top left.
struct LegendPiece {
  double x = 0;
  int line = 0;
  bool swatch = false;  // else text
  uint8_t color = 7;
  std::string text;
  FontSpec font;
};

enum class RowKind { PeopleHeading, PeopleLane, EventsHeading, EventsLane };

struct ChartRow {
  RowKind kind = RowKind::PeopleLane;
  int lane = 0;
  double top = 0;  // from the top of the rows
  double height = 0;
};

struct PictureLayout {
  int16_t firstYear = 0;  // the axis runs from the start of firstYear
  int16_t lastYear = 0;   // to the end of lastYear
  double pointsPerYear = 1;
  double originX = 0;     // chart x of the start of firstYear
  double chartWidth = 0;  // chart x of the rightmost thing drawn, plus a little
  double pageWidth = 0;   // chart width of one page of a PDF; 0: one picture
  int tickStep = 10;
  std::vector<PictureItem> items;                // people first, then events
  std::vector<std::vector<size_t>> peopleLanes;  // items of each lane, left to right
  std::vector<std::vector<size_t>> eventLanes;
  std::vector<ChartRow> rows;
  double rowsHeight = 0;
  std::vector<LegendGroup> legend;

  // Chart x of the start of a year; years outside 16 bits are fine.
  double X(int year) const { return originX + (year - firstYear) * pointsPerYear; }
  const std::vector<size_t>& LaneItems(const ChartRow& row) const;
};

// How much of each marked end of a bar is lighter or hatched.
double EndZone(const PictureItem& item);

// Years of the axis: the earliest and latest year of any record. False for a
// dataset without records.
bool RecordYears(const Dataset& dataset, int16_t& first, int16_t& last);

// The scale of the single picture (SVG, PNG): legible 3 points a year, widened
// to fill the narrowest chart for a short span, narrowed so that the whole
// 16-bit range still fits 200 inches.
double ImagePointsPerYear(int span);
// The scale of the PDF: the whole span on one page width when that is
// legible, else 3 points a year over as many pages as that takes, narrowed
// only so that no more than 64 pages are side by side. `widestTail` is the
// most any record's marks and name stick out past its last year.
double PagePointsPerYear(int span, double pageChartWidth, double widestTail);
// 1, 2, 5, 10, 20, 50, 100 ... years: the smallest step whose ticks lie at
// least kMinTickSpacing apart.
int TickStep(double pointsPerYear);

// The most any record sticks out past its bar's right end at the name font.
double WidestTail(const Dataset& dataset, const TextMeasure& measure);

// `pageWidth` cuts the chart into pages of that width from chart x 0 (the
// PDF); each page names every record it shows and no name crosses its edges.
// 0 lays out one picture.
PictureLayout LayOutPicture(const Dataset& dataset, const PictureOptions& options, double pointsPerYear,
                            const TextMeasure& measure, double pageWidth = 0);

// The legend pieces wrapped to a width; `lines` gets the number of lines.
std::vector<LegendPiece> PlaceLegend(const std::vector<LegendGroup>& legend, double width, const TextMeasure& measure,
                                     int& lines);

// The text of a year on the axis, as the program writes years: -480, 1066.
std::string AxisYear(int year);

// A record's name, or an entry's, in UTF-8.
std::string Utf8Text(std::string_view cp437);

}  // namespace zr
