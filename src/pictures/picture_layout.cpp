/*
 * Computes positions for the records, rows and legend of a timeline, without drawing anything. A
 * scale is chosen first from the span of years; LayOutPicture then turns each record into an item
 * with a bar, labels and a full extent, and packs the items into lanes by that extent. Rows are
 * stacked from the finished lanes, and the legend is gathered from the same category links that
 * coloured the bars. PlaceLegend wraps that legend to a width as a separate step. Text widths come
 * from the TextMeasure passed in, so drawing has to use the same font for the positions to hold.
 */
#include "pictures/picture_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dataset/category_lookup.h"
#include "text/cp437.h"

namespace zr {
namespace {

using namespace picture;

// A count below 0 or above kMaxRecords is cut to that range, so the loops from 1 to the count
// never ask for a record number beyond it.
int PeopleShown(const Dataset& d) { return std::clamp<int>(d.personCount, 0, kMaxRecords); }
int EventsShown(const Dataset& d) { return std::clamp<int>(d.eventCount, 0, kMaxRecords); }

// Must choose by the same scheme as PeopleLink, because the link is looked up in the table
// returned here. EventTable and EventLink are paired the same way, with both nation schemes
// sharing one table.
const CategoryTable& PeopleTable(const Dataset& d, PeopleColors colors) {
  return colors == PeopleColors::Vocation ? d.vocations : d.factions;
}
int PeopleLink(const PersonRec& p, PeopleColors colors) {
  return colors == PeopleColors::Vocation ? p.vocation : p.faction;
}
const CategoryTable& EventTable(const Dataset& d, EventColors colors) {
  return colors == EventColors::Group ? d.groups : d.nations;
}
int EventLink(const EventRec& e, EventColors colors) {
  switch (colors) {
    case EventColors::Nation1: return e.nation1;
    case EventColors::Nation2: return e.nation2;
    default: return e.group;
  }
}
const char* PeopleHeading(PeopleColors colors) {
  return colors == PeopleColors::Vocation ? "People by vocation:" : "People by faction:";
}
const char* EventHeading(EventColors colors) {
  switch (colors) {
    case EventColors::Nation1: return "Events by nation 1:";
    case EventColors::Nation2: return "Events by nation 2:";
    default: return "Events by group:";
  }
}

BarEnd EndOf(DateKind kind) {
  switch (ShownKind(kind)) {
    case kApproximate: return BarEnd::Lighter;
    case kReign: return BarEnd::Hatched;
    default: return BarEnd::Solid;
  }
}

// The wider of the two marks plus a point, so one reserved width serves either kind of end.
double MarkWidth(const TextMeasure& measure) {
  return std::max(measure.Width("?", kMarkFont), measure.Width("R", kMarkFont)) + 1;
}

// The entries of a table that records use, in number order; a link outside
// the table gets one entry of its own, in the colour such records are drawn.
LegendGroup LegendOf(const char* heading, const CategoryTable& table, const std::vector<int>& links) {
  // Indexed directly by link number, hence the extra element; slot 0 is never read.
  std::array<bool, kCategoryEntries + 1> used{};
  bool outside = false;
  for (int link : links) {
    if (CategoryTable::IsLink(link)) {
      used[static_cast<size_t>(link)] = true;
    } else {
      outside = true;
    }
  }
  LegendGroup group{heading, {}};
  for (int k = 1; k <= kCategoryEntries; ++k) {
    if (!used[static_cast<size_t>(k)]) continue;
    std::string name = Utf8Text(table[k].name);
    // Catches an empty name as well as one of blanks only, so the swatch still has a text beside
    // it: entry 5 then reads "(entry 5)".
    if (name.find_first_not_of(' ') == std::string::npos) name = "(entry " + std::to_string(k) + ")";
    group.entries.push_back({LinkedColor(table, k), std::move(name)});
  }
  if (outside) group.entries.push_back({LinkedColor(table, 0), "(none)"});
  return group;
}

// What people and events have in common, so that PlaceItem handles both. The name is only a view;
// PlaceItem converts it to a string of its own.
struct RecordFacts {
  bool person;
  int number;
  std::string_view name;
  int16_t startYear, endYear;
  DateKind startKind, endKind;
  uint8_t color;
};

// The page of a PDF that holds chart x, and the last page a bar reaching to
// `right` shows (a bar ending on a page's edge stops on that page).
int PageOf(double x, double pageWidth) { return static_cast<int>(std::floor(x / pageWidth)); }
// With pages 700 wide, a right edge of 1400 gives ceil(2) - 1 = page 1, where PageOf would say 2;
// 1401 gives page 2.
int LastPageOf(double right, double pageWidth) {
  return std::max(0, static_cast<int>(std::ceil(right / pageWidth)) - 1);
}

// Where the name goes: on the bar when it fits between the bar's marked ends,
// else beside it. On pages, a name beside that would cross the page's right
// edge goes to the left of the bar instead, and each page the bar runs into
// gets the name again at its left edge, after the mark that the bar goes on.
void PlaceLabels(PictureItem& item, double pageWidth, double markWidth, const TextMeasure& measure) {
  // Needs the bar's edges, end kinds and name width already set in the item. An unnamed record
  // gets no labels at all.
  if (item.name.empty()) return;
  const double zone = item.point ? 0 : EndZone(item);
  const double solidLeft = item.barLeft + (item.leftEnd != BarEnd::Solid ? zone : 0);
  const double solidRight = item.barRight - (item.rightEnd != BarEnd::Solid ? zone : 0);
  const double markLeft = item.leftEnd != BarEnd::Solid ? markWidth : 0;
  const double markRight = item.rightEnd != BarEnd::Solid ? markWidth : 0;
  const double after = item.barRight + markRight + kNameGap;
  // A point never takes its name on the diamond; a bar needs the name's width plus 4 points of
  // padding on both sides.
  auto fits = [&](double from, double to, double width) { return !item.point && width + 2 * kNamePad <= to - from; };
  auto centred = [&](double from, double to) {
    return NameLabel{(from + to - item.nameWidth) / 2, item.nameWidth, true, false};
  };
  const NameLabel beside{after, item.nameWidth, false, false};
  if (pageWidth <= 0) {
    item.labels.push_back(fits(solidLeft, solidRight, item.nameWidth) ? centred(solidLeft, solidRight) : beside);
    return;
  }
  const int first = PageOf(item.barLeft, pageWidth);
  const int last = std::max(first, LastPageOf(item.barRight, pageWidth));
  const double firstEnd = (first + 1) * pageWidth;
  // The first label sees only the part of the bar on its own page. With pages 700 wide, solid
  // ends, a bar from 600 to 1500 and a name 60 wide, it is centred in 600 to 700 and starts at
  // 620. Pages 1 and 2 then get labels at 704 and 1404 if the name with its mark fits there.
  const double shownRight = last == first ? solidRight : firstEnd;
  if (fits(solidLeft, shownRight, item.nameWidth)) {
    item.labels.push_back(centred(solidLeft, shownRight));
  } else {
    const NameLabel before{item.barLeft - markLeft - kNameGap - item.nameWidth, item.nameWidth, false, false};
    // A bar that runs on to another page has its right end there, so the place after it is no use
    // to the first page.
    const bool fitsAfter = last == first && after + item.nameWidth <= firstEnd;
    item.labels.push_back(fitsAfter || before.left < first * pageWidth ? beside : before);
  }
  if (last == first) return;
  // Measured together with the mark, since both are set as one text and the label's width has to
  // cover them.
  const double width = measure.Width(kContinuedMark + item.name, kNameFont);
  for (int page = first + 1; page <= last; ++page) {
    const double edge = page * pageWidth;
    const double to = page == last ? solidRight : edge + pageWidth;
    if (fits(edge, to, width)) {
      item.labels.push_back({edge + kNamePad, width, true, true});
    } else {
      item.labels.push_back({after, width, false, true});
    }
  }
}

// The steps depend on each other: the bar and its ends come first, PlaceLabels reads them, and the
// extent is widened last to take in marks and labels. PackLanes relies on that extent to keep
// names apart, not just bars.
PictureItem PlaceItem(const PictureLayout& layout, const RecordFacts& r, double markWidth, const TextMeasure& measure) {
  PictureItem item;
  item.person = r.person;
  item.number = r.number;
  item.name = Utf8Text(r.name);
  item.startYear = r.startYear;
  item.endYear = r.endYear;
  item.color = r.color;
  // An event that does not last beyond its first year is a point in time.
  item.point = !r.person && r.startYear >= r.endYear;
  // The diamond is centred in the middle of its year. With the axis starting at 1000 at x 12 and 3
  // points a year, 1066 starts at 210, so the centre is 211.5 and the box runs from 207 to 216.
  // Its ends stay solid, so it carries no marks.
  if (item.point) {
    const double centre = layout.X(r.startYear) + layout.pointsPerYear / 2;
    item.barLeft = centre - kBarHeight / 2;
    item.barRight = centre + kBarHeight / 2;
  } else {
    // A bar covers its years from the start of the first to the end of the
    // last; a person whose end lies before the start runs the other way.
    const bool forward = r.startYear <= r.endYear;
    // Years are widened to int, so high + 1 cannot overflow at 32767. A person from 1100 to 1090
    // gets a bar over 1090 to 1100, eleven years or 33 points at 3 a year, and the left end takes
    // the kind of the end date.
    const int low = forward ? r.startYear : r.endYear;
    const int high = forward ? r.endYear : r.startYear;
    item.leftEnd = EndOf(forward ? r.startKind : r.endKind);
    item.rightEnd = EndOf(forward ? r.endKind : r.startKind);
    item.barLeft = layout.X(low);
    item.barRight = std::max(layout.X(high + 1), item.barLeft + kMinBarWidth);
  }
  item.nameWidth = item.name.empty() ? 0 : measure.Width(item.name, kNameFont);
  PlaceLabels(item, layout.pageWidth, markWidth, measure);
  // An unnamed record has no labels, so the emptiness test must come before front().
  item.nameInside = !item.labels.empty() && item.labels.front().onBar;
  item.left = item.barLeft - (item.leftEnd != BarEnd::Solid ? markWidth : 0);
  item.right = item.barRight + (item.rightEnd != BarEnd::Solid ? markWidth : 0);
  for (const NameLabel& label : item.labels) {
    item.left = std::min(item.left, label.left);
    item.right = std::max(item.right, label.left + label.width);
  }
  return item;
}

// First fit from the left: each record, in order of its left edge, takes the
// first lane where it clears the one before it.
std::vector<std::vector<size_t>> PackLanes(std::vector<PictureItem>& items, size_t first, size_t last) {
  // Holds indexes into the whole items list, not into the section, so event lanes can be used with
  // the same list. The stable sort keeps records with equal left edges in record order.
  std::vector<size_t> order;
  for (size_t i = first; i < last; ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].left < items[b].left; });
  std::vector<std::vector<size_t>> lanes;
  std::vector<double> laneRight;
  for (size_t i : order) {
    // Because records arrive by left edge, comparing with the last one in each lane is enough. A
    // record starting at 100 needs a lane that ends at 95 or earlier; if none does, a new lane is
    // opened.
    size_t lane = 0;
    while (lane < lanes.size() && laneRight[lane] + kLaneGap > items[i].left) ++lane;
    if (lane == lanes.size()) {
      lanes.emplace_back();
      laneRight.push_back(0);
    }
    lanes[lane].push_back(i);
    laneRight[lane] = items[i].right;
    items[i].lane = static_cast<int>(lane);
  }
  return lanes;
}

// rowsHeight serves as the running position: each row starts at the height reached so far. A
// heading and two lanes in an empty layout get tops 0, 16 and 29 and leave 42, where the next
// section starts.
void AddRows(PictureLayout& layout, RowKind heading, RowKind lane, size_t lanes) {
  layout.rows.push_back({heading, 0, layout.rowsHeight, kHeadingHeight});
  layout.rowsHeight += kHeadingHeight;
  for (size_t k = 0; k < lanes; ++k) {
    layout.rows.push_back({lane, static_cast<int>(k), layout.rowsHeight, kLaneHeight});
    layout.rowsHeight += kLaneHeight;
  }
}

}  // namespace

// A third of the bar at most, so two marked ends leave a solid middle: a bar of 12 points has
// zones of 4, and from 36 points on they stay at 12.
double EndZone(const PictureItem& item) { return std::min((item.barRight - item.barLeft) / 3, kEndZone); }

// Headings and lane numbers out of range yield a shared empty list, so a caller can loop over any
// row. Otherwise the reference points into this layout and lasts only as long as its lanes are
// unchanged.
const std::vector<size_t>& PictureLayout::LaneItems(const ChartRow& row) const {
  static const std::vector<size_t> kNone;
  const auto& lanes = row.kind == RowKind::PeopleLane ? peopleLanes : eventLanes;
  if (row.kind != RowKind::PeopleLane && row.kind != RowKind::EventsLane) return kNone;
  return row.lane >= 0 && static_cast<size_t>(row.lane) < lanes.size() ? lanes[static_cast<size_t>(row.lane)] : kNone;
}

// The first record sets both years, whatever the caller passed in; without records they are left
// untouched. Start and end may be in either order.
bool RecordYears(const Dataset& d, int16_t& first, int16_t& last) {
  bool any = false;
  auto take = [&](int16_t a, int16_t b) {
    const int16_t low = std::min(a, b);
    const int16_t high = std::max(a, b);
    if (!any || low < first) first = low;
    if (!any || high > last) last = high;
    any = true;
  };
  for (int n = 1; n <= PeopleShown(d); ++n) take(d.Person(n).startYear, d.Person(n).endYear);
  for (int n = 1; n <= EventsShown(d); ++n) take(d.Event(n).startYear, d.Event(n).endYear);
  return any;
}

// A span of 100 years would take 300 points and is widened to 4.8 a year; 1000 years keep 3; 65536
// years are narrowed to about 0.22. A span below 1 counts as one year.
double ImagePointsPerYear(int span) {
  const double years = std::max(span, 1);
  if (years * kLegiblePointsPerYear < kMinChartWidth) return kMinChartWidth / years;
  if (years * kLegiblePointsPerYear > kImageMaxChartWidth) return kImageMaxChartWidth / years;
  return kLegiblePointsPerYear;
}

// With a page chart of 700 and a tail of 88 there is room for 600 points. 100 years then get 6
// points each, 300 years get 3 over several pages, and 10000 years get 22300 / 10000 = 2.23.
double PagePointsPerYear(int span, double pageChartWidth, double widestTail) {
  const double years = std::max(span, 1);
  const double room = pageChartWidth - kLeftRoom - widestTail;
  if (room / years >= kLegiblePointsPerYear) return room / years;
  const double widest = kMostPageColumns * pageChartWidth - kLeftRoom - widestTail;
  if (years * kLegiblePointsPerYear <= widest) return kLegiblePointsPerYear;
  // A very long tail could make widest small or negative; the page width as a lower bound keeps
  // the scale positive.
  return std::max(widest, pageChartWidth) / years;
}

// At 3 points a year, 5 years give 15 points and 10 give 30, so the step is 10. When no step
// reaches the spacing, the largest one tried, 50000, is used.
int TickStep(double pointsPerYear) {
  static constexpr std::array<int, 3> kMantissas = {1, 2, 5};
  for (int scale = 1; scale <= 10000; scale *= 10) {
    for (int m : kMantissas) {
      if (m * scale * pointsPerYear >= kMinTickSpacing) return m * scale;
    }
  }
  return 50000;
}

// Counts each record as if its end were marked and its name stood beside the bar. That needs no
// scale, so the result can feed PagePointsPerYear before any layout exists.
double WidestTail(const Dataset& d, const TextMeasure& measure) {
  const double mark = MarkWidth(measure);
  double widest = mark;
  auto take = [&](std::string_view name) {
    widest = std::max(widest, mark + kNameGap + measure.Width(Utf8Text(name), kNameFont));
  };
  for (int n = 1; n <= PeopleShown(d); ++n) take(d.Person(n).name);
  for (int n = 1; n <= EventsShown(d); ++n) take(d.Event(n).name);
  return widest;
}

PictureLayout LayOutPicture(const Dataset& d, const PictureOptions& options, double pointsPerYear,
                            const TextMeasure& measure, double pageWidth) {
  PictureLayout layout;
  layout.pointsPerYear = pointsPerYear;
  layout.pageWidth = pageWidth;
  // First year, scale and origin must be in place before the first PlaceItem, because X() computes
  // from them. Without records both years keep their default of 0.
  RecordYears(d, layout.firstYear, layout.lastYear);
  const double markWidth = MarkWidth(measure);
  layout.originX = kLeftRoom;
  layout.tickStep = TickStep(pointsPerYear);

  std::vector<int> peopleLinks;
  for (int n = 1; n <= PeopleShown(d); ++n) {
    const PersonRec& p = d.Person(n);
    const int link = PeopleLink(p, options.peopleColors);
    peopleLinks.push_back(link);
    const RecordFacts facts{true,      n,           p.name,    p.startYear,
                            p.endYear, p.startKind, p.endKind, LinkedColor(PeopleTable(d, options.peopleColors), link)};
    layout.items.push_back(PlaceItem(layout, facts, markWidth, measure));
  }
  const size_t peopleEnd = layout.items.size();
  std::vector<int> eventLinks;
  for (int n = 1; n <= EventsShown(d); ++n) {
    const EventRec& e = d.Event(n);
    const int link = EventLink(e, options.eventColors);
    eventLinks.push_back(link);
    const RecordFacts facts{false,     n,           e.name,    e.startYear,
                            e.endYear, e.startKind, e.endKind, LinkedColor(EventTable(d, options.eventColors), link)};
    layout.items.push_back(PlaceItem(layout, facts, markWidth, measure));
  }
  // People and events are packed apart, so lane numbers start from 0 in each section and the two
  // never share a row.
  layout.peopleLanes = PackLanes(layout.items, 0, peopleEnd);
  layout.eventLanes = PackLanes(layout.items, peopleEnd, layout.items.size());

  // Starts from the end of the last year and grows where a mark or name sticks out further.
  layout.chartWidth = layout.X(layout.lastYear + 1);
  for (const PictureItem& item : layout.items) layout.chartWidth = std::max(layout.chartWidth, item.right);
  layout.chartWidth += kLaneGap;

  if (peopleEnd > 0) AddRows(layout, RowKind::PeopleHeading, RowKind::PeopleLane, layout.peopleLanes.size());
  if (layout.items.size() > peopleEnd)
    AddRows(layout, RowKind::EventsHeading, RowKind::EventsLane, layout.eventLanes.size());

  if (peopleEnd > 0)
    layout.legend.push_back(
        LegendOf(PeopleHeading(options.peopleColors), PeopleTable(d, options.peopleColors), peopleLinks));
  if (!eventLinks.empty())
    layout.legend.push_back(
        LegendOf(EventHeading(options.eventColors), EventTable(d, options.eventColors), eventLinks));
  return layout;
}

std::vector<LegendPiece> PlaceLegend(const std::vector<LegendGroup>& legend, double width, const TextMeasure& measure,
                                     int& lines) {
  std::vector<LegendPiece> pieces;
  int line = -1;
  double x = 0;
  for (const LegendGroup& group : legend) {
    ++line;
    x = 0;
    pieces.push_back({x, line, false, 0, group.heading, kHeadingFont});
    x += measure.Width(group.heading, kHeadingFont) + 8;
    for (const LegendEntry& entry : group.entries) {
      const double need = kLegendSwatch + 3 + measure.Width(entry.name, kLegendFont);
      // Swatch and name wrap as a pair: at x 150 with a need of 60 and a width of 200, both move
      // to the next line. An entry wider than the whole width stays at x 0, where wrapping again
      // would only leave a blank line.
      if (x > 0 && x + need > width) {
        ++line;
        x = 0;
      }
      pieces.push_back({x, line, true, entry.color, {}, kLegendFont});
      pieces.push_back({x + kLegendSwatch + 3, line, false, 0, entry.name, kLegendFont});
      x += need + 10;
    }
  }
  lines = line + 1;
  return pieces;
}

std::string AxisYear(int year) { return std::to_string(year); }

std::string Utf8Text(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  // The cast matters where char is signed: bytes from 128 up would otherwise be negative.
  for (char c : cp437) text += zr::Cp437ToUtf8(static_cast<uint8_t>(c));
  return text;
}

}  // namespace zr
