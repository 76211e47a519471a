// What the terminal shows: the program's 80 x 25 screen, centred on a larger
// terminal with the area around it blank, on a terminal of exactly 24 lines
// without its row kFoldedRow (which the program keeps windows off), or the
// request to enlarge a smaller one. Every frame goes out in one write, the first one too (the
// start-up strings, the clearing and the whole screen together); only the
// cells that changed are sent after it. The same frame encoder serves every
// terminal: 16 colours, 8 colours (bright as bold), monochrome, UTF-8 or the
// line-drawing set.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/term/frame_encoder.h"
#include "toolkit/screen.h"
#include "toolkit/term/glyphs.h"
#include "toolkit/term/terminal_codes.h"

namespace tk::term {

enum class ColorMode : uint8_t { Sixteen, Eight, Monochrome };

struct DisplaySetup {
  ColorMode colors = ColorMode::Sixteen;
  bool utf8 = true;
  // Where the terminal repeats a character, it repeats one of several bytes
  // (a UTF-8 line-drawing character) too.
  bool repeatsAnyCharacter = false;
  bool mouse = false;  // the mouse is reported (and switched off at the end)
};

class Display {
 public:
  // Writes nothing yet: the start-up strings go out with the first frame.
  Display(const TerminalCodes& codes, DisplaySetup setup, int fd, int columns, int rows);

  // The terminal's size changed: everything is drawn anew with the next frame.
  void Resize(int columns, int rows);
  bool TooSmall() const { return columns_ < kScreenColumns || rows_ < kFewestRows; }
  // The screen row the terminal leaves out: kFoldedRow on 24 lines, else 0.
  int HiddenRow() const { return !TooSmall() && rows_ < kScreenRows ? kFoldedRow : 0; }
  // The terminal cell of the screen's cell (1, 1), less one in each direction.
  Point Offset() const { return offset_; }
  // The screen's cell shown at a terminal cell (1-based; it may lie outside
  // the screen, beside a centred one).
  Point ScreenCell(Point terminalCell) const;

  // Shows `screen` with the mouse cell cursor at `mouseCell` when given, or
  // the request to enlarge the terminal while it is too small.
  void Show(const Screen& screen, std::optional<Point> mouseCell);
  void Beep();
  // Gives the terminal back: modes off, colours reset, cursor shown, the
  // full-screen mode left; one write. Nothing is written after it.
  void Stop();
  // The same for a suspension: the terminal is given back, and the next
  // frame takes it again and draws everything anew.
  void Suspend();

  // The request to enlarge, as lines wrapped to `columns`.
  static std::vector<std::string> EnlargeRequest(int columns, int rows);

 private:
  tk::FrameCodes MakeFrameCodes() const;
  CellGrid Composed(const Screen& screen, std::optional<Point> mouseCell) const;
  // The rows the terminal shows: all of them, or all but the hidden one.
  int ShownRows() const { return HiddenRow() != 0 ? kScreenRows - 1 : kScreenRows; }
  void Write(const std::string& bytes);
  std::string StartStrings() const;
  std::string LeaveStrings() const;
  void ShowEnlargeRequest(std::string& out);
  void ReleaseScrollRegion(std::string& out);

  const TerminalCodes& codes_;
  DisplaySetup setup_;
  int fd_;
  int columns_;
  int rows_;
  Point offset_{0, 0};
  GlyphTexts glyphs_;
  std::optional<FrameEncoder> encoder_;
  bool started_ = false;
  bool stopped_ = false;
  bool clearFirst_ = true;      // the terminal shows what was there before
  bool requestShown_ = false;   // the request to enlarge is on the terminal
  std::optional<bool> cursorShown_;
  bool releaseRegion_ = false;  // the terminal may scroll in less than its screen
  std::string out_;             // the bytes of a frame, kept for the next
};

}  // namespace tk::term
