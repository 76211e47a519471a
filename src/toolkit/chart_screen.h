// An off-screen grid of text cells, written into once and then shown a
// rectangle at a time. Its cells take two bytes each and at most 65506 bytes
// in all, so a grid that would be empty or larger cannot be created.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/cell_grid.h"

namespace tk {

inline constexpr int64_t kChartScreenMaxBytes = 65506;

class ChartScreen {
 public:
  // Whether a grid of that many lines and columns is within the size limit:
  // at least one cell, at most 65506 bytes of cells.
  static bool Fits(int64_t lines, int64_t columns);
  // The grid, blank in attribute 7; nothing when it does not fit or when the
  // memory for it cannot be had.
  static std::optional<ChartScreen> Create(int64_t lines, int64_t columns);

  uint16_t Lines() const { return static_cast<uint16_t>(cells_.Rows()); }
  uint16_t Columns() const { return static_cast<uint16_t>(cells_.Columns()); }

  void Fill(Cell cell) { cells_.Fill(cell); }
  // Writes `text` from (column, line) to the right in one attribute; cells that
  // fall left of column 1 or right of the last column are dropped.
  void Write(int line, int column, std::string_view text, uint8_t attr);
  Cell At(int column, int line) const { return cells_.At(column, line); }

  // Fills `dest` of `target` with the cells beginning at (fromColumn, fromLine);
  // where the grid ends before `dest` does, the cells are `outside`.
  void CopyTo(CellGrid& target, int fromLine, int fromColumn, const Rect& dest, Cell outside) const;

 private:
  explicit ChartScreen(CellGrid cells) : cells_(std::move(cells)) {}
  CellGrid cells_;
};

}  // namespace tk
