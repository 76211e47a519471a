// The picture as SVG: shapes and real text elements (so names stay text that
// a browser can search and copy), one group per record with its tooltip.
#pragma once
#include <string>

#include "pictures/picture_canvas.h"

namespace zr {

class SvgCanvas : public Canvas {
 public:
  SvgCanvas(double width, double height, const std::string& title);
  // The finished document.
  std::string Finish();

  void Rect(double x, double y, double w, double h, Rgb fill) override;
  void Bar(double x, double y, double w, double h, const BarLook& look) override;
  void Diamond(double cx, double cy, double half, const BarLook& look) override;
  void BarEndOverlay(double x, double y, double w, double h, BarEnd end, Side side, Rgb fill) override;
  void Line(double x0, double y0, double x1, double y1, Rgb color, double width) override;
  void Text(double x, double baseline, std::string_view utf8, FontSpec font, Rgb color, Anchor anchor) override;
  void Clip(double x, double y, double w, double h) override;
  void Unclip() override;
  void BeginRecord(const PictureItem& item, std::string_view tooltip) override;
  void EndRecord() override;

 private:
  void Number(double value);
  void Attribute(const char* name, double value);
  // A rectangle's x, y, width and height attributes.
  void Place(double x, double y, double w, double h);
  void Escaped(std::string_view text);
  // The fill and outline of a bar, ending its element.
  void Outlined(const BarLook& look);

  std::string out_;
  int clips_ = 0;
  bool clipped_ = false;
};

}  // namespace zr
