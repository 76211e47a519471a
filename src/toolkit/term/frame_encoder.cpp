#include "toolkit/term/frame_encoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace tk {
namespace {

// Below this many cells saved a shift or a scroll is not worth its codes.
constexpr int kShiftWorth = 6;
constexpr int kScrollWorth = 24;

uint8_t BackgroundOf(uint8_t attr) { return static_cast<uint8_t>((attr >> 4) & 0x07); }

// Cells are compared exactly, blanks too: a terminal may draw its cursor in
// a blank's foreground colour.
bool LooksSame(Cell a, Cell b) { return a == b; }

// A run of cells compared at once: a cell is its two bytes and nothing else.
static_assert(sizeof(Cell) == 2, "a cell is its character and its attribute");
bool SameCells(const Cell* a, const Cell* b, size_t count) { return std::memcmp(a, b, count * sizeof(Cell)) == 0; }

// The code at `index` of `cache`, made at its first use; one outside the
// cache is made each time, into `scratch`.
template <typename Make>
const std::string& Cached(std::vector<std::string>& cache, size_t index, Make make, std::string& scratch) {
  if (index >= cache.size()) {
    scratch = make();
    return scratch;
  }
  std::string& code = cache[index];
  if (code.empty()) code = make();
  return code;
}

}  // namespace

FrameEncoder::FrameEncoder(FrameCodes codes) : codes_(std::move(codes)) {}

void FrameEncoder::Forget() {
  std::fill(known_.begin(), known_.end(), uint8_t{0});
  at_.reset();
  atLineEnd_.reset();
  pen_.reset();
  lineDrawingOn_.reset();
  region_.reset();
}

bool FrameEncoder::MayHaveScrollRegion() const {
  return codes_.scrollRegion && region_ != std::pair<int, int>(1, shown_.Rows());
}

const std::string& FrameEncoder::Foreground(int pc) {
  const uint32_t bit = 1u << pc;
  if (codes_.foregroundOf && (coloursFilled_ & bit) == 0) {
    codes_.foreground[static_cast<size_t>(pc)] = codes_.foregroundOf(pc);
    coloursFilled_ |= bit;
  }
  return codes_.foreground[static_cast<size_t>(pc)];
}

const std::string& FrameEncoder::Background(int pc) {
  const uint32_t bit = 1u << (16 + pc);
  if (codes_.backgroundOf && (coloursFilled_ & bit) == 0) {
    codes_.background[static_cast<size_t>(pc)] = codes_.backgroundOf(pc);
    coloursFilled_ |= bit;
  }
  return codes_.background[static_cast<size_t>(pc)];
}

// The cache of a line's codes, made at its first use: a frame moves to few
// of the screen's cells, and 2,000 strings made at once cost the first frame
// more than the codes themselves.
std::vector<std::string>& FrameEncoder::LineCache(std::vector<std::vector<std::string>>& lines, int row,
                                                  size_t size) {
  std::vector<std::string>& line = lines[static_cast<size_t>(row - 1)];
  if (line.empty()) line.resize(size);
  return line;
}

const std::string& FrameEncoder::MoveCode(int row, int col) {
  const int columns = shown_.Columns();
  auto make = [&] { return codes_.moveTo(row, col); };
  if (row < 1 || row > shown_.Rows() || col < 1 || col > columns) {
    scratch_ = make();
    return scratch_;
  }
  std::vector<std::string>& line = LineCache(moves_, row, static_cast<size_t>(columns));
  return Cached(line, static_cast<size_t>(col - 1), make, scratch_);
}

const std::string& FrameEncoder::ColumnCode(int col) {
  const bool inside = col >= 1 && col <= shown_.Columns();
  return Cached(columnMoves_, inside ? static_cast<size_t>(col - 1) : columnMoves_.size(),
                [&] { return codes_.moveToColumn(col); }, scratch_);
}

const std::string& FrameEncoder::RegionCode(int top, int bottom) {
  const int rows = shown_.Rows();
  auto make = [&] { return codes_.scrollRegion(top, bottom); };
  if (top < 1 || bottom > rows || top > bottom) {
    scratch_ = make();
    return scratch_;
  }
  std::vector<std::string>& regions = LineCache(regions_, top, static_cast<size_t>(rows));
  return Cached(regions, static_cast<size_t>(bottom - 1), make, scratch_);
}

const std::string& FrameEncoder::RepeatCode(int count) {
  const size_t index = count >= 1 && count <= shown_.Columns() ? static_cast<size_t>(count - 1) : repeats_.size();
  return Cached(repeats_, index, [&] { return codes_.repeatLast(count); }, scratch_);
}

void FrameEncoder::Encode(const CellGrid& next, std::optional<Point> cursor, std::string& out,
                          const std::optional<ScrollHint>& scrolled) {
  const int rows = next.Rows(), columns = next.Columns();
  if (shown_.Rows() != rows || shown_.Columns() != columns) {
    shown_ = CellGrid(rows, columns);
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    known_.assign(cells, 0);
    moves_.assign(static_cast<size_t>(rows), {});
    columnMoves_.assign(static_cast<size_t>(columns), std::string());
    regions_.assign(static_cast<size_t>(rows), {});
    repeats_.assign(static_cast<size_t>(columns), std::string());
    at_.reset();
    atLineEnd_.reset();
    pen_.reset();
    lineDrawingOn_.reset();
    region_ = std::pair<int, int>(1, rows);  // as a terminal starts
  }
  attributesEnd_ = std::string::npos;
  if (codes_.backgroundErase && codes_.scrollRegion) {
    if (scrolled) {
      ScrollHinted(next, *scrolled, out);
    } else {
      ScrollBlocks(next, out);
    }
  }
  const size_t width = static_cast<size_t>(columns);
  for (int row = 1; row <= rows; ++row) {
    // A line of which nothing is known (scrolled in, or at first) is written
    // whole; a shift needs cells known to be right on it.
    if (std::memchr(known_.data() + Index(1, row), 1, width) == nullptr) {
      WriteChanges(row, next, out);
      continue;
    }
    const int unshifted = ChangedCells(row, next, 0);
    if (unshifted == 0) continue;
    if (codes_.backgroundErase && unshifted > kShiftWorth) {
      for (const int shift : {1, -1}) {
        const bool can = shift > 0 ? !codes_.deleteChar.empty() : !codes_.insertChar.empty();
        if (can && ChangedCells(row, next, shift, unshifted - kShiftWorth) + kShiftWorth < unshifted) {
          ShiftLine(row, shift, out);
          break;
        }
      }
    }
    WriteChanges(row, next, out);
  }
  if (cursor) MoveTo(cursor->row, cursor->col, out);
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

// Scrolling lines top..bottom saves writing more than a few cells.
bool FrameEncoder::ScrollPays(const CellGrid& next, int top, int bottom) const {
  int saved = 0;
  for (int r = top; r <= bottom && saved <= kScrollWorth; ++r) saved += ChangedCells(r, next, 0, kScrollWorth - saved);
  return saved > kScrollWorth;
}

// The lines the frame says moved are scrolled when they are on the terminal
// as the frame says, one line away.
void FrameEncoder::ScrollHinted(const CellGrid& next, const ScrollHint& hint, std::string& out) {
  if (hint.top < 1 || hint.bottom > next.Rows() || hint.bottom <= hint.top) return;
  const bool moved = hint.up ? RowShown(next, hint.top, hint.top + 1) : RowShown(next, hint.top + 1, hint.top);
  if (moved && ScrollPays(next, hint.top, hint.bottom)) ScrollBlock(hint.top, hint.bottom, hint.up, out);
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
      // Lines row .. last + 1 form the region.
      if (last > row && ScrollPays(next, row, last + 1)) ScrollBlock(row, last + 1, up, out);
      row = last + 2;
    }
  }
}

void FrameEncoder::ScrollBlock(int top, int bottom, bool up, std::string& out) {
  const int columns = shown_.Columns();
  const std::pair<int, int> region(top, bottom);
  if (region_ != region) {
    out += RegionCode(top, bottom);
    region_ = region;
    at_.reset();  // setting the region homes the cursor
    atLineEnd_.reset();
  }
  // The region stays set: the next step of a window scrolling line by line
  // is the move and the scroll alone. Nothing else the encoder writes
  // scrolls: it never writes past a line's last cell without a move.
  const int edge = up ? bottom : top;
  MoveTo(edge, 1, out);
  out += up ? codes_.scrollForward : codes_.scrollReverse;
  at_ = Point{1, edge};
  // Lines top..bottom move up (or down) by one on the terminal.
  const size_t width = static_cast<size_t>(columns);
  Cell* cells = shown_.Data();
  const size_t first = Index(1, top), moved = static_cast<size_t>(bottom - top) * width;
  const size_t to = up ? first : first + width, from = up ? first + width : first;
  std::memmove(cells + to, cells + from, moved * sizeof(Cell));
  std::memmove(known_.data() + to, known_.data() + from, moved);
  // The line shifted in is blank in the current background: written anew.
  const size_t shiftedIn = Index(1, edge);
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

void FrameEncoder::Mark(int row, int from, int to, const CellGrid& next) {
  if (to < from) return;
  const size_t at = Index(from, row), count = static_cast<size_t>(to - from + 1);
  std::memcpy(shown_.Data() + at, next.Cells().data() + at, count * sizeof(Cell));
  std::memset(known_.data() + at, 1, count);
}

int FrameEncoder::RepeatRun(int row, int col, int last, const CellGrid& next, std::string& out) {
  if (!codes_.repeatLast) return col;
  const size_t base = Index(1, row);
  const Cell* wanted = next.Cells().data() + base;
  const Cell* shown = shown_.Cells().data() + base;
  const Cell cell = wanted[col - 1];
  // A character of one ASCII byte, or of several where the terminal repeats
  // those too (tmux repeats no UTF-8 character); never one of the
  // line-drawing set, where what a terminal repeats varies.
  const std::string& glyph = codes_.glyph[cell.ch];
  const bool oneAsciiByte = glyph.size() == 1 && static_cast<uint8_t>(glyph[0]) < 0x80;
  if (!oneAsciiByte && !codes_.repeatsAnyCharacter) return col;
  if (UsesLineDrawing() && codes_.lineDrawing[cell.ch]) return col;
  // The run of the cell, as far as its last cell that needs writing.
  int need = col;
  for (int c = col + 1; c <= last && wanted[c - 1] == cell; ++c) {
    const size_t i = static_cast<size_t>(c - 1);
    if (!known_[base + i] || !LooksSame(wanted[i], shown[i])) need = c;
  }
  const int count = need - col;
  if (count < 1) return col;
  const std::string& code = RepeatCode(count);
  if (code.empty() || code.size() >= static_cast<size_t>(count) * glyph.size()) return col;
  out += code;
  Mark(row, col + 1, need, next);
  return need;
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
  // Writing the last cell would scroll the terminal: it is left as it is.
  const int last = codes_.lastCellScrolls && row == next.Rows() ? columns - 1 : columns;
  for (int col = 1; col <= columns; ++col) {
    if (same(col)) continue;
    if (col > last) {
      shown_.Set(col, row, wanted[col - 1]);  // left blank, as the terminal was cleared
      known_[base + static_cast<size_t>(col - 1)] = 1;
      continue;
    }
    // A short gap of cells already right in the current colours is written
    // over when that is shorter than moving across it.
    if (at_ && at_->row == row && at_->col < col && pen_) {
      // The move across the gap, as MoveTo would write it on this line.
      const std::string& move = codes_.moveToColumn ? ColumnCode(col) : MoveCode(row, col);
      size_t gapBytes = 0;
      bool writable = true;
      for (int c = at_->col; c < col && writable && gapBytes <= move.size(); ++c) {
        const Cell cell = wanted[c - 1];
        writable = LooksSame(cell, Cell{cell.ch, *pen_}) &&
                   (!UsesLineDrawing() || lineDrawingOn_ == codes_.lineDrawing[cell.ch]);
        gapBytes += codes_.glyph[cell.ch].size();
      }
      if (writable && gapBytes <= move.size()) {
        for (int c = at_->col; c < col; ++c) out += codes_.glyph[wanted[c - 1].ch];
      } else {
        out += move;
      }
      at_->col = col;
    }
    const Cell cell = wanted[col - 1];
    MoveTo(row, col, out);
    SetPen(cell.attr, out);
    if (UsesLineDrawing()) SetLineDrawing(codes_.lineDrawing[cell.ch], out);
    out += codes_.glyph[cell.ch];
    shown_.Set(col, row, cell);
    known_[base + static_cast<size_t>(col - 1)] = 1;
    col = RepeatRun(row, col, last, next, out);
    // The cells after it that are written just as they are go out at once:
    // in the same attribute and set, not right already (that is a gap for
    // the loop to weigh), and not beginning a run (for RepeatRun to weigh).
    while (col < last) {
      const size_t i = static_cast<size_t>(col);  // the next cell
      const Cell after = wanted[i];
      if (after.attr != cell.attr || (known_[base + i] && LooksSame(after, shown[i]))) break;
      if (UsesLineDrawing() && codes_.lineDrawing[after.ch] != codes_.lineDrawing[cell.ch]) break;
      if (col + 2 < last && wanted[i + 1] == after && wanted[i + 2] == after) break;
      out += codes_.glyph[after.ch];
      shown_.Data()[base + i] = after;
      known_[base + i] = 1;
      ++col;
    }
    if (col < columns) {
      at_ = Point{col + 1, row};
    } else {
      at_.reset();  // the terminal may be waiting to wrap
      if (!codes_.wrapsAtOnce && !codes_.lineDown.empty()) atLineEnd_ = row;
    }
  }
}

// A line feed moves the cursor down without scrolling: the line is not the
// last of the region the terminal scrolls in, nor of the screen.
bool FrameEncoder::MayGoDownFrom(int row) const {
  return !codes_.lineDown.empty() && !codes_.carriageReturn.empty() && region_ && row != region_->second &&
         row < shown_.Rows();
}

void FrameEncoder::MoveTo(int row, int col, std::string& out) {
  if (at_ && at_->row == row && at_->col == col) return;
  // A cursor that wrote a line's last cell is still on that line: a move
  // along the line (which also ends its wait to wrap) takes it anywhere.
  const std::optional<int> from = at_ ? std::optional<int>(at_->row) : atLineEnd_;
  atLineEnd_.reset();
  if (col == 1 && from && *from + 1 == row && MayGoDownFrom(*from)) {
    // The start of the next line: a carriage return and a line down.
    out += codes_.carriageReturn;
    out += codes_.lineDown;
  } else if (from && *from == row) {
    if (col == 1 && !codes_.carriageReturn.empty()) {
      out += codes_.carriageReturn;
    } else if (codes_.moveToColumn) {
      out += ColumnCode(col);
    } else {
      out += MoveCode(row, col);
    }
  } else {
    out += MoveCode(row, col);
  }
  at_ = Point{col, row};
}

void FrameEncoder::SetPen(uint8_t attr, std::string& out) {
  if (pen_ == attr) return;
  const uint8_t fg = attr & 0x0F, bg = BackgroundOf(attr);
  const uint8_t styles = codes_.styles[attr];
  // Only the reset takes an attribute away.
  if (!pen_ || (codes_.styles[*pen_] & ~styles) != 0) {
    AppendAttributeCode(codes_.resetAttributes, out);
    lineDrawingOn_.reset();  // the reset may leave the line-drawing set too
    AddStyles(styles, out);
    AppendAttributeCode(Foreground(fg), out);
    AppendAttributeCode(Background(bg), out);
  } else {
    AddStyles(static_cast<uint8_t>(styles & ~codes_.styles[*pen_]), out);
    // Colours that look alike here (bright as bold on 8 colours) are not set again.
    if (Foreground(*pen_ & 0x0F) != Foreground(fg)) AppendAttributeCode(Foreground(fg), out);
    if (Background(BackgroundOf(*pen_)) != Background(bg)) AppendAttributeCode(Background(bg), out);
  }
  pen_ = attr;
}

void FrameEncoder::AddStyles(uint8_t styles, std::string& out) {
  if (styles & kBold) AppendAttributeCode(codes_.bold, out);
  if (styles & kReverse) AppendAttributeCode(codes_.reverse, out);
  if (styles & kUnderline) AppendAttributeCode(codes_.underline, out);
}

namespace {

// Whether a code ends in an ECMA-48 attribute sequence (ESC [ numbers m), and
// where its numbers begin.
std::optional<size_t> AttributeNumbers(std::string_view code) {
  if (code.size() < 3 || code.back() != 'm') return std::nullopt;
  size_t start = code.size() - 1;
  while (start > 0 && (std::isdigit(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == ';')) --start;
  if (start < 2 || code[start - 1] != '[' || code[start - 2] != '\x1b') return std::nullopt;
  return start;
}

}  // namespace

// Attribute codes that follow one another as ECMA-48 sequences are written
// as one: ESC [ 0 ; 93 ; 44 m instead of ESC [ m ESC [ 93 m ESC [ 44 m.
void FrameEncoder::AppendAttributeCode(const std::string& code, std::string& out) {
  if (code.empty()) return;
  const std::optional<size_t> numbers = AttributeNumbers(code);
  if (codes_.joinAttributes && numbers && *numbers == 2 && attributesEnd_ == out.size()) {
    // The output ends in such a sequence: its "m" becomes ";" and the
    // numbers of this one follow (an empty list is a 0).
    const bool empty = out[out.size() - 2] == '[';
    out.back() = empty ? '0' : ';';
    if (empty) out += ';';
    const std::string_view more = std::string_view(code).substr(2, code.size() - 3);
    out += more.empty() ? std::string_view("0") : more;
    out += 'm';
  } else {
    out += code;
  }
  attributesEnd_ = numbers ? out.size() : std::string::npos;
}

void FrameEncoder::SetLineDrawing(bool on, std::string& out) {
  if (lineDrawingOn_ == on) return;
  out += on ? codes_.enterLineDrawing : codes_.exitLineDrawing;
  lineDrawingOn_ = on;
}

}  // namespace tk
