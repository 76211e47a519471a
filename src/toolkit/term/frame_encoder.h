// Turns the change from the cells a terminal shows to the cells it should
// show into the fewest bytes it can: only changed cells are written, colours
// are set only when they change, a line shifted sideways by one cell is
// shifted with one delete-character, a block of lines shifted up or down by
// one is scrolled in a scroll region (the one the frame names, or one looked
// for), short gaps are written over rather than jumped, and a run of one cell is
// written once and repeated. The
// terminal's codes are given by the backend (from its description), so this
// knows nothing of any particular terminal.
#pragma once
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/cell_grid.h"
#include "toolkit/screen.h"

namespace tk {

inline constexpr uint8_t kBold = 1, kReverse = 2, kUnderline = 4;

// The strings the encoder writes a frame with, made by the display from the
// terminal's description (term::TerminalCodes) for one placement of the
// screen: the moves already take a centred screen's offset into account.
struct FrameCodes {
  std::function<std::string(int row, int col)> moveTo;  // 1-based
  std::function<std::string(int col)> moveToColumn;     // on the same line; may be null
  std::string carriageReturn = "\r";
  std::string resetAttributes;             // all attributes off
  std::array<std::string, 16> foreground;  // by PC colour; empty on a terminal without colours
  std::array<std::string, 8> background;   // by PC colour
  // Where given, the colours above are filled in from these at their first
  // use instead (most frames use a few of them).
  std::function<std::string(int pc)> foregroundOf, backgroundOf;
  // Attributes a PC attribute byte is shown with besides its colours (bright
  // as bold on 8 colours; reverse, bold, underline on a monochrome display).
  std::array<uint8_t, 256> styles{};       // by attribute byte: kBold | kReverse | kUnderline
  std::string bold, reverse, underline;
  std::array<std::string, 256> glyph;      // by code-page-437 code
  // Glyphs sent in the terminal's line-drawing set, and the strings that
  // enter and leave it; both empty when no glyph needs it.
  std::array<bool, 256> lineDrawing{};
  std::string enterLineDrawing, exitLineDrawing;
  // Writing the last cell would scroll the terminal: it is left as it is.
  bool lastCellScrolls = false;
  std::string deleteChar;                  // one cell; empty when the terminal has none
  std::string insertChar;                  // one blank cell; empty when none
  // Erased and shifted-in cells take the current background (bce); without
  // it the shifts are not used.
  bool backgroundErase = false;
  std::function<std::string(int top, int bottom)> scrollRegion;  // null when none
  std::string scrollForward;  // at the region's bottom line: all move up one
  std::string scrollReverse;  // at the region's top line: all move down one
  // The character just written, `count` times more; null when none.
  std::function<std::string(int count)> repeatLast;
  // Whether it repeats a character of several bytes too (else only one of a
  // single ASCII byte).
  bool repeatsAnyCharacter = false;
  // One line down in the same column (empty when none: then a cursor that
  // wrote a line's last cell is not moved from there either), and whether
  // writing a line's last cell moves the cursor to the next line at once
  // (instead of leaving it there until the next character).
  std::string lineDown;
  bool wrapsAtOnce = false;
  // Attribute codes that are ECMA-48 sequences (ESC [ numbers m) may be
  // joined into one: ESC [ 0 ; 93 ; 44 m for a reset and two colours.
  bool joinAttributes = false;
};

class FrameEncoder {
 public:
  explicit FrameEncoder(FrameCodes codes);

  // Appends to `out` the bytes that bring the terminal from what it shows to
  // `next`, and the cursor to `cursor` when given. Everything is written when
  // what it shows is not known (at first, and after Forget()). `scrolled`
  // names the lines that moved since the frame before, when the caller knows.
  void Encode(const CellGrid& next, std::optional<Point> cursor, std::string& out,
              const std::optional<ScrollHint>& scrolled = std::nullopt);
  std::string Encode(const CellGrid& next, std::optional<Point> cursor) {
    std::string out;
    Encode(next, cursor, out);
    return out;
  }
  // The terminal was cleared or drawn by someone else.
  void Forget();
  // Whether the terminal may scroll in less than its whole screen: a scroll
  // left a region set, or what it shows was forgotten since. Whoever writes
  // to the terminal past this encoder sets the whole screen again first.
  bool MayHaveScrollRegion() const;
  const CellGrid& Shown() const { return shown_; }

 private:
  void ScrollHinted(const CellGrid& next, const ScrollHint& hint, std::string& out);
  bool ScrollPays(const CellGrid& next, int top, int bottom) const;
  void ScrollBlocks(const CellGrid& next, std::string& out);
  void ScrollBlock(int top, int bottom, bool up, std::string& out);
  void ShiftLine(int row, int shift, std::string& out);
  void WriteChanges(int row, const CellGrid& next, std::string& out);
  // Writes `count` more of the cell just written at `col` by repeating it,
  // when that is possible here and shorter; the cells written.
  int RepeatRun(int row, int col, int last, const CellGrid& next, std::string& out);
  void Mark(int row, int from, int to, const CellGrid& next);
  void MoveTo(int row, int col, std::string& out);
  bool MayGoDownFrom(int row) const;
  void SetPen(uint8_t attr, std::string& out);
  void AppendAttributeCode(const std::string& code, std::string& out);
  void AddStyles(uint8_t styles, std::string& out);
  void SetLineDrawing(bool on, std::string& out);
  bool UsesLineDrawing() const { return !codes_.enterLineDrawing.empty(); }
  int ChangedCells(int row, const CellGrid& next, int shift, int enough = std::numeric_limits<int>::max()) const;
  // Whether line `rowNext` of `next` is known to be on line `rowShown`.
  bool RowShown(const CellGrid& next, int rowNext, int rowShown) const;
  size_t Index(int col, int row) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(shown_.Columns()) + static_cast<size_t>(col - 1);
  }

  const std::string& Foreground(int pc);
  const std::string& Background(int pc);
  const std::string& MoveCode(int row, int col);
  const std::string& ColumnCode(int col);
  const std::string& RegionCode(int top, int bottom);
  const std::string& RepeatCode(int count);
  static std::vector<std::string>& LineCache(std::vector<std::vector<std::string>>& lines, int row, size_t size);

  FrameCodes codes_;
  // Codes filled in once each, at their first use: moves by line and
  // column, scroll regions by top and bottom line, column moves, repeats.
  std::vector<std::vector<std::string>> moves_, regions_;
  std::vector<std::string> columnMoves_, repeats_;
  std::string scratch_;  // a code outside those filled in once
  uint32_t coloursFilled_ = 0;  // foregrounds (bits 0-15) and backgrounds (16-23) filled in
  CellGrid shown_;
  std::vector<uint8_t> known_;     // per cell: 1 when what the terminal shows is known
  std::optional<Point> at_;        // the terminal's cursor, when known
  std::optional<int> atLineEnd_;   // else the line whose last cell it wrote last, when known
  size_t attributesEnd_ = std::string::npos;  // where the output ends in an attribute code
  std::optional<uint8_t> pen_;     // the attribute the terminal writes in, when known
  std::optional<bool> lineDrawingOn_;  // whether it writes in its line-drawing set, when known
  // The lines the terminal scrolls in, when known: left set between frames,
  // so that a window scrolling line by line sets it once.
  std::optional<std::pair<int, int>> region_;
};

}  // namespace tk
