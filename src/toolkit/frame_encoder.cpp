#include "toolkit/frame_encoder.h"

#include <algorithm>
#include <utility>

namespace tk {
namespace {

// Below this many cells saved a shift or a scroll is not worth its codes.
constexpr int kShiftWorth = 6;
constexpr int kScrollWorth = 24;

uint8_t Background(uint8_t attr) { return static_cast<uint8_t>((attr >> 4) & 0x07); }

// Cells are compared exactly, blanks too: a terminal may draw its cursor in
// a blank's foreground colour.
bool LooksSame(Cell a, Cell b) { return a == b; }

}  // namespace

FrameEncoder::FrameEncoder(TerminalCodes codes) : codes_(std::move(codes)) {}

void FrameEncoder::Forget() {
  std::fill(known_.begin(), known_.end(), false);
  at_.reset();
  pen_.reset();
}

std::string FrameEncoder::Encode(const CellGrid& next, std::optional<Point> cursor) {
  if (shown_.Rows() != next.Rows() || shown_.Columns() != next.Columns()) {
    shown_ = CellGrid(next.Rows(), next.Columns());
    known_.assign(static_cast<size_t>(next.Rows()) * static_cast<size_t>(next.Columns()), false);
    at_.reset();
    pen_.reset();
  }
  std::string out;
  if (codes_.backgroundErase && codes_.scrollRegion) ScrollBlocks(next, out);
  for (int row = 1; row <= next.Rows(); ++row) {
    if (codes_.backgroundErase) {
      const int unshifted = ChangedCells(row, next, 0);
      for (const int shift : {1, -1}) {
        const bool can = shift > 0 ? !codes_.deleteChar.empty() : !codes_.insertChar.empty();
        if (can && ChangedCells(row, next, shift) + kShiftWorth < unshifted) {
          ShiftLine(row, shift, out);
          break;
        }
      }
    }
    WriteChanges(row, next, out);
  }
  if (cursor) MoveTo(cursor->row, cursor->col, out);
  return out;
}

bool FrameEncoder::RowsEqual(const CellGrid& a, int rowA, const CellGrid& b, int rowB) const {
  for (int col = 1; col <= a.Columns(); ++col) {
    const size_t i = static_cast<size_t>(rowB - 1) * static_cast<size_t>(b.Columns()) + static_cast<size_t>(col - 1);
    if (!known_[i] || !LooksSame(a.At(col, rowA), b.At(col, rowB))) return false;
  }
  return true;
}

// Cells of `row` that would still have to be written if the line were first
// shifted left (shift 1) or right (shift -1) by one cell, or not at all (0).
int FrameEncoder::ChangedCells(int row, const CellGrid& next, int shift) const {
  const int columns = next.Columns();
  int changed = 0;
  for (int col = 1; col <= columns; ++col) {
    const int from = col + shift;
    if (from < 1 || from > columns) {
      ++changed;
      continue;
    }
    const size_t i = static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(from - 1);
    if (!known_[i] || !LooksSame(next.At(col, row), shown_.At(from, row))) ++changed;
  }
  return changed;
}

// Blocks of lines that moved up or down by one line as a whole are scrolled
// in a region instead of being written again.
void FrameEncoder::ScrollBlocks(const CellGrid& next, std::string& out) {
  const int rows = next.Rows();
  for (const bool up : {true, false}) {
    int row = 1;
    while (row <= rows) {
      // up: next line r is the shown line r + 1; down: next r + 1 is shown r.
      auto moved = [&](int r) {
        if (r + 1 > rows) return false;
        return up ? RowsEqual(next, r, shown_, r + 1) && !RowsEqual(next, r, shown_, r)
                  : RowsEqual(next, r + 1, shown_, r) && !RowsEqual(next, r + 1, shown_, r + 1);
      };
      if (!moved(row)) {
        ++row;
        continue;
      }
      int last = row;
      while (moved(last + 1)) ++last;
      // Lines row .. last + 1 form the region.
      int saved = 0;
      for (int r = row; r <= last + 1; ++r) saved += ChangedCells(r, next, 0);
      if (last > row && saved > kScrollWorth) ScrollBlock(row, last + 1, up, out);
      row = last + 2;
    }
  }
}

void FrameEncoder::ScrollBlock(int top, int bottom, bool up, std::string& out) {
  const int columns = shown_.Columns();
  out += codes_.scrollRegion(top, bottom);
  at_.reset();  // setting the region homes the cursor
  MoveTo(up ? bottom : top, 1, out);
  out += up ? codes_.scrollForward : codes_.scrollReverse;
  out += codes_.scrollRegion(1, shown_.Rows());
  at_.reset();
  auto index = [columns](int col, int row) {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(col - 1);
  };
  const int from = up ? top : bottom;
  const int to = up ? bottom : top;
  const int step = up ? 1 : -1;
  for (int row = from; row != to; row += step) {
    for (int col = 1; col <= columns; ++col) {
      shown_.Set(col, row, shown_.At(col, row + step));
      known_[index(col, row)] = known_[index(col, row + step)];
    }
  }
  // The line shifted in is blank in the current background: written anew.
  for (int col = 1; col <= columns; ++col) known_[index(col, to)] = false;
}

void FrameEncoder::ShiftLine(int row, int shift, std::string& out) {
  const int columns = shown_.Columns();
  MoveTo(row, 1, out);
  out += shift > 0 ? codes_.deleteChar : codes_.insertChar;
  auto index = [columns, row](int col) {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(columns) + static_cast<size_t>(col - 1);
  };
  if (shift > 0) {
    for (int col = 1; col < columns; ++col) {
      shown_.Set(col, row, shown_.At(col + 1, row));
      known_[index(col)] = known_[index(col + 1)];
    }
    known_[index(columns)] = false;
  } else {
    for (int col = columns; col > 1; --col) {
      shown_.Set(col, row, shown_.At(col - 1, row));
      known_[index(col)] = known_[index(col - 1)];
    }
    known_[index(1)] = false;
  }
}

void FrameEncoder::WriteChanges(int row, const CellGrid& next, std::string& out) {
  const int columns = next.Columns();
  const size_t base = static_cast<size_t>(row - 1) * static_cast<size_t>(columns);
  auto same = [&](int col) {
    return known_[base + static_cast<size_t>(col - 1)] && LooksSame(next.At(col, row), shown_.At(col, row));
  };
  for (int col = 1; col <= columns; ++col) {
    if (same(col)) continue;
    // A short gap of cells already right in the current colours is written
    // over when that is shorter than moving across it.
    if (at_ && at_->row == row && at_->col < col && pen_) {
      size_t gapBytes = 0;
      bool writable = true;
      for (int c = at_->col; c < col && writable; ++c) {
        const Cell cell = next.At(c, row);
        writable = LooksSame(cell, Cell{cell.ch, *pen_});
        gapBytes += codes_.glyph[cell.ch].size();
      }
      const size_t moveBytes = codes_.moveToColumn ? codes_.moveToColumn(col).size() : codes_.moveTo(row, col).size();
      if (writable && gapBytes <= moveBytes) {
        for (int c = at_->col; c < col; ++c) out += codes_.glyph[next.At(c, row).ch];
        at_->col = col;
      }
    }
    MoveTo(row, col, out);
    const Cell cell = next.At(col, row);
    SetPen(cell.attr, out);
    out += codes_.glyph[cell.ch];
    shown_.Set(col, row, cell);
    known_[base + static_cast<size_t>(col - 1)] = true;
    if (col < columns) {
      at_ = Point{col + 1, row};
    } else {
      at_.reset();  // the terminal may be waiting to wrap
    }
  }
}

void FrameEncoder::MoveTo(int row, int col, std::string& out) {
  if (at_ && at_->row == row && at_->col == col) return;
  if (at_ && at_->row == row) {
    if (col == 1 && !codes_.carriageReturn.empty()) {
      out += codes_.carriageReturn;
    } else if (codes_.moveToColumn) {
      out += codes_.moveToColumn(col);
    } else {
      out += codes_.moveTo(row, col);
    }
  } else {
    out += codes_.moveTo(row, col);
  }
  at_ = Point{col, row};
}

void FrameEncoder::SetPen(uint8_t attr, std::string& out) {
  if (pen_ == attr) return;
  const uint8_t fg = attr & 0x0F, bg = Background(attr);
  if (!pen_) {
    out += codes_.resetAttributes;
    out += codes_.foreground[fg];
    out += codes_.background[bg];
  } else {
    if ((*pen_ & 0x0F) != fg) out += codes_.foreground[fg];
    if (Background(*pen_) != bg) out += codes_.background[bg];
  }
  pen_ = attr;
}

}  // namespace tk
