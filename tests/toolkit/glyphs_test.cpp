/*
 * Checks how bytes of code page 437 become terminal text: as UTF-8, through a terminal's
 * line-drawing set, or as plain ASCII where no such set exists. A hand-written table pins sample
 * codes in all three, and a loop then compares the upper half with the zr conversions. The last
 * test covers the pass that edits a grid in place so that double lines stay distinct from single
 * ones.
 */
#include "toolkit/term/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "text/cp437.h"

namespace {

using tk::Cell;
using tk::CellGrid;
using namespace tk::term;

constexpr const char* kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

struct GlyphCase {
  // An int, so that SCOPED_TRACE prints a number and not a raw character.
  int code;
  const char* utf8;
  const char* withLineDrawing;  // under xterm's line-drawing set
  // Tells a line glyph from a letter: 0xC4 and 0xCD both give "q" with this set, which means a
  // line only while the line-drawing set is on.
  bool lineDrawing;
  const char* withoutLineDrawing;
};

const GlyphCase kCases[] = {
    {'A', "A", "A", false, "A"},         {'~', "~", "~", false, "~"},
    {0, " ", " ", false, " "},           {255, "\u00a0", " ", false, " "},
    {0x7F, "⌂", "?", false, "?"},        {0x01, "☺", "?", false, "?"},
    {0x04, "♦", "`", true, "+"},         {0x82, "é", "?", false, "?"},
    {0xB3, "│", "x", true, "|"},         {0xBA, "║", "x", true, "|"},
    {0xC4, "─", "q", true, "-"},         {0xCD, "═", "q", true, "-"},
    {0xDA, "┌", "l", true, "+"},         {0xC9, "╔", "l", true, "+"},
    {0xD9, "┘", "j", true, "+"},         {0xC5, "┼", "n", true, "+"},
    {0xB0, "░", "a", true, ":"},         {0xDB, "█", "#", false, "#"},  // xterm's set has no block
    {0xFE, "■", "~", true, "o"},         {0x18, "↑", "^", false, "^"},  // nor arrows
    {0xF8, "°", "f", true, "'"},         {0xF1, "±", "g", true, "#"},
};

TEST(Glyphs, EachCodeInEachGlyphSet) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const GlyphTexts utf8 = Utf8Glyphs();
  const GlyphTexts xterm = LineDrawingGlyphs(kXtermAcsc);
  const GlyphTexts none = LineDrawingGlyphs("");
  for (const GlyphCase& c : kCases) {
    SCOPED_TRACE(c.code);
    const auto code = static_cast<uint8_t>(c.code);
    EXPECT_EQ(utf8.text[code], c.utf8);
    EXPECT_FALSE(utf8.lineDrawing[code]);
    EXPECT_EQ(xterm.text[code], c.withLineDrawing);
    EXPECT_EQ(xterm.lineDrawing[code], c.lineDrawing);
    EXPECT_EQ(none.text[code], c.withoutLineDrawing);
    EXPECT_FALSE(none.lineDrawing[code]);
  }
}

TEST(Glyphs, TheTableIsTheCodePagesCharacters) {
  const GlyphTexts utf8 = Utf8Glyphs();
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    if (code >= 32 && code < 127) {
      EXPECT_EQ(GlyphOf(c).ascii, static_cast<char>(code));
    }
    if (code >= 128) {
      // The round trip must return the same byte, so no two codes from 128 up may share a Unicode
      // character.
      EXPECT_EQ(zr::UnicodeToCp437(zr::Cp437ToUnicode(c)), c) << code;
      EXPECT_TRUE(utf8.text[c] == "?" || utf8.text[c] == zr::Cp437ToUtf8(c)) << code;
    }
  }
}

// Shows an untouched 205 as '#', so that it can't be mistaken for the '=' that replaces it;
// attributes are dropped.
std::string RowText(const CellGrid& cells, int row) {
  std::string text;
  for (int col = 1; col <= cells.Columns(); ++col) {
    const uint8_t ch = cells.At(col, row).ch;
    text += ch == 196 ? '-' : ch == 205 ? '#' : static_cast<char>(ch);
  }
  return text;
}

TEST(Glyphs, DoubleLinesBesideSingleOnesBecomeEqualSigns) {
  CellGrid cells(3, 12);
  // A ruler: its section on screen between single lines; a frame's top; a
  // ruler whose section reaches its end.
  cells.Write(1, 1, std::string("\xC4\xC4\xCD\xCD\xCD\xC4 \xCD\xCD\xC4  ", 12), 0x07);
  cells.Write(1, 2, std::string("\xC9\xCD\xCD\xCD\xCD\xBB \xCD\xCD\xCD  ", 12), 0x1E);
  cells.Write(1, 3, std::string("\xC4\xC4\xC4\xCD\xCD\xCD      ", 12), 0x07);
  // A single line touching either end of a double run is enough: in row 1 the second run has one
  // only on its right. Corners and blanks don't count, so row 2 stays as it was.
  DistinguishDoubleLines(cells);
  EXPECT_EQ(RowText(cells, 1), "--===- ==-  ");
  // Only the character changes; the cell keeps its attribute.
  EXPECT_EQ(cells.At(3, 1), (Cell{'=', 0x07}));
  EXPECT_EQ(RowText(cells, 2), "\xC9####\xBB ###  ");
  EXPECT_EQ(RowText(cells, 3), "---===      ");
}

}  // namespace
