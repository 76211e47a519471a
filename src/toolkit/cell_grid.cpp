#include "toolkit/cell_grid.h"

#include <algorithm>

namespace tk {

CellGrid::CellGrid(int rows, int columns, Cell fill)
    : rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), fill) {}

Cell CellGrid::At(int col, int row) const {
  if (!Inside(col, row)) return Cell{};
  return cells_[Index(col, row)];
}

void CellGrid::Set(int col, int row, Cell cell) {
  if (Inside(col, row)) cells_[Index(col, row)] = cell;
}

void CellGrid::SetChar(int col, int row, uint8_t ch) {
  if (Inside(col, row)) cells_[Index(col, row)].ch = ch;
}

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
    if (c >= 1) cells_[Index(static_cast<int>(c), row)] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

void CellGrid::WriteRepeated(int col, int row, uint8_t ch, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i) Set(col + i, row, Cell{ch, attr});
}

void CellGrid::CopyFrom(const CellGrid& source, int srcCol, int srcRow, const Rect& dest, Cell outside) {
  for (int row = dest.top; row <= dest.bottom; ++row) {
    const int sr = srcRow + (row - dest.top);
    for (int col = dest.left; col <= dest.right; ++col) {
      const int sc = srcCol + (col - dest.left);
      Set(col, row, source.Inside(sc, sr) ? source.cells_[source.Index(sc, sr)] : outside);
    }
  }
}

std::string CellGrid::RowText(int row, int fromCol, int toCol) const {
  if (toCol < 0) toCol = columns_;
  std::string out;
  for (int col = fromCol; col <= toCol; ++col) out += static_cast<char>(At(col, row).ch);
  return out;
}

}  // namespace tk
