/*
 * Draws one view of a laid-out timeline, such as a page, on any Canvas. DrawView paints the page,
 * the title and legend, then the grid, the axes and the rows, so that later pieces lie over
 * earlier ones. A Frame shared by the chart's helpers turns the layout's x into the view's and
 * holds where the rows begin and end. DrawRows places the rows and gives each item that reaches
 * into the view to DrawItem, which draws the bar or diamond, then its marks and names.
 */
#include "pictures/picture_draw.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {

using namespace picture;

constexpr double kTickLength = 4;
constexpr double kLegendGap = 6;

// Maps chart x into the view.
struct Frame {
  const PictureLayout& layout;
  const PictureView& view;
  double rowsTop = 0;
  double rowsBottom = 0;

  // With chartLeft at 300, a chart x of 350 lands 50 points right of the margin. An x left of the
  // view gives a place left of the margin, which DrawItem relies on clipping to hide.
  double Sx(double chartX) const { return kMargin + chartX - view.chartLeft; }
  double ViewRight() const { return kMargin + view.chartRight - view.chartLeft; }
  bool Shows(double left, double right) const { return right >= view.chartLeft && left <= view.chartRight; }
  // Whether the view holds the whole of a text, the start of a bar, its end.
  bool Holds(double left, double right) const {
    // The slack keeps a text that ends exactly at the view's edge from being lost to rounding.
    return left >= view.chartLeft - kSlack && right <= view.chartRight + kSlack;
  }
  // Where one page ends at the chart x at which the next begins, a start on that edge belongs to
  // the right page and an end on it to the left one, so a mark is not drawn twice.
  bool HoldsStart(double x) const { return x >= view.chartLeft && x < view.chartRight; }
  bool HoldsEnd(double x) const { return x > view.chartLeft && x <= view.chartRight; }
  static constexpr double kSlack = 0.01;  // of rounding
};

void DrawTitle(const PictureView& view, Canvas& canvas) {
  canvas.Text(kMargin, kMargin + kTitleFont.size, view.title, kTitleFont, kInk, Anchor::Start);
}

void DrawPageLabel(const PictureView& view, Canvas& canvas) {
  if (view.pageLabel.empty()) return;
  canvas.Text(view.width - kMargin, kMargin + kTitleFont.size, view.pageLabel, kLegendFont, kAxisInk, Anchor::End);
}

void DrawLegend(const PlacedLegend& legend, double top, Canvas& canvas) {
  for (const LegendPiece& piece : legend.pieces) {
    const double lineTop = top + piece.line * kLegendLineHeight;
    if (piece.swatch) {
      canvas.Bar(kMargin + piece.x, lineTop + 1, kLegendSwatch, 8, PcLook(piece.color));
    } else {
      canvas.Text(kMargin + piece.x, lineTop + 8.5, piece.text, piece.font, kInk, Anchor::Start);
    }
  }
}

// The years the ticks stand on that lie in the view.
template <typename Each>
void ForEachTick(const Frame& f, Each each) {
  const int step = f.layout.tickStep;
  // The first multiple of the step that is not before firstYear. With a step of 50, 1160 gives
  // 1200 and -384 gives -350. The division must be in double: whole numbers would turn 1160 / 50
  // into 23 and start at 1150. The step must be above zero, as it also drives the loop.
  const int first = static_cast<int>(std::ceil(static_cast<double>(f.layout.firstYear) / step)) * step;
  // Runs to lastYear + 1 because the axis ends there, at the close of the last year.
  for (int year = first; year <= f.layout.lastYear + 1; year += step) {
    const double x = f.layout.X(year);
    if (x < f.view.chartLeft || x > f.view.chartRight) continue;
    each(year, f.Sx(x));
  }
}

void DrawAxis(const Frame& f, double lineY, bool labelsAbove, Canvas& canvas) {
  // The line is cut to the view by its end points, not by a clip, so that year labels at the edges
  // stay whole.
  canvas.Line(f.Sx(std::max(f.layout.X(f.layout.firstYear), f.view.chartLeft)), lineY,
              f.Sx(std::min(f.layout.X(f.layout.lastYear + 1), f.view.chartRight)), lineY, kAxisInk, 0.75);
  ForEachTick(f, [&](int year, double x) {
    const double tickEnd = labelsAbove ? lineY - kTickLength : lineY + kTickLength;
    canvas.Line(x, lineY, x, tickEnd, kAxisInk, 0.75);
    const double baseline = labelsAbove ? tickEnd - 3 : tickEnd + 3 + kAxisFont.size;
    canvas.Text(x, baseline, AxisYear(year), kAxisFont, kAxisInk, Anchor::Middle);
  });
}

void DrawGrid(const Frame& f, Canvas& canvas) {
  ForEachTick(f, [&](int, double x) { canvas.Line(x, f.rowsTop, x, f.rowsBottom, kGridInk, 0.5); });
}

std::string Tooltip(const PictureItem& item) {
  std::string text = item.name + " (" + AxisYear(item.startYear);
  // A point within one year shows that year alone; a bar always shows both its years, even when
  // they are equal.
  if (!(item.point && item.startYear == item.endYear)) text += " to " + AxisYear(item.endYear);
  return text + ")";
}

// Asked only for ends that are not Solid; whatever is not Hatched gets the question mark.
const char* MarkOf(BarEnd end) { return end == BarEnd::Hatched ? "R" : "?"; }

void DrawItem(const Frame& f, const PictureItem& item, double rowTop, Canvas& canvas) {
  const BarLook& look = PcLook(item.color);
  const Rgb fill = look.fill;
  const double centre = rowTop + kLaneHeight / 2;
  const double barTop = centre - kBarHeight / 2;
  const double baseline = centre + 2.9;
  const double x = f.Sx(item.barLeft);
  const double w = item.barRight - item.barLeft;
  canvas.BeginRecord(item, Tooltip(item));
  // A bar that runs on to another page is cut at this page's edge; its
  // texts never are (they are placed whole on one page).
  const bool cut = item.barLeft < f.view.chartLeft || item.barRight > f.view.chartRight;
  // The bar keeps its true position and width and is clipped, rather than shortened, so its ends
  // are not drawn at the page's edge. The clip is taller than the bar by the outline's width on
  // both sides, to leave the outline whole.
  if (cut) {
    canvas.Clip(kMargin, barTop - look.outlineWidth, f.view.chartRight - f.view.chartLeft,
                kBarHeight + 2 * look.outlineWidth);
  }
  if (item.point) {
    canvas.Diamond(x + w / 2, centre, kBarHeight / 2, look);
  } else {
    canvas.Bar(x, barTop, w, kBarHeight, look);
    // The ends are laid inside the outline, which stays whole around them.
    const double inset = look.outlineWidth / 2;
    // Taking the inset off the zone keeps the overlay's inner edge at EndZone from the bar's end:
    // with a zone of 10 and an inset of 0.25, the overlay runs from 0.25 to 10.
    const double zone = EndZone(item) - inset;
    const double innerHeight = kBarHeight - 2 * inset;
    if (item.leftEnd != BarEnd::Solid) {
      canvas.BarEndOverlay(x + inset, barTop + inset, zone, innerHeight, item.leftEnd, Side::Left, fill);
    }
    if (item.rightEnd != BarEnd::Solid) {
      canvas.BarEndOverlay(x + w - inset - zone, barTop + inset, zone, innerHeight, item.rightEnd, Side::Right, fill);
    }
  }
  // Must come before the marks and names, which lie partly outside the bar and would be cut off.
  if (cut) canvas.Unclip();
  // A mark shows on the page of the end it marks.
  if (!item.point && item.leftEnd != BarEnd::Solid && f.HoldsStart(item.barLeft)) {
    canvas.Text(x - 1, baseline, MarkOf(item.leftEnd), kMarkFont, kInk, Anchor::End);
  }
  if (!item.point && item.rightEnd != BarEnd::Solid && f.HoldsEnd(item.barRight)) {
    canvas.Text(x + w + 1, baseline, MarkOf(item.rightEnd), kMarkFont, kInk, Anchor::Start);
  }
  for (const NameLabel& label : item.labels) {
    const double right = label.left + label.width;
    // A label that does not fit whole in this view is skipped here, not cut.
    if (!f.Holds(label.left, right)) continue;
    const std::string text = label.continued ? kContinuedMark + item.name : item.name;
    const Rgb color = label.onBar ? look.text : kInk;
    // Anchored where it stays put in another font (an SVG shown without
    // DejaVu Sans): centred on its bar, ending before the bar, else starting.
    if (label.onBar && !label.continued) {
      canvas.Text(f.Sx((label.left + right) / 2), baseline, text, kNameFont, color, Anchor::Middle);
    } else if (!label.onBar && right <= item.barLeft) {
      canvas.Text(f.Sx(right), baseline, text, kNameFont, color, Anchor::End);
    } else {
      // Left for names after the bar and for continued ones, whose left edge is what has to stay
      // put.
      canvas.Text(f.Sx(label.left), baseline, text, kNameFont, color, Anchor::Start);
    }
  }
  canvas.EndRecord();
}

void DrawRows(const Frame& f, Canvas& canvas) {
  const auto& rows = f.layout.rows;
  if (f.view.firstRow >= f.view.endRow) return;
  // Moves the layout's rows so that the view's first one starts at rowsTop: with that row at 500
  // and rowsTop at 90, the shift is -410.
  const double shift = f.rowsTop - rows[f.view.firstRow].top;
  for (size_t r = f.view.firstRow; r < f.view.endRow && r < rows.size(); ++r) {
    const ChartRow& row = rows[r];
    const double top = row.top + shift;
    // Rows wholly above or below the visible part are passed over; this changes nothing in where
    // the others stand.
    if (top + row.height < f.view.visibleTop || top > f.view.visibleBottom) continue;
    if (row.kind == RowKind::PeopleHeading || row.kind == RowKind::EventsHeading) {
      const char* heading = row.kind == RowKind::PeopleHeading ? "People" : "Events";
      canvas.Text(kMargin, top + 11, heading, kHeadingFont, kInk, Anchor::Start);
      canvas.Line(kMargin, top + kHeadingHeight - 1, f.ViewRight(), top + kHeadingHeight - 1, kAxisInk, 0.5);
      continue;
    }
    for (size_t i : f.layout.LaneItems(row)) {
      const PictureItem& item = f.layout.items[i];
      // Tests the item's own left and right, not its bar's edges, so an item can be drawn here
      // whose bar lies outside the view.
      if (f.Shows(item.left, item.right)) DrawItem(f, item, top, canvas);
    }
  }
}

double RowsHeight(const PictureLayout& layout, const PictureView& view) {
  if (view.firstRow >= view.endRow || view.firstRow >= layout.rows.size()) return 0;
  // An endRow past the last row counts as the last row.
  const ChartRow& last = layout.rows[std::min(view.endRow, layout.rows.size()) - 1];
  return last.top + last.height - layout.rows[view.firstRow].top;
}

}  // namespace

double HeaderHeight(int legendLines) {
  // Must add up to what DrawView stacks above the rows, since rowsTop comes from it.
  return kMargin + kTitleHeight + legendLines * kLegendLineHeight + kLegendGap + kAxisHeight;
}

double FooterHeight(bool bottomAxis) { return (bottomAxis ? kAxisHeight : 0) + kMargin; }

void DrawView(const PictureLayout& layout, const PlacedLegend& legend, const PictureView& view, Canvas& canvas) {
  canvas.Rect(0, 0, view.width, view.height, kPage);
  // The axis band is left out of the repeated piece because its ticks differ from view to view;
  // the page label is drawn separately for the same reason.
  canvas.Repeated(view.width, HeaderHeight(legend.lines) - kAxisHeight, [&](Canvas& header) {
    DrawTitle(view, header);
    DrawLegend(legend, kMargin + kTitleHeight, header);
  });
  DrawPageLabel(view, canvas);
  Frame f{layout, view};
  f.rowsTop = HeaderHeight(legend.lines);
  f.rowsBottom = f.rowsTop + RowsHeight(layout, view);
  // Nothing is clipped but a bar that runs on past the view: the ticks and
  // their years are those of the view, and every text is placed whole.
  DrawGrid(f, canvas);
  auto visible = [&](double top, double bottom) { return bottom >= view.visibleTop && top <= view.visibleBottom; };
  // The top axis stands on rowsTop with its labels in the band above; the bottom one mirrors it
  // under rowsBottom.
  if (visible(f.rowsTop - kAxisHeight, f.rowsTop)) DrawAxis(f, f.rowsTop, true, canvas);
  if (view.bottomAxis && visible(f.rowsBottom, f.rowsBottom + kAxisHeight)) DrawAxis(f, f.rowsBottom, false, canvas);
  DrawRows(f, canvas);
}

}  // namespace zr
