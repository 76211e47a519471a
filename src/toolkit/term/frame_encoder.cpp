#include "toolkit/term/frame_encoder.h"

#include <algorithm>
#include <cstring>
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

// A run of cells compared at once: a cell is its two bytes and nothing else.
static_assert(sizeof(Cell) == 2, "a cell is its character and its attribute");
bool SameCells(const Cell* a, const Cell* b, size_t count) { return std::memcmp(a, b, count * sizeof(Cell)) == 0; }

}  // namespace

FrameEncoder::FrameEncoder(FrameCodes codes) : codes_(std::move(codes)) {}

void FrameEncoder::Forget() {
  std::fill(known_.begin(), known_.end(), uint8_t{0});
  at_.reset();
  pen_.reset();
  lineDrawingOn_.reset();
}

std::string FrameEncoder::Encode(const CellGrid& next, std::optional<Point> cursor) {
  if (shown_.Rows() != next.Rows() || shown_.Columns() != next.Columns()) {
    shown_ = CellGrid(next.Rows(), next.Columns());
    known_.assign(static_cast<size_t>(next.Rows()) * static_cast<size_t>(next.Columns()), 0);
    at_.reset();
    pen_.reset();
    lineDrawingOn_.reset();
  }
  std::string out;
  out.reserve(1024);
  if (codes_.backgroundErase && codes_.scrollRegion) ScrollBlocks(next, out);
  for (int row = 1; row <= next.Rows(); ++row) {
    const int unshifted = ChangedCells(row, next, 0);
    if (unshifted == 0) continue;
    if (codes_.backgroundErase && unshifted > kShiftWorth) {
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

bool FrameEncoder::RowShown(const CellGrid& next, int rowNext, int rowShown) const {
  const size_t columns = static_cast<size_t>(next.Columns());
  const Cell* wanted = next.Cells().data() + Index(1, rowNext);
  const Cell* shown = shown_.Cells().data() + Index(1, rowShown);
  const uint8_t* known = known_.data() + Index(1, rowShown);
  return std::memchr(known, 0, columns) == nullptr && SameCells(wanted, shown, columns);
}

// Cells of `row` that would still have to be written if the line were first
// shifted left (shift 1) or right (shift -1) by one cell, or not at all (0);
// the count stops once it is above `enough`.
int FrameEncoder::ChangedCells(int row, const CellGrid& next, int shift, int enough) const {
  const int columns = next.Columns();
  const Cell* wanted = next.Cells().data() + Index(1, row);
  const Cell* shown = shown_.Cells().data() + Index(1, row);
  const uint8_t* known = known_.data() + Index(1, row);
  const size_t width = static_cast<size_t>(columns);
  if (shift == 0 && std::memchr(known, 0, width) == nullptr && SameCells(wanted, shown, width)) return 0;
  int changed = 0;
  for (int i = 0; i < columns && changed <= enough; ++i) {
    const int from = i + shift;
    if (from < 0 || from >= columns || !known[from] || !(wanted[i] == shown[from])) ++changed;
  }
  return changed;
}

// Blocks of lines that moved up or down by one line as a whole are scrolled
// in a region instead of being written again.
void FrameEncoder::ScrollBlocks(const CellGrid& next, std::string& out) {
  const int rows = next.Rows();
  for (const bool up : {true, false}) {
    // up: next line r is the shown line r + 1; down: next r + 1 is shown r.
    auto moved = [&](int r) {
      if (r + 1 > rows) return false;
      return up ? RowShown(next, r, r + 1) && !RowShown(next, r, r)
                : RowShown(next, r + 1, r) && !RowShown(next, r + 1, r + 1);
    };
    int row = 1;
    while (row <= rows) {
      if (!moved(row)) {
        ++row;
        continue;
      }
      int last = row;
      while (moved(last + 1)) ++last;
      // Lines row .. last + 1 form the region; it is scrolled when that
      // saves writing more than a few cells.
      if (last > row) {
        int saved = 0;
        for (int r = row; r <= last + 1 && saved <= kScrollWorth; ++r)
          saved += ChangedCells(r, next, 0, kScrollWorth - saved);
        if (saved > kScrollWorth) ScrollBlock(row, last + 1, up, out);
      }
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
  // Lines top..bottom move up (or down) by one on the terminal.
  const size_t width = static_cast<size_t>(columns);
  Cell* cells = shown_.Data();
  const size_t first = Index(1, top), moved = static_cast<size_t>(bottom - top) * width;
  const size_t to = up ? first : first + width, from = up ? first + width : first;
  std::memmove(cells + to, cells + from, moved * sizeof(Cell));
  std::memmove(known_.data() + to, known_.data() + from, moved);
  // The line shifted in is blank in the current background: written anew.
  const size_t shiftedIn = Index(1, up ? bottom : top);
  std::fill_n(known_.begin() + static_cast<long>(shiftedIn), width, uint8_t{0});
}

void FrameEncoder::ShiftLine(int row, int shift, std::string& out) {
  const size_t columns = static_cast<size_t>(shown_.Columns());
  MoveTo(row, 1, out);
  out += shift > 0 ? codes_.deleteChar : codes_.insertChar;
  Cell* cells = shown_.Data() + Index(1, row);
  uint8_t* known = known_.data() + Index(1, row);
  if (shift > 0) {  // everything moves one cell left; the last one is blank
    std::memmove(cells, cells + 1, (columns - 1) * sizeof(Cell));
    std::memmove(known, known + 1, columns - 1);
    known[columns - 1] = 0;
  } else {
    std::memmove(cells + 1, cells, (columns - 1) * sizeof(Cell));
    std::memmove(known + 1, known, columns - 1);
    known[0] = 0;
  }
}

void FrameEncoder::WriteChanges(int row, const CellGrid& next, std::string& out) {
  const int columns = next.Columns();
  const size_t base = Index(1, row);
  const Cell* wanted = next.Cells().data() + base;
  const Cell* shown = shown_.Cells().data() + base;
  auto same = [&](int col) {
    const size_t i = static_cast<size_t>(col - 1);
    return known_[base + i] && LooksSame(wanted[i], shown[i]);
  };
  for (int col = 1; col <= columns; ++col) {
    if (same(col)) continue;
    // A short gap of cells already right in the current colours is written
    // over when that is shorter than moving across it.
    if (at_ && at_->row == row && at_->col < col && pen_) {
      // The move across the gap, as MoveTo would write it on this line.
      const std::string move = codes_.moveToColumn ? codes_.moveToColumn(col) : codes_.moveTo(row, col);
      size_t gapBytes = 0;
      bool writable = true;
      for (int c = at_->col; c < col && writable && gapBytes <= move.size(); ++c) {
        const Cell cell = next.At(c, row);
        writable = LooksSame(cell, Cell{cell.ch, *pen_}) &&
                   (!UsesLineDrawing() || lineDrawingOn_ == codes_.lineDrawing[cell.ch]);
        gapBytes += codes_.glyph[cell.ch].size();
      }
      if (writable && gapBytes <= move.size()) {
        for (int c = at_->col; c < col; ++c) out += codes_.glyph[next.At(c, row).ch];
      } else {
        out += move;
      }
      at_->col = col;
    }
    const Cell cell = wanted[col - 1];
    if (codes_.lastCellScrolls && row == next.Rows() && col == columns) {
      shown_.Set(col, row, cell);  // left blank, as the terminal was cleared
      known_[base + static_cast<size_t>(col - 1)] = 1;
      continue;
    }
    MoveTo(row, col, out);
    SetPen(cell.attr, out);
    if (UsesLineDrawing()) SetLineDrawing(codes_.lineDrawing[cell.ch], out);
    out += codes_.glyph[cell.ch];
    shown_.Set(col, row, cell);
    known_[base + static_cast<size_t>(col - 1)] = 1;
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
  const uint8_t styles = codes_.styles[attr];
  // Only the reset takes an attribute away.
  if (!pen_ || (codes_.styles[*pen_] & ~styles) != 0) {
    out += codes_.resetAttributes;
    lineDrawingOn_.reset();  // the reset may leave the line-drawing set too
    AddStyles(styles, out);
    out += codes_.foreground[fg];
    out += codes_.background[bg];
  } else {
    AddStyles(static_cast<uint8_t>(styles & ~codes_.styles[*pen_]), out);
    // Colours that look alike here (bright as bold on 8 colours) are not set again.
    if (codes_.foreground[*pen_ & 0x0F] != codes_.foreground[fg]) out += codes_.foreground[fg];
    if (codes_.background[Background(*pen_)] != codes_.background[bg]) out += codes_.background[bg];
  }
  pen_ = attr;
}

void FrameEncoder::AddStyles(uint8_t styles, std::string& out) const {
  if (styles & kBold) out += codes_.bold;
  if (styles & kReverse) out += codes_.reverse;
  if (styles & kUnderline) out += codes_.underline;
}

void FrameEncoder::SetLineDrawing(bool on, std::string& out) {
  if (lineDrawingOn_ == on) return;
  out += on ? codes_.enterLineDrawing : codes_.exitLineDrawing;
  lineDrawingOn_ = on;
}

}  // namespace tk
