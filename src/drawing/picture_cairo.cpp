/*
 * Draws the picture's shapes and texts through Cairo and Pango. PangoTexts keeps each shaped text
 * with its width and ascent, so that measuring for the layout and drawing on a canvas share one
 * result. A CairoCanvas borrows both its Cairo context and the PangoTexts, which must outlive it.
 * Its shapes set their own colour and line width before painting, while clipping and the repeated
 * part are state it carries from call to call.
 */
#include "drawing/picture_cairo.h"

#include <cmath>

namespace zr {
namespace {

void SetFont(PangoLayout* layout, FontSpec font) {
  const FontDescription description = FontOf(kPictureFont, font.size, font.bold);
  pango_layout_set_font_description(layout, description.get());
}

double LogicalWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

}  // namespace

PangoTexts::PangoTexts() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
  SetExactTextMetrics(context_.get());
}

const PangoTexts::Shaped& PangoTexts::Shape(std::string_view utf8, FontSpec font) const {
  // The key is the size's raw bytes, one letter for the weight, then the text. The first two have
  // a fixed length, so no two combinations of font and text give the same key.
  std::string key(reinterpret_cast<const char*>(&font.size), sizeof font.size);
  key += font.bold ? 'b' : 'r';
  key.append(utf8);
  auto found = shaped_.find(key);
  if (found != shaped_.end()) return found->second;
  Shaped shaped{PangoLayoutHandle(pango_layout_new(context_.get()))};
  SetFont(shaped.layout.get(), font);
  // The length is passed because a string_view need not end in NUL.
  pango_layout_set_text(shaped.layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  shaped.width = LogicalWidth(shaped.layout.get());
  shaped.ascent = static_cast<double>(pango_layout_get_baseline(shaped.layout.get())) / PANGO_SCALE;
  // An unordered_map never moves its elements, even when it grows, so references handed out
  // earlier stay good.
  return shaped_.emplace(std::move(key), std::move(shaped)).first->second;
}

double PangoTexts::Width(std::string_view utf8, FontSpec font) const { return Shape(utf8, font).width; }

CairoCanvas::CairoCanvas(cairo_t* cr, const PangoTexts& texts) : cr_(cr), texts_(texts) {}

void CairoCanvas::SetColor(Rgb rgb, double alpha) {
  cairo_set_source_rgba(cr_, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0, alpha);
}

void CairoCanvas::Rect(double x, double y, double w, double h, Rgb fill) {
  SetColor(fill);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void CairoCanvas::FillAndOutline(const BarLook& look) {
  SetColor(look.fill);
  // A plain fill would use up the path that the stroke below still needs.
  cairo_fill_preserve(cr_);
  SetColor(look.outline);
  cairo_set_line_width(cr_, look.outlineWidth);
  cairo_stroke(cr_);
}

void CairoCanvas::Bar(double x, double y, double w, double h, const BarLook& look) {
  cairo_rectangle(cr_, x, y, w, h);
  FillAndOutline(look);
}

void CairoCanvas::Diamond(double cx, double cy, double half, const BarLook& look) {
  cairo_move_to(cr_, cx, cy - half);
  cairo_line_to(cr_, cx + half, cy);
  cairo_line_to(cr_, cx, cy + half);
  cairo_line_to(cr_, cx - half, cy);
  cairo_close_path(cr_);
  FillAndOutline(look);
}

void CairoCanvas::BarEndOverlay(double x, double y, double w, double h, BarEnd end, Side side, Rgb fill) {
  if (end == BarEnd::Solid || w <= 0) return;
  // Opaque colours only: a PDF draws transparency through a soft mask for
  // every use, many times the work.
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  if (end == BarEnd::Lighter) {
    // Fading out towards the bar's outer end.
    const double outer = side == Side::Left ? x : x + w;
    // For a left end with x 10 and w 20 the fade runs from 10 (light) to 30 (the bar's own
    // colour); for a right end it runs from 30 to 10.
    const double inner = side == Side::Left ? x + w : x;
    const Rgb light = Lightened(fill, kLighterEnd);
    cairo_pattern_t* fade = cairo_pattern_create_linear(outer, 0, inner, 0);
    cairo_pattern_add_color_stop_rgb(fade, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(fade, 1, fill.r / 255.0, fill.g / 255.0, fill.b / 255.0);
    cairo_set_source(cr_, fade);
    cairo_fill(cr_);
    cairo_pattern_destroy(fade);
  } else {
    // The slanted lines overrun the rectangle on both sides, so the clip trims them; the restore
    // at the end lifts it.
    cairo_clip(cr_);
    SetColor(Lightened(fill, kHatchLines));
    cairo_set_line_width(cr_, 1);
    // Starting h to the left lets the slanted lines reach the top left corner too. With x 100, w 6
    // and h 4 they start at 96, 99, 102 and 105.
    for (double start = x - h; start < x + w; start += 3) {
      cairo_move_to(cr_, start, y + h);
      cairo_line_to(cr_, start + h, y);
    }
    cairo_stroke(cr_);
  }
  cairo_restore(cr_);
}

void CairoCanvas::Line(double x0, double y0, double x1, double y1, Rgb color, double width) {
  SetColor(color);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
}

void CairoCanvas::Text(double x, double baseline, std::string_view utf8, FontSpec font, Rgb color, Anchor anchor) {
  const PangoTexts::Shaped& shaped = texts_.Shape(utf8, font);
  double left = x;
  if (anchor == Anchor::Middle) left -= shaped.width / 2;
  if (anchor == Anchor::End) left -= shaped.width;
  SetColor(color);
  // Pango places a layout by its top left corner, so the baseline is moved up by the ascent.
  cairo_move_to(cr_, left, baseline - shaped.ascent);
  pango_cairo_show_layout(cr_, shaped.layout.get());
}

void CairoCanvas::Repeated(double w, double h, const std::function<void(Canvas&)>& draw) {
  // Only the first call runs `draw`; later ones replay the recording and ignore their arguments. A
  // canvas therefore serves one repeated part, of one size.
  if (!repeated_) {
    const cairo_rectangle_t extents{0, 0, w, h};
    repeated_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    const CairoContext recording(cairo_create(repeated_.get()));
    CairoCanvas canvas(recording.get(), texts_);
    draw(canvas);
  }
  cairo_save(cr_);
  cairo_set_source_surface(cr_, repeated_.get(), 0, 0);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::Clip(double x, double y, double w, double h) {
  // Cairo can only narrow a clip, so the old one is lifted first and the new rectangle replaces it
  // instead of meeting it.
  if (clipped_) Unclip();
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_clip(cr_);
  clipped_ = true;
}

void CairoCanvas::Unclip() {
  // A restore without its save would put the Cairo context into a lasting error state, so a spare
  // call does nothing.
  if (!clipped_) return;
  cairo_restore(cr_);
  clipped_ = false;
}

}  // namespace zr
