// Owning handles for the Cairo and Pango objects the drawing code makes, and
// the font settings every text of a picture or a printed page is set with.
#pragma once
#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zr {

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct GObjectFree {
  void operator()(void* o) const { g_object_unref(o); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;
using CairoContext = std::unique_ptr<cairo_t, CairoFree>;
using PangoContextHandle = std::unique_ptr<PangoContext, GObjectFree>;
using PangoLayoutHandle = std::unique_ptr<PangoLayout, GObjectFree>;
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// Points as text units (72 a inch) and unrounded glyph positions: text is as
// wide on every surface and at every resolution as it was measured.
void SetExactTextMetrics(PangoContext* context);

// The font of a family at an absolute size in points.
FontDescription FontOf(const char* family, double size, bool bold);

// Sends a surface's output into a string.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length);

// A PDF document of pages `width` x `height` points made by `drawPages` on
// its context (each page ended with cairo_show_page), titled `title` when
// one is given. Nothing, with `error` set to `failure` and Cairo's reason,
// when the document could not be made.
std::optional<std::string> PdfDocument(double width, double height, const std::string* title,
                                       const std::function<void(cairo_t*)>& drawPages, const char* failure,
                                       std::string& error);

}  // namespace zr
