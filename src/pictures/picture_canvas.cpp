/*
 * Works out the colours of the timeline picture from the 16 PC colours. LookOf turns a fill into a
 * bar's outline and text colour by measuring contrast, and PcLook keeps the results in a table for
 * the drawing code.
 */
#include "pictures/picture_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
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
  // The low four bits choose the colour, so the index stays in range: 0x1F gives entry 15.
  return kColors[color & 0x0F];
}

std::string HexColor(Rgb rgb) {
  // Seven characters and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
  return text;
}

Rgb Lightened(Rgb fill, double amount) {
  // 0xAA at 0.8 gives 170 + 85 * 0.8 = 238, or 0xEE.
  auto towardsWhite = [amount](uint8_t c) { return static_cast<uint8_t>(std::lround(c + (255 - c) * amount)); };
  return {towardsWhite(fill.r), towardsWhite(fill.g), towardsWhite(fill.b)};
}

double RelativeLuminance(Rgb rgb) {
  auto linear = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}

double Contrast(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

BarLook LookOf(Rgb fill) {
  auto scaled = [fill](int percent) {
    auto part = [percent](uint8_t c) { return static_cast<uint8_t>(c * percent / 100); };
    return Rgb{part(fill.r), part(fill.g), part(fill.b)};
  };
  BarLook look{fill, scaled(60), 0.5, {}};
  // White fails this test, and its outline darkens from 60 to 46 percent, 0x75 in each part. The
  // search ends at black at the latest, which has a contrast of 21 against the white page.
  if (Contrast(fill, kPage) < kLeastBarContrast) {
    // The outline alone has to show the bar: the fill's own hue, darker.
    int percent = 60;
    while (percent > 0 && Contrast(scaled(percent), kPage) < kLeastTextContrast) --percent;
    look.outline = scaled(percent);
    look.outlineWidth = 1;
  }
  const Rgb black{0, 0, 0};
  const Rgb white{0xFF, 0xFF, 0xFF};
  // On a tie the text is black.
  look.text = Contrast(black, fill) >= Contrast(white, fill) ? black : white;
  return look;
}

const BarLook& PcLook(uint8_t color) {
  // Filled on the first call; the references handed out stay valid while the program runs.
  static const std::array<BarLook, 16> kLooks = [] {
    std::array<BarLook, 16> looks{};
    for (uint8_t c = 0; c < 16; ++c) looks[c] = LookOf(PcColor(c));
    return looks;
  }();
  return kLooks[color & 0x0F];
}

}  // namespace zr
