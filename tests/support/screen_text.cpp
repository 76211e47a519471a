/*
 * Turns screen cells into UTF-8 strings and attribute checks for tests; the text functions all end
 * in the cell-grid TextAt. Columns and rows count from 1, and a rectangle includes its right and
 * bottom edges.
 */
#include "support/screen_text.h"

#include "text/cp437.h"

namespace zrtest {

std::string TextAt(const tk::CellGrid& cells, int col, int row, int len) {
  std::string out;
  // A glyph can take several bytes, so the result may be longer than len; box characters take
  // three each.
  for (int c = col; c < col + len; ++c) out += zr::Cp437ToUtf8(cells.At(c, row).ch);
  return out;
}

std::string TextAt(const tk::Screen& screen, int col, int row, int len) {
  return TextAt(screen.cells, col, row, len);
}

std::vector<std::string> RectText(const tk::Screen& screen, const tk::Rect& rect) {
  std::vector<std::string> rows;
  for (int row = rect.top; row <= rect.bottom; ++row) rows.push_back(TextAt(screen, rect.left, row, rect.Width()));
  return rows;
}

std::string RowText(const tk::Screen& screen, int row) {
  std::string text = TextAt(screen, 1, row, tk::kScreenColumns);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

uint8_t AttrAt(const tk::Screen& screen, int col, int row) { return screen.cells.At(col, row).attr; }

// A rectangle without cells gives true.
bool AllAttr(const tk::Screen& screen, const tk::Rect& rect, uint8_t attr) {
  for (int row = rect.top; row <= rect.bottom; ++row)
    for (int col = rect.left; col <= rect.right; ++col)
      if (screen.cells.At(col, row).attr != attr) return false;
  return true;
}

// Each row is searched alone, so text that wraps onto the next row is not found.
bool ScreenContains(const tk::Screen& screen, const std::string& text) {
  for (int row = 1; row <= tk::kScreenRows; ++row)
    if (TextAt(screen, 1, row, tk::kScreenColumns).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace zrtest
