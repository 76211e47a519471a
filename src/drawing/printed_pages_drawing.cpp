#include "drawing/printed_pages_drawing.h"

#include <memory>

#include "drawing/cairo_handles.h"

namespace zr {
namespace {

// The monospaced font as Cairo draws it, loaded through Pango (fontconfig
// finds the file) with the exact metrics every text of the program uses.
class MonospacedFont {
 public:
  explicit MonospacedFont(double size) : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    SetExactTextMetrics(context_.get());
    const FontDescription description = FontOf(kPrintedFont, size, false);
    font_.reset(pango_font_map_load_font(pango_cairo_font_map_get_default(), context_.get(), description.get()));
  }
  // Owned by the Pango font; nothing when no font could be loaded.
  cairo_scaled_font_t* Scaled() const {
    return font_ ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font_.get())) : nullptr;
  }

 private:
  PangoContextHandle context_;
  std::unique_ptr<PangoFont, GObjectFree> font_;
};

// One line at its baseline, each character on its own column: the glyphs
// are placed, not shaped, so the columns are exact whatever the text.
// The text goes with them, so the PDF's text reads as printed.
void ShowLine(cairo_t* cr, cairo_scaled_font_t* font, const std::string& text, double left, double baseline,
              double pitch) {
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  cairo_text_cluster_flags_t flags{};
  if (cairo_scaled_font_text_to_glyphs(font, left, baseline, text.data(), static_cast<int>(text.size()), &glyphs,
                                       &glyphCount, &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  for (int k = 0; k < glyphCount; ++k) glyphs[k].x = left + k * pitch;
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs, glyphCount, clusters, clusterCount,
                         flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

}  // namespace

std::optional<std::string> DrawPrintedPages(const std::vector<PrintedPage>& pages, Paper paper, std::string& error) {
  const PrintedPageGeometry g = PrintedPageGeometryOf(paper);
  const MonospacedFont font(g.fontSize);
  cairo_scaled_font_t* scaled = font.Scaled();
  if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
    error = std::string("no font for the pages (") + kPrintedFont + ")";
    return std::nullopt;
  }
  return PdfDocument(
      g.width, g.height, nullptr,
      [&](cairo_t* cr) {
        cairo_set_scaled_font(cr, scaled);
        // The baseline sits where a line of this height puts it.
        const double baselineDrop = g.lineHeight * 0.8;
        // A run that printed nothing visible still gets a valid document.
        const std::vector<PrintedPage> blank(1);
        for (const PrintedPage& page : pages.empty() ? blank : pages) {
          cairo_set_source_rgb(cr, 0, 0, 0);
          for (size_t line = 0; line < page.size(); ++line) {
            const std::string& text = page[line];
            if (text.find_first_not_of(' ') == std::string::npos) continue;
            const double baseline = g.top + static_cast<double>(line) * g.lineHeight + baselineDrop;
            ShowLine(cr, scaled, text, g.left, baseline, g.pitch);
          }
          cairo_show_page(cr);
        }
      },
      "the PDF could not be made: ", error);
}

}  // namespace zr
