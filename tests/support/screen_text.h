// Reading a screen in tests: text of a rectangle (as UTF-8, so box characters
// read as they look) and attributes, kept apart.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/cell_grid.h"
#include "toolkit/screen.h"

namespace zrtest {

// The glyphs of `len` cells from (col,row), as UTF-8.
std::string TextAt(const tk::CellGrid& cells, int col, int row, int len);
std::string TextAt(const tk::Screen& screen, int col, int row, int len);
// The rows of a rectangle, each as UTF-8.
std::vector<std::string> RectText(const tk::Screen& screen, const tk::Rect& rect);
// A whole row, as UTF-8, with trailing blanks removed.
std::string RowText(const tk::Screen& screen, int row);
uint8_t AttrAt(const tk::Screen& screen, int col, int row);
// True when every cell of the rectangle has `attr`.
bool AllAttr(const tk::Screen& screen, const tk::Rect& rect, uint8_t attr);
// Whether any row of the screen contains `text` (UTF-8).
bool ScreenContains(const tk::Screen& screen, const std::string& text);

}  // namespace zrtest
