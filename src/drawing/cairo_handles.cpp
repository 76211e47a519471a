/*
 * Makes the fonts and text layouts for drawing and passes drawn output into a string. Both layout
 * makers go through SetExactTextMetrics, so a width measured without a surface also holds for text
 * drawn on one.
 */
#include "drawing/cairo_handles.h"

namespace zr {

void SetExactTextMetrics(PangoContext* context) {
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  // The context keeps its own copy of the options.
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

PangoLayoutHandle MeasuringLayout() {
  PangoContextHandle context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  SetExactTextMetrics(context.get());
  // The layout holds its own reference to the context, which therefore outlives the handle here.
  return PangoLayoutHandle(pango_layout_new(context.get()));
}

PangoLayoutHandle DrawingLayout(cairo_t* cr) {
  PangoLayoutHandle layout(pango_cairo_create_layout(cr));
  SetExactTextMetrics(pango_layout_get_context(layout.get()));
  // The settings changed after the layout was made, so it must drop anything worked out from the
  // old ones.
  pango_layout_context_changed(layout.get());
  return layout;
}

FontDescription FontOf(const char* family, double size, bool bold) {
  FontDescription font(pango_font_description_new());
  pango_font_description_set_family(font.get(), family);
  // Pango counts in 1/1024 units: size 10 becomes 10240.
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return font;
}

// Cairo calls this once for each piece of output, so it appends; `closure` must point to a
// std::string.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace zr
