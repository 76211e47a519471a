/*
 * Makes a chart of a dataset as SVG, PNG or PDF bytes. SVG and PNG share one plan, a single
 * picture sized to its contents, which PNG renders in strips. PDF lays the chart out anew for the
 * paper and cuts it into pages, across by years and down by rows. One PangoTexts serves both the
 * measuring and the Cairo drawing, so texts take the room the layout gave them.
 */
#include "drawing/picture_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "drawing/picture_cairo.h"
#include "drawing/png_stream.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_export.h"
#include "pictures/picture_layout.h"
#include "pictures/picture_svg.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

using namespace picture;

// Height of the strips a PNG is drawn in: only one strip's pixels are held at a time, however tall
// the picture is.
constexpr int kStripPixels = 256;

std::string TitleOf(const PictureOptions& options) {
  std::string title = ValidUtf8(options.title);
  // The dash stands only between two parts; a date without a title is used alone.
  if (!options.date.empty()) title += (title.empty() ? "" : "  \u2014  ") + ValidUtf8(options.date);
  return title;
}

// The single picture: the whole chart under one header, the axis above and
// below the rows.
struct ImagePlan {
  PictureLayout layout;
  PlacedLegend legend;
  PictureView view;
};

ImagePlan PlanImage(const Dataset& dataset, const PictureOptions& options, const TextMeasure& measure) {
  ImagePlan plan;
  int16_t first = 0;
  int16_t last = 0;
  RecordYears(dataset, first, last);
  // Both end years count: 1900 to 1950 is 51 years.
  plan.layout = LayOutPicture(dataset, options, ImagePointsPerYear(last - first + 1), measure);
  PictureView& view = plan.view;
  view.title = TitleOf(options);
  const double chart = std::max(plan.layout.chartWidth, kMinChartWidth);
  // A title wider than the chart widens the picture, so it is not cut off.
  view.width = std::max(chart, measure.Width(view.title, kTitleFont)) + 2 * kMargin;
  // The width must be settled before this call, which breaks the legend to fit it, and the height
  // after it, since the header grows with the legend's lines.
  plan.legend.pieces = PlaceLegend(plan.layout.legend, view.width - 2 * kMargin, measure, plan.legend.lines);
  view.chartLeft = 0;
  view.chartRight = view.width - 2 * kMargin;
  view.firstRow = 0;
  view.endRow = plan.layout.rows.size();
  view.bottomAxis = true;
  view.height = HeaderHeight(plan.legend.lines) + plan.layout.rowsHeight + FooterHeight(true);
  return plan;
}

std::string SvgBytes(const ImagePlan& plan) {
  SvgCanvas canvas(plan.view.width, plan.view.height, plan.view.title);
  DrawView(plan.layout, plan.legend, plan.view, canvas);
  return canvas.Finish();
}

// Cairo's image rows (native 32-bit words, 0x00RRGGBB) as PNG rows.
void ToRgb(const unsigned char* row, int width, std::vector<uint8_t>& rgb) {
  // Shifting whole words gives red, green and blue in order on machines of either byte order. The
  // caller must have sized `rgb` to three bytes a pixel.
  const auto* words = reinterpret_cast<const uint32_t*>(row);
  uint8_t* out = rgb.data();
  for (int x = 0; x < width; ++x) {
    const uint32_t w = words[x];
    *out++ = static_cast<uint8_t>(w >> 16);
    *out++ = static_cast<uint8_t>(w >> 8);
    *out++ = static_cast<uint8_t>(w);
  }
}

std::optional<std::string> PngBytes(ImagePlan& plan, const PangoTexts& texts, int dpi, std::string& error) {
  const double scale = dpi / 72.0;
  const double widthPx = std::ceil(plan.view.width * scale);
  const double heightPx = std::ceil(plan.view.height * scale);
  // Compared as a double, before the conversion to int, which a huge width would overflow.
  if (widthPx > kWidestPng) {
    // The widest allowed picture turned back into a resolution, rounded down so that the suggested
    // value fits.
    const int fits = static_cast<int>(std::floor(kWidestPng * 72.0 / plan.view.width));
    error = "the picture would be " + std::to_string(static_cast<long long>(widthPx)) + " pixels wide at " +
            std::to_string(dpi) + " dpi, more than a PNG can be drawn with (" + std::to_string(kWidestPng) +
            "); use --dpi " + std::to_string(std::max(fits, 1)) + " or less, or an SVG or PDF";
    return std::nullopt;
  }
  const int width = static_cast<int>(widthPx);
  const int height = static_cast<int>(heightPx);
  PngStream png(static_cast<uint32_t>(width), static_cast<uint32_t>(height), dpi);
  std::vector<uint8_t> rgb(static_cast<size_t>(3 * width));
  for (int top = 0; top < height && png.ok(); top += kStripPixels) {
    // The last strip may be shorter: a height of 600 gives 256, 256 and 88 rows.
    const int rows = std::min(kStripPixels, height - top);
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows));
    CairoContext cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    // Set after the scale, so the shift is in points: at 144 dpi the scale is 2, and the strip
    // from pixel 256 moves the picture up by 128.
    cairo_translate(cr.get(), 0, -top / scale);
    // The visible band is the strip in points, widened by a lane at each edge so that what
    // straddles two strips is drawn in both.
    plan.view.visibleTop = top / scale - kLaneHeight;
    plan.view.visibleBottom = (top + rows) / scale + kLaneHeight;
    CairoCanvas canvas(cr.get(), texts);
    DrawView(plan.layout, plan.legend, plan.view, canvas);
    // Cairo may hold drawing back; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr.get()));
      return std::nullopt;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < rows; ++y) {
      ToRgb(data + static_cast<ptrdiff_t>(y) * stride, width, rgb);
      png.WriteRow(rgb.data());
    }
  }
  // A failed stream also ends the strip loop early, and is reported here.
  if (!png.Finish()) {
    error = "the PNG could not be made";
    return std::nullopt;
  }
  return std::move(png.Bytes());
}

// Rows of the chart in page-high chunks; a heading never stays alone at the
// foot of a page.
std::vector<std::pair<size_t, size_t>> RowChunks(const std::vector<ChartRow>& rows, double room) {
  std::vector<std::pair<size_t, size_t>> chunks;
  size_t start = 0;
  while (start < rows.size()) {
    // A chunk takes its first row even when that is taller than the room, or the loop would never
    // advance. With room 100, rows of 40, 40 and 30 give the chunks 0 to 2 and 2 to 3, the end not
    // included.
    size_t end = start;
    double used = 0;
    while (end < rows.size() && (end == start || used + rows[end].height <= room)) used += rows[end++].height;
    const bool heading = rows[end - 1].kind == RowKind::PeopleHeading || rows[end - 1].kind == RowKind::EventsHeading;
    // The heading moves to the next chunk with the rows it heads. It stays when it is the chunk's
    // only row, since an empty chunk would repeat for ever.
    if (heading && end < rows.size() && end - 1 > start) --end;
    chunks.emplace_back(start, end);
    start = end;
  }
  // A chart without rows still gets one page, for its header and axis.
  if (chunks.empty()) chunks.emplace_back(0, 0);
  return chunks;
}

std::optional<std::string> PdfBytes(const Dataset& dataset, const PictureOptions& options, const PangoTexts& measure,
                                    std::string& error) {
  const PaperSize paper = SizeOf(options.paper);
  const double pageWidth = paper.height;  // the paper turned sideways
  const double pageHeight = paper.width;
  const double window = pageWidth - 2 * kMargin;
  int16_t first = 0;
  int16_t last = 0;
  RecordYears(dataset, first, last);
  const double pointsPerYear = PagePointsPerYear(last - first + 1, window, WidestTail(dataset, measure));
  const PictureLayout layout = LayOutPicture(dataset, options, pointsPerYear, measure, window);
  PlacedLegend legend;
  legend.pieces = PlaceLegend(layout.legend, window, measure, legend.lines);
  const double room = pageHeight - HeaderHeight(legend.lines) - FooterHeight(false);
  const auto chunks = RowChunks(layout.rows, std::max(room, kLaneHeight));
  // The little room the chart keeps after its last record needs no page.
  const int columns = std::max(1, static_cast<int>(std::ceil((layout.chartWidth - kLaneGap) / window)));
  const size_t pages = static_cast<size_t>(columns) * chunks.size();

  const std::string title = TitleOf(options);
  return PdfDocument(
      pageWidth, pageHeight, &title,
      [&](cairo_t* cr) {
        // One canvas serves all pages, so that what it records for repeating is made once.
        CairoCanvas canvas(cr, measure);
        size_t page = 0;
        // Pages run down the rows first, then on to the next span of years.
        for (int column = 0; column < columns; ++column) {
          for (const auto& [firstRow, endRow] : chunks) {
            PictureView view;
            view.width = pageWidth;
            view.height = pageHeight;
            view.chartLeft = column * window;
            view.chartRight = view.chartLeft + window;
            view.firstRow = firstRow;
            view.endRow = endRow;
            view.title = title;
            ++page;
            if (pages > 1) {
              // With 10 points a year, first year 1900, origin 20 and a window of 700, the second
              // column spans 700 to 1400: (700 - 20) / 10 gives 1968, and (1400 - 20) / 10, less
              // one, gives 2037. The first column would start at 1898, so the label holds both
              // ends within the layout's years.
              const int from =
                  layout.firstYear + static_cast<int>(std::floor((view.chartLeft - layout.originX) / pointsPerYear));
              const int to = layout.firstYear +
                             static_cast<int>(std::ceil((view.chartRight - layout.originX) / pointsPerYear)) - 1;
              view.pageLabel = "page " + std::to_string(page) + " of " + std::to_string(pages) + ", years " +
                               AxisYear(std::max<int>(from, layout.firstYear)) + " to " +
                               AxisYear(std::min<int>(to, layout.lastYear));
            }
            DrawView(layout, legend, view, canvas);
            cairo_show_page(cr);
          }
        }
      },
      "drawing failed: ", error);
}

}  // namespace

std::optional<std::string> DrawPicture(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                       std::string& error) {
  const PangoTexts texts;
  // Decided before the single picture is planned, because a PDF scales its years to the page.
  if (format == PictureFormat::Pdf) return PdfBytes(dataset, options, texts, error);
  ImagePlan plan = PlanImage(dataset, options, texts);
  if (format == PictureFormat::Svg) return SvgBytes(plan);
  // Only a PNG has a resolution; one outside the limits is moved to the nearest limit, not
  // refused.
  return PngBytes(plan, texts, std::clamp(options.dpi, kLowestDpi, kHighestDpi), error);
}

}  // namespace zr
