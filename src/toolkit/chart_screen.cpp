/*
 * Wraps a CellGrid whose size is checked before its memory is requested. The private constructor
 * makes Create the way to a sized grid; Write and CopyTo then swap line-first arguments into the
 * grid's column-first order.
 */
#include "toolkit/chart_screen.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace tk {

bool ChartScreen::Fits(int64_t lines, int64_t columns) {
  if (lines < 1 || columns < 1) return false;
  // Checked one factor at a time so that the product cannot overflow.
  if (lines > kChartScreenMaxBytes || columns > kChartScreenMaxBytes) return false;
  // Two bytes per cell: 80 lines of 409 columns take 65440 bytes and fit, 410 columns take 65600
  // and do not.
  return lines * columns * 2 <= kChartScreenMaxBytes;
}

std::optional<ChartScreen> ChartScreen::Create(int64_t lines, int64_t columns) {
  if (!Fits(lines, columns)) return std::nullopt;
  try {
    return ChartScreen(CellGrid(static_cast<int>(lines), static_cast<int>(columns), Cell{' ', 0x07}));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

void ChartScreen::Write(int line, int column, std::string_view text, uint8_t attr) {
  cells_.Write(column, line, text, attr);
}

void ChartScreen::CopyTo(CellGrid& target, int fromLine, int fromColumn, const Rect& dest, Cell outside) const {
  target.CopyFrom(cells_, fromColumn, fromLine, dest, outside);
}

}  // namespace tk
