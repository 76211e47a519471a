#include "export/printed_pages_pdf.h"

#include <cairo-pdf.h>

#include <algorithm>

#include "export/cairo_handles.h"

namespace zr {
namespace {

// DejaVu Sans Mono's advance is 1233 of its 2048 units to the em.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;
constexpr double kSideMargin = 36;   // half an inch
constexpr double kLongestLine = 12;  // six lines to the inch
constexpr double kLeastTopMargin = 18;

}  // namespace

PrintedPageGeometry PrintedPageGeometryOf(Paper paper) {
  const PaperSize size = SizeOf(paper);
  PrintedPageGeometry g;
  g.width = size.width;
  g.height = size.height;
  g.lineHeight = std::min(kLongestLine, (size.height - 2 * kLeastTopMargin) / kPrintedLines);
  // As large as the width allows, but never taller than a line.
  g.fontSize = std::min((size.width - 2 * kSideMargin) / kPrintedColumns / kAdvancePerEm, g.lineHeight);
  g.pitch = g.fontSize * kAdvancePerEm;
  g.left = (size.width - kPrintedColumns * g.pitch) / 2;
  g.top = (size.height - kPrintedLines * g.lineHeight) / 2;
  return g;
}

std::optional<std::string> PrintedPagesPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& error) {
  const PrintedPageGeometry g = PrintedPageGeometryOf(paper);
  std::string bytes;
  CairoSurface surface(cairo_pdf_surface_create_for_stream(AppendToString, &bytes, g.width, g.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zr");
  {
    CairoContext cr(cairo_create(surface.get()));
    PangoLayoutHandle layout = DrawingLayout(cr.get());
    const FontDescription font = FontOf(kPrintedFont, g.fontSize, false);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), "X", 1);
    const double ascent = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    // The baseline sits where a line of this height puts it.
    const double baselineDrop = g.lineHeight * 0.8;
    // A run that printed nothing visible still gets a valid document.
    const std::vector<PrintedPage> blank(1);
    for (const PrintedPage& page : pages.empty() ? blank : pages) {
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      for (size_t line = 0; line < page.size(); ++line) {
        const std::string& text = page[line];
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        const double baseline = g.top + static_cast<double>(line) * g.lineHeight + baselineDrop;
        cairo_move_to(cr.get(), g.left, baseline - ascent);
        pango_cairo_show_layout(cr.get(), layout.get());
      }
      cairo_show_page(cr.get());
    }
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = std::string("the PDF could not be made: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
    return std::nullopt;
  }
  surface.reset();
  return bytes;
}

}  // namespace zr
