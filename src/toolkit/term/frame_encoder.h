// Turns the change from the cells a terminal shows to the cells it should
// show into the fewest bytes it can: only changed cells are written, colours
// are set only when they change, a line shifted sideways by one cell is
// shifted with one delete-character, a block of lines shifted up or down by
// one is scrolled in a scroll region, and short gaps are written over rather
// than jumped. The terminal's codes are given by the backend (from its
// description), so this knows nothing of any particular terminal.
#pragma once
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "toolkit/cell_grid.h"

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
};

class FrameEncoder {
 public:
  explicit FrameEncoder(FrameCodes codes);

  // The bytes that bring the terminal from what it shows to `next`, and the
  // cursor to `cursor` when given. Everything is written when what it shows
  // is not known (at first, and after Forget()).
  std::string Encode(const CellGrid& next, std::optional<Point> cursor);
  // The terminal was cleared or drawn by someone else.
  void Forget();
  const CellGrid& Shown() const { return shown_; }

 private:
  void ScrollBlocks(const CellGrid& next, std::string& out);
  void ScrollBlock(int top, int bottom, bool up, std::string& out);
  void ShiftLine(int row, int shift, std::string& out);
  void WriteChanges(int row, const CellGrid& next, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void SetPen(uint8_t attr, std::string& out);
  void AddStyles(uint8_t styles, std::string& out) const;
  void SetLineDrawing(bool on, std::string& out);
  bool UsesLineDrawing() const { return !codes_.enterLineDrawing.empty(); }
  int ChangedCells(int row, const CellGrid& next, int shift, int enough = std::numeric_limits<int>::max()) const;
  // Whether line `rowNext` of `next` is known to be on line `rowShown`.
  bool RowShown(const CellGrid& next, int rowNext, int rowShown) const;
  size_t Index(int col, int row) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(shown_.Columns()) + static_cast<size_t>(col - 1);
  }

  FrameCodes codes_;
  CellGrid shown_;
  std::vector<uint8_t> known_;     // per cell: 1 when what the terminal shows is known
  std::optional<Point> at_;        // the terminal's cursor, when known
  std::optional<uint8_t> pen_;     // the attribute the terminal writes in, when known
  std::optional<bool> lineDrawingOn_;  // whether it writes in its line-drawing set, when known
};

}  // namespace tk
