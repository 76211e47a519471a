// Screen positions: columns 1 to 80 and rows 1 to 25 from the top left.
#pragma once

namespace tk {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// A terminal of 24 lines shows the screen without this row: rows 1 to 23 on
// its first 23 lines and row 25 (the help and status lines) on its last.
// Windows keep off it there (Ui::HiddenRow), so nothing is cut.
inline constexpr int kFoldedRow = 24;
inline constexpr int kFewestRows = kScreenRows - 1;

struct Point {
  int col = 0;
  int row = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle given by its first and last column and row, all inclusive.
struct Rect {
  int left = 1;
  int top = 1;
  int right = 1;
  int bottom = 1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(Point p) const {
    return p.col >= left && p.col <= right && p.row >= top && p.row <= bottom;
  }
  Rect Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tk
