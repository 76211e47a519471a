// What the timeline picture is drawn with: a few shapes and texts in points,
// y growing downwards. The SVG writer and the Cairo surfaces (PDF, PNG) each
// implement it, so one drawing serves every format.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pictures/picture_layout.h"

namespace zr {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

// The 16 PC text colours, as a colour screen shows them.
Rgb PcColor(uint8_t color);
// "#AA0000"
std::string HexColor(Rgb rgb);
// The fill with white laid over it at `amount` (0 to 1).
Rgb Lightened(Rgb fill, double amount);

// Relative luminance (0 for black, 1 for white) and the contrast ratio of two
// colours (1 to 21), as the web's accessibility guidelines measure them.
double RelativeLuminance(Rgb rgb);
double Contrast(Rgb a, Rgb b);

// The page every picture is drawn on, and the least contrast against it (or
// against the bar it stands on) that a bar and a text keep.
inline constexpr Rgb kPage{0xFF, 0xFF, 0xFF};
inline constexpr double kLeastBarContrast = 3;
inline constexpr double kLeastTextContrast = 4.5;

// How a category colour is drawn, the same on every canvas: the fill as it
// is; an outline of the fill darkened a little, or, for a fill too close to
// the page to stand out (white, light grey, yellow), darkened until it has
// the text contrast against the page and drawn twice as wide; and a name on
// the bar in black or white, whichever reads better.
struct BarLook {
  Rgb fill;
  Rgb outline;
  double outlineWidth = 0.5;
  Rgb text;
};
BarLook LookOf(Rgb fill);
// The look of PC colour 0-15, worked out once.
const BarLook& PcLook(uint8_t color);

inline constexpr Rgb kInk{0x22, 0x22, 0x22};
// How much white the lighter end fades to, and the hatching's lines hold.
inline constexpr double kLighterEnd = 0.8;
inline constexpr double kHatchLines = 0.75;
inline constexpr Rgb kGridInk{0xDD, 0xDD, 0xDD};
inline constexpr Rgb kAxisInk{0x55, 0x55, 0x55};

enum class Anchor { Start, Middle, End };
enum class Side { Left, Right };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Rect(double x, double y, double w, double h, Rgb fill) = 0;
  // A record's bar (or a legend's swatch), filled and outlined.
  virtual void Bar(double x, double y, double w, double h, const BarLook& look) = 0;
  virtual void Diamond(double cx, double cy, double half, const BarLook& look) = 0;
  // Lays a lighter or a hatched end over the part of a bar of colour `fill`
  // that lies in the rectangle; `side` is the end of the bar it marks.
  virtual void BarEndOverlay(double x, double y, double w, double h, BarEnd end, Side side, Rgb fill) = 0;
  virtual void Line(double x0, double y0, double x1, double y1, Rgb color, double width) = 0;
  virtual void Text(double x, double baseline, std::string_view utf8, FontSpec font, Rgb color, Anchor anchor) = 0;
  // A piece drawn the same on every page (the title and the legend): a
  // surface that keeps pages may hold it once and show it on each.
  virtual void Repeated(double /*w*/, double /*h*/, const std::function<void(Canvas&)>& draw) { draw(*this); }
  // Drawing outside the rectangle is lost until Unclip.
  virtual void Clip(double x, double y, double w, double h) = 0;
  virtual void Unclip() = 0;
  // Everything drawn until EndRecord belongs to one record; `tooltip` names it.
  virtual void BeginRecord(const PictureItem& item, std::string_view tooltip) = 0;
  virtual void EndRecord() = 0;
};

}  // namespace zr
