// The 80 x 25 text screen as the program draws it: cells, the text cursor and
// whether the mouse cell cursor is shown. Only a terminal backend presents it.
#pragma once
#include <optional>

#include "toolkit/cell_grid.h"

namespace tk {

struct TextCursor {
  bool visible = false;
  Point at{1, 1};
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// Lines `top` to `bottom` of a frame show what the frame presented before it
// showed one line lower (`up`: a window scrolled towards its end) or one line
// higher. A hint for a terminal that can scroll its lines: the cells are the
// whole frame with or without it.
struct ScrollHint {
  int top = 0;
  int bottom = 0;
  bool up = true;
  friend bool operator==(const ScrollHint&, const ScrollHint&) = default;
};

struct Screen {
  Screen() : cells(kScreenRows, kScreenColumns) {}
  CellGrid cells;
  TextCursor cursor;
  bool mouseCursorShown = false;
  std::optional<ScrollHint> scrolled;  // since the frame presented before
};

// The mouse cell cursor: the diamond in white on red, or black on grey on a
// monochrome display.
inline constexpr uint8_t kMouseCursorChar = 4;
inline constexpr uint8_t kMouseCursorAttr = 0x4F;
inline constexpr uint8_t kMouseCursorMonoAttr = 0x70;

}  // namespace tk
