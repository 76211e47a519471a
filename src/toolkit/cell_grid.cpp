/*
 * Stores a text screen as one row-major vector and clips what is drawn to its edges. Single cells
 * go through Inside, while the rectangle and text writers clip their ranges first and then index
 * directly. CopyFrom clips to this grid, then pads whatever the source lacks.
 */
#include "toolkit/cell_grid.h"

#include <algorithm>

namespace tk {

// The sizes are members declared before the vector, so it is built from the clamped values; a
// negative size gives an empty grid.
CellGrid::CellGrid(int rows, int columns, Cell fill)
    : rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), fill) {}

void CellGrid::SetAttr(int col, int row, uint8_t attr) {
  if (Inside(col, row)) cells_[Index(col, row)].attr = attr;
}

void CellGrid::Fill(Cell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

void CellGrid::FillRect(const Rect& rect, Cell cell) {
  const int top = std::max(rect.top, 1), bottom = std::min(rect.bottom, rows_);
  const int left = std::max(rect.left, 1), right = std::min(rect.right, columns_);
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) cells_[Index(col, row)] = cell;
  }
}

void CellGrid::Write(int col, int row, std::string_view text, uint8_t attr) {
  if (row < 1 || row > rows_) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const long c = static_cast<long>(col) + static_cast<long>(i);
    if (c > columns_) break;
    // Text starting left of the grid loses its first characters: "abcd" at column -1 shows "cd"
    // from column 1.
    if (c >= 1) cells_[Index(static_cast<int>(c), row)] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

void CellGrid::WriteRepeated(int col, int row, uint8_t ch, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i) Set(col + i, row, Cell{ch, attr});
}

void CellGrid::CopyFrom(const CellGrid& source, int srcCol, int srcRow, const Rect& dest, Cell outside) {
  const int top = std::max(dest.top, 1), bottom = std::min(dest.bottom, rows_);
  const int left = std::max(dest.left, 1), right = std::min(dest.right, columns_);
  for (int row = top; row <= bottom; ++row) {
    // Offsets count from the unclipped dest, so clipping shifts nothing: with dest.top -1 and
    // srcRow 5, row 1 reads source row 7.
    const int sr = srcRow + (row - dest.top);
    const int first = srcCol + (left - dest.left);  // the source column of `left`
    if (sr < 1 || sr > source.rows_) {
      std::fill_n(cells_.begin() + static_cast<long>(Index(left, row)), right - left + 1, outside);
      continue;
    }
    // Three runs: the columns left of the source, those it has (copied at
    // once), those right of it.
    const int width = right - left + 1;
    // Must precede the clamps, whose upper bound may not fall below 0.
    if (width <= 0) continue;
    // With width 10, first -2 and a 5-column source: 3 filled, 5 copied, 2 filled.
    const int before = std::clamp(1 - first, 0, width);
    const int start = first + before;  // the first source column copied
    const int inside = std::clamp(source.columns_ - start + 1, 0, width - before);
    const auto to = cells_.begin() + static_cast<long>(Index(left, row));
    std::fill_n(to, before, outside);
    if (inside > 0) std::copy_n(source.cells_.begin() + static_cast<long>(source.Index(start, sr)), inside, to + before);
    std::fill_n(to + before + inside, width - before - inside, outside);
  }
}

std::string CellGrid::RowText(int row, int fromCol, int toCol) const {
  // A negative toCol means the last column.
  if (toCol < 0) toCol = columns_;
  std::string out;
  for (int col = fromCol; col <= toCol; ++col) out += static_cast<char>(At(col, row).ch);
  return out;
}

}  // namespace tk
