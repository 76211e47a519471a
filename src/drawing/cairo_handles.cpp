/*
 * Gives the drawing code its font settings and a way to make a whole PDF in memory. PdfDocument
 * hands Cairo a string to write into, lets the caller draw the pages, then finishes the surface
 * and looks at its status before giving the bytes away.
 */
#include "drawing/cairo_handles.h"

#include <cairo-pdf.h>

namespace zr {

void SetExactTextMetrics(PangoContext* context) {
  // At 72 dots an inch one point is one unit; hinting and rounding, switched off below, would
  // shift widths with the resolution.
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

FontDescription FontOf(const char* family, double size, bool bold) {
  FontDescription font(pango_font_description_new());
  pango_font_description_set_family(font.get(), family);
  // An absolute size is not multiplied by the context's resolution; Pango counts it in
  // 1/PANGO_SCALE units.
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return font;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> PdfDocument(double width, double height, const std::string* title,
                                       const std::function<void(cairo_t*)>& drawPages, const char* failure,
                                       std::string& error) {
  std::string bytes;
  // The surface keeps the address of `bytes`, declared before it so as to outlive it on every
  // return.
  CairoSurface surface(cairo_pdf_surface_create_for_stream(AppendToString, &bytes, width, height));
  if (title) cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title->c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zr");
  {
    const CairoContext cr(cairo_create(surface.get()));
    drawPages(cr.get());
  }
  // Finishing writes the rest of the document, so only the status after it covers the whole
  // output.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = std::string(failure) + cairo_status_to_string(cairo_surface_status(surface.get()));
    return std::nullopt;
  }
  surface.reset();
  return bytes;
}

}  // namespace zr
