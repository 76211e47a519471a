// How each code-page-437 code is shown on a terminal: its Unicode character
// where the locale is UTF-8; otherwise its shape from the terminal's
// line-drawing set, or an ASCII character, or "?" when it has neither. This
// is the one table and the one place of that rule.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "toolkit/cell_grid.h"

namespace tk::term {

struct Glyph {
  char lineDrawing;  // the VT100 line-drawing character of its shape, 0 when none
  char ascii;        // the nearest ASCII character, '?' when none is near
};

// The row of `code` in the table.
const Glyph& GlyphOf(uint8_t code);

// What a terminal is sent for each code, and whether it is sent in the
// line-drawing set.
struct GlyphTexts {
  std::array<std::string, 256> text;
  std::array<bool, 256> lineDrawing{};
};

// For a UTF-8 terminal: each code's Unicode character, "?" for one that is
// not one cell wide in the locale.
GlyphTexts Utf8Glyphs();
// For other terminals: ASCII as itself, the shapes the terminal's line-drawing
// set has (`acsc`, the terminal's pairs of VT100 character and its own; empty
// when it has no such set), the ASCII fallbacks for the rest.
GlyphTexts LineDrawingGlyphs(const std::string& acsc);

// The line-drawing set has no double line: a run of double horizontal lines
// that continues a single one on the same row (the year ruler's section on
// screen) is drawn as "=" so that it stays distinct; frames, whose double
// lines meet only corners, keep their line.
void DistinguishDoubleLines(CellGrid& cells);

}  // namespace tk::term
