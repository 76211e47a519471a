/*
 * Translates between code page 437 bytes and Unicode, using one glyph table for both directions.
 */
#include "toolkit/cp437.h"

#include "toolkit/term/glyphs.h"

namespace tk {

char32_t Cp437ToUnicode(uint8_t code) { return term::GlyphOf(code).unicode; }

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<uint8_t>(ch);
  if (ch < 0x20 || ch == 0x7F) return std::nullopt;
  // ASCII was answered above, so only the upper half is searched; the lowest matching code wins.
  for (int code = 128; code < 256; ++code) {
    if (term::GlyphOf(static_cast<uint8_t>(code)).unicode == ch) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

std::string Cp437ToUtf8(uint8_t code) {
  const char32_t u = term::GlyphOf(code).unicode;
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // Three bytes reach up to U+FFFF, so glyphs must lie within that range. For example, ═
    // (U+2550) becomes E2 95 90.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

}  // namespace tk
