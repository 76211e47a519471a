#include "pictures/picture_canvas.h"

#include <array>
#include <cstdio>

namespace zr {

Rgb PcColor(uint8_t color) {
  static constexpr std::array<Rgb, 16> kColors = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return kColors[color & 0x0F];
}

std::string HexColor(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
  return text;
}

Rgb OutlineOf(Rgb fill) {
  auto darker = [](uint8_t c) { return static_cast<uint8_t>(c * 3 / 5); };
  return {darker(fill.r), darker(fill.g), darker(fill.b)};
}

Rgb Lightened(Rgb fill, double amount) {
  auto towardsWhite = [amount](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) * amount + 0.5); };
  return {towardsWhite(fill.r), towardsWhite(fill.g), towardsWhite(fill.b)};
}

Rgb TextOn(Rgb fill) {
  // Relative luminance, roughly: green counts most, blue least.
  const int luminance = 299 * fill.r + 587 * fill.g + 114 * fill.b;
  return luminance > 140 * 1000 ? Rgb{0, 0, 0} : Rgb{0xFF, 0xFF, 0xFF};
}

}  // namespace zr
