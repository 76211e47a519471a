#include "toolkit/term/display.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tk::term {
namespace {

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey)
// as the terminal's colour numbers.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Terminal modes no description has: xterm's any-motion mouse tracking (so
// the pointer is known between clicks), modifyOtherKeys (so Ctrl-Enter is
// reported) and the keypad's application mode also where the description
// leaves it out (so that its + and - differ from the main keys).
constexpr const char* kMotionTrackingOn = "\x1b[?1003h";
// These modes outlive the program unless switched off, so each string that StartStrings sends to
// turn one on needs its counterpart in Stop.
constexpr const char* kMotionTrackingOff = "\x1b[?1003l";
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4;0m";
constexpr const char* kKeypadApplicationOn = "\x1b=";
constexpr const char* kKeypadApplicationOff = "\x1b>";

uint8_t StylesOf(uint8_t attr, ColorMode colors) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  switch (colors) {
    case ColorMode::Sixteen: return 0;
    // With eight colours the bright bit has no colour number of its own, so bold stands in for it.
    case ColorMode::Eight: return (fg & 8) ? kBold : 0;
    case ColorMode::Monochrome: {
      // As a monochrome PC display: any background is reverse video, a
      // bright foreground is bold, blue on black is underlined.
      uint8_t styles = 0;
      // For example, 0x70 is reversed only, 0x0F is bold, and 0x09 is both bold and underlined.
      if (bg != 0) styles |= kReverse;
      if (fg & 8) styles |= kBold;
      if (bg == 0 && (fg & 7) == 1) styles |= kUnderline;
      return styles;
    }
  }
  return 0;
}

// Lines of the words, none longer than `width` (a longer word is cut).
std::vector<std::string> Wrapped(const std::vector<std::string>& words, int width) {
  // A width of zero or less counts as 1; cast directly, a negative one would become a huge limit.
  const size_t w = static_cast<size_t>(width > 0 ? width : 1);
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    // The 1 is the joining space: at width 10, "Please" and "enlarge" would need 6 + 1 + 7 = 14,
    // so the second word starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = word.substr(0, w);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

Display::Display(const TerminalCodes& codes, DisplaySetup setup, int fd, int columns, int rows)
    : codes_(codes), setup_(setup), fd_(fd), columns_(columns), rows_(rows) {
  // The line-drawing pairs count only if the terminal has a string to enter that character set;
  // otherwise an empty list is passed.
  glyphs_ = setup_.utf8 ? Utf8Glyphs() : LineDrawingGlyphs(codes_.enterLineDrawing.empty() ? std::string()
                                                                                           : codes_.lineDrawingPairs);
  // Has to follow the choice of glyphs_, because Resize builds the encoder and EncoderCodes copies
  // the glyphs into it.
  Resize(columns, rows);
}

void Display::Resize(int columns, int rows) {
  // A scroll region the old frames left is given back with the next write.
  if (encoder_ && encoder_->MayHaveScrollRegion()) releaseRegion_ = true;
  columns_ = columns;
  rows_ = rows;
  offset_ = TooSmall() ? Point{0, 0} : Point{(columns - kScreenColumns) / 2, std::max(rows - kScreenRows, 0) / 2};
  encoder_.emplace(MakeFrameCodes());
  clearFirst_ = true;
}

tk::FrameCodes Display::MakeFrameCodes() const {
  tk::FrameCodes c;
  const TerminalCodes& codes = codes_;
  const Point off = offset_;
  // The encoder fills each code in once, at its first use.
  c.moveTo = [&codes, off](int row, int col) { return codes.MoveTo(row + off.row, col + off.col); };
  if (codes.HasColumnMove()) c.moveToColumn = [&codes, off](int col) { return codes.MoveToColumn(col + off.col); };
  c.carriageReturn = off.col == 0 ? codes.carriageReturn : std::string();
  c.resetAttributes = codes.resetAttributes;
  const ColorMode colors = setup_.colors;
  if (colors != ColorMode::Monochrome) {
    c.foregroundOf = [&codes, colors](int pc) {
      const int ansi = kAnsiOfPc[static_cast<size_t>(pc & 7)];
      return codes.Foreground(colors == ColorMode::Sixteen ? ansi + (pc & 8) : ansi);
    };
    c.backgroundOf = [&codes](int pc) { return codes.Background(kAnsiOfPc[static_cast<size_t>(pc)]); };
  }
  for (int attr = 0; attr < 256; ++attr)
    c.styles[static_cast<size_t>(attr)] = StylesOf(static_cast<uint8_t>(attr), setup_.colors);
  c.bold = codes.bold;
  c.reverse = codes.reverse;
  c.underline = codes.underline;
  c.glyph = glyphs_.text;
  c.lineDrawing = glyphs_.lineDrawing;
  if (!setup_.utf8) {
    c.enterLineDrawing = codes.enterLineDrawing;
    c.exitLineDrawing = codes.exitLineDrawing;
  }
  // Shifting cells sideways or lines up and down moves the blank area around
  // a centred screen too, so they are used only where the screen fills the
  // terminal.
  const bool fillsWidth = columns_ == kScreenColumns;
  const bool fills = fillsWidth && rows_ == ShownRows();
  if (fillsWidth) {
    c.deleteChar = codes.deleteChar;
    c.insertChar = codes.insertChar;
  }
  c.backgroundErase = codes.backgroundErase;
  // A terminal that repeats a character is a current one that takes
  // ECMA-48 codes (rep is one): attribute codes joined, and line feeds and
  // moves from a line's end as moves. Any other keeps the bytes it had.
  if (codes.HasRepeat()) {
    c.repeatLast = [&codes](int count) { return codes.RepeatLast(count); };
    c.repeatsAnyCharacter = setup_.repeatsAnyCharacter;
    c.joinAttributes = true;
    c.lineDown = codes.lineDown;
  }
  if (fills && codes.HasScrollRegion()) {
    c.scrollRegion = [&codes](int top, int bottom) { return codes.ScrollRegion(top, bottom); };
    c.scrollForward = codes.ind;
    c.scrollReverse = codes.ri;
  }
  c.lastCellScrolls = fills && codes.LastCellScrolls();
  c.wrapsAtOnce = codes.autoMargins && !codes.newlineGlitch;
  return c;
}

std::string Display::StartStrings() const {
  std::string out = codes_.enterFullScreen;
  if (!setup_.utf8) out += codes_.enableLineDrawing;
  out += codes_.keypadOn;
  out += kKeypadApplicationOn;
  out += kModifyOtherKeysOn;
  if (setup_.mouse) {
    out += codes_.MouseReporting(true);
    out += kMotionTrackingOn;
  }
  return out;
}

CellGrid Display::Composed(const Screen& screen, std::optional<Point> mouseCell) const {
  CellGrid cells = screen.cells;
  const bool mono = setup_.colors == ColorMode::Monochrome;
  if (mouseCell) {
    cells.Set(mouseCell->col, mouseCell->row,
              Cell{kMouseCursorChar, mono ? kMouseCursorMonoAttr : kMouseCursorAttr});
  }
  if (mono) {
    // Black on black shows nothing, as on the PC's monochrome display.
    for (int row = 1; row <= cells.Rows(); ++row)
      for (int col = 1; col <= cells.Columns(); ++col) {
        const Cell cell = cells.At(col, row);
        if ((cell.attr & 0x7F) == 0 && cell.ch != ' ') cells.Set(col, row, Cell{' ', cell.attr});
      }
  }
  if (!setup_.utf8) DistinguishDoubleLines(cells);
  if (HiddenRow() == 0) return cells;
  CellGrid shown(kScreenRows - 1, kScreenColumns);
  for (int row = 1; row <= shown.Rows(); ++row) {
    const int from = row < kFoldedRow ? row : row + 1;
    for (int col = 1; col <= kScreenColumns; ++col) shown.Set(col, row, cells.At(col, from));
  }
  return shown;
}

Point Display::ScreenCell(Point terminalCell) const {
  Point at{terminalCell.col - offset_.col, terminalCell.row - offset_.row};
  if (HiddenRow() != 0 && at.row >= kFoldedRow) ++at.row;
  return at;
}

void Display::Show(const Screen& screen, std::optional<Point> mouseCell) {
  if (stopped_) return;
  std::string& out = out_;
  out.clear();
  if (!started_) {
    out += StartStrings();
    started_ = true;
  }
  ReleaseScrollRegion(out);
  if (TooSmall()) {
    ShowEnlargeRequest(out);
    Write(out);
    return;
  }
  const TextCursor& cursor = screen.cursor;
  const int hidden = HiddenRow();
  const bool showCursor = cursor.visible && cursor.at.col >= 1 && cursor.at.col <= kScreenColumns &&
                          cursor.at.row >= 1 && cursor.at.row <= kScreenRows && cursor.at.row != hidden;
  if (cursorShown_ != showCursor && !showCursor) out += codes_.hideCursor;
  if (clearFirst_ || requestShown_) {
    out += codes_.resetAttributes;
    out += codes_.clear;
    encoder_->Forget();
    clearFirst_ = false;
    requestShown_ = false;
  }
  std::optional<Point> cursorAt = showCursor ? std::optional<Point>(cursor.at) : std::nullopt;
  if (cursorAt && hidden != 0 && cursorAt->row > hidden) --cursorAt->row;
  // The screen's own cells where nothing is drawn over them or changed.
  const bool asDrawn = !mouseCell && setup_.utf8 && setup_.colors != ColorMode::Monochrome && hidden == 0;
  // Lines from the folded one on are a line higher on the terminal: a
  // scroll that reaches them is left for the encoder to find.
  std::optional<ScrollHint> scrolled = screen.scrolled;
  if (scrolled && hidden != 0 && scrolled->bottom >= kFoldedRow) scrolled.reset();
  if (asDrawn) {
    encoder_->Encode(screen.cells, cursorAt, out, scrolled);
  } else {
    encoder_->Encode(Composed(screen, mouseCell), cursorAt, out, scrolled);
  }
  if (cursorShown_ != showCursor && showCursor) out += codes_.showCursor;
  cursorShown_ = showCursor;
  Write(out);
}

std::vector<std::string> Display::EnlargeRequest(int columns, int rows) {
  const std::string need = std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows);
  const std::string has = std::to_string(columns) + " x " + std::to_string(rows);
  std::vector<std::string> lines = Wrapped(
      {"Please", "enlarge", "the", "terminal", "to", "at", "least", need, "(it", "is", has + ").", "q: quit"}, columns);
  // At 20 x 3 the full sentence wraps to four lines, so the short form is taken, which needs two.
  // If even that is too tall, its last lines are cut off.
  if (static_cast<int>(lines.size()) > rows) lines = Wrapped({"Needs", need + ",", "has", has + ".", "q: quit"}, columns);
  if (static_cast<int>(lines.size()) > rows) lines.resize(static_cast<size_t>(rows > 0 ? rows : 0));
  return lines;
}

void Display::ShowEnlargeRequest(std::string& out) {
  if (cursorShown_ != false) out += codes_.hideCursor;
  cursorShown_ = false;
  out += codes_.resetAttributes;
  out += codes_.clear;
  const std::vector<std::string> lines = EnlargeRequest(columns_, rows_);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The request starts at the terminal's own corner, without the centring offset.
    out += codes_.MoveTo(static_cast<int>(i) + 1, 1);
    out += lines[i];
  }
  requestShown_ = true;
  // The terminal now holds text that the encoder did not send.
  encoder_->Forget();
}

void Display::Beep() {
  if (!stopped_) Write(codes_.bell);
}

void Display::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (!started_) return;  // nothing was written, nothing to undo
  Write(LeaveStrings());
}

void Display::Suspend() {
  if (stopped_ || !started_) return;
  Write(LeaveStrings());
  started_ = false;
  clearFirst_ = true;
  cursorShown_.reset();
}

std::string Display::LeaveStrings() const {
  std::string out;
  // The whole screen to scroll in again, where a scroll left a region set.
  if (releaseRegion_ || encoder_->MayHaveScrollRegion()) out += codes_.ScrollRegion(1, rows_);
  if (setup_.mouse) {
    out += kMotionTrackingOff;
    out += codes_.MouseReporting(false);
  }
  out += kModifyOtherKeysOff;
  out += codes_.keypadOff;
  out += kKeypadApplicationOff;
  out += codes_.resetAttributes;
  if (!setup_.utf8) out += codes_.exitLineDrawing;
  out += codes_.MoveTo(rows_, 1);
  out += codes_.showCursor;
  out += codes_.exitFullScreen;
  return out;
}

void Display::ReleaseScrollRegion(std::string& out) {
  if (!releaseRegion_) return;
  out += codes_.ScrollRegion(1, rows_);  // the cursor goes home; every frame moves it first
  releaseRegion_ = false;
}

void Display::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A single call may take only part of the bytes, so the loop goes on from done; a call
    // interrupted by a signal is repeated.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; input will tell
    done += static_cast<size_t>(n);
  }
}

}  // namespace tk::term
