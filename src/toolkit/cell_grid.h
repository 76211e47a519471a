// A grid of text cells: a code-page-437 character and a PC attribute byte each
// (low four bits foreground colour, next three background colour).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/geometry.h"

namespace tk {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int rows, int columns, Cell fill = {});

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  bool Inside(int col, int row) const {
    return col >= 1 && col <= columns_ && row >= 1 && row <= rows_;
  }

  // Cells are addressed 1-based; reads outside give a blank, writes outside
  // are dropped, so nothing is ever drawn beyond the grid.
  Cell At(int col, int row) const { return Inside(col, row) ? cells_[Index(col, row)] : Cell{}; }
  void Set(int col, int row, Cell cell) {
    if (Inside(col, row)) cells_[Index(col, row)] = cell;
  }
  void SetAttr(int col, int row, uint8_t attr);

  void Fill(Cell cell);
  void FillRect(const Rect& rect, Cell cell);
  // Writes text from (col,row) to the right, one attribute for all of it.
  void Write(int col, int row, std::string_view text, uint8_t attr);
  void WriteRepeated(int col, int row, uint8_t ch, int count, uint8_t attr);

  // Copies the rectangle of `source` starting at (srcCol,srcRow) onto this grid
  // at `dest`; source cells outside `source` come out as `outside`.
  void CopyFrom(const CellGrid& source, int srcCol, int srcRow, const Rect& dest, Cell outside);

  // The characters of one row's columns, as bytes.
  std::string RowText(int row, int fromCol = 1, int toCol = -1) const;
  const std::vector<Cell>& Cells() const { return cells_; }
  // The cells row by row, for code that moves whole rows at once.
  Cell* Data() { return cells_.data(); }

  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  size_t Index(int col, int row) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(col - 1);
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace tk
