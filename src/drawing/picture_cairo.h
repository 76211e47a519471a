// The picture on a Cairo surface (PDF pages, PNG strips), its text set by
// Pango in DejaVu Sans. Texts are shaped once, for measuring, and the same
// shaped texts are drawn: a PDF repeats its title, legend and axis labels on
// every page, and shaping is most of the work of drawing text.
#pragma once
#include <string>
#include <unordered_map>

#include "drawing/cairo_handles.h"
#include "pictures/picture_canvas.h"

namespace zr {

inline constexpr const char* kPictureFont = "DejaVu Sans";

class PangoTexts : public TextMeasure {
 public:
  struct Shaped {
    PangoLayoutHandle layout;
    double width = 0;
    double ascent = 0;
  };

  PangoTexts();
  double Width(std::string_view utf8, FontSpec font) const override;
  // The text shaped in the font; kept for as long as this object lives.
  const Shaped& Shape(std::string_view utf8, FontSpec font) const;

 private:
  PangoContextHandle context_;
  mutable std::unordered_map<std::string, Shaped> shaped_;
};

class CairoCanvas : public Canvas {
 public:
  CairoCanvas(cairo_t* cr, const PangoTexts& texts);

  void Rect(double x, double y, double w, double h, Rgb fill) override;
  void Bar(double x, double y, double w, double h, const BarLook& look) override;
  void Diamond(double cx, double cy, double half, const BarLook& look) override;
  void BarEndOverlay(double x, double y, double w, double h, BarEnd end, Side side, Rgb fill) override;
  void Line(double x0, double y0, double x1, double y1, Rgb color, double width) override;
  void Text(double x, double baseline, std::string_view utf8, FontSpec font, Rgb color, Anchor anchor) override;
  void Clip(double x, double y, double w, double h) override;
  void Unclip() override;
  // Recorded once, shown on every page.
  void Repeated(double w, double h, const std::function<void(Canvas&)>& draw) override;
  void BeginRecord(const PictureItem&, std::string_view) override {}
  void EndRecord() override {}

 private:
  void SetColor(Rgb rgb, double alpha = 1);
  void FillAndOutline(const BarLook& look);  // of the path made

  cairo_t* cr_;
  const PangoTexts& texts_;
  bool clipped_ = false;
  CairoSurface repeated_;
};

}  // namespace zr
