// The terminal's description (terminfo): the strings that move the cursor,
// set colours and modes, the key strings, and what the terminal can do. This
// is the only part of the program that reads terminfo; nothing here writes
// to the terminal.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tk::term {

class TerminalCodes {
 public:
  // The description of terminal type `term`; nothing, with `error` set, when
  // there is none or the terminal cannot be used full-screen (it cannot move
  // its cursor, or it is "dumb").
  static std::unique_ptr<TerminalCodes> Load(const std::string& term, std::string& error);

  // Strings with parameters, filled in; 1-based rows and columns.
  std::string MoveTo(int row, int col) const;
  std::string MoveToColumn(int col) const;  // "" when the terminal has none
  std::string ScrollRegion(int top, int bottom) const;  // "" when none
  std::string Foreground(int color) const;  // the terminal's colour numbers
  std::string Background(int color) const;
  // Button presses and releases, the wheel, in SGR form where the terminal
  // reports it (ReportsSgrMouse), else in the X10 form.
  std::string MouseReporting(bool on) const;
  // The character just written, `count` times more; "" when the terminal
  // has no such code or its description writes the character itself in
  // another place than first.
  std::string RepeatLast(int count) const;

  bool HasColumnMove() const { return !hpa.empty(); }
  bool HasScrollRegion() const { return !csr.empty() && !ind.empty() && !ri.empty(); }
  bool HasMouse() const { return !kmous.empty(); }
  bool HasRepeat() const { return !RepeatLast(2).empty(); }
  bool SgrMouse() const { return sgrMouse_; }
  // Whether writing the last cell of the screen would scroll it.
  bool LastCellScrolls() const { return autoMargins && !newlineGlitch; }

  // Plain strings, "" when the terminal has none.
  std::string clear, carriageReturn, resetAttributes, bold, reverse, underline;
  std::string hideCursor, showCursor, bell;
  std::string enterFullScreen, exitFullScreen;  // smcup / rmcup
  std::string keypadOn, keypadOff;              // smkx / rmkx
  std::string enterLineDrawing, exitLineDrawing, enableLineDrawing, lineDrawingPairs;  // acsc
  std::string deleteChar, insertChar, ind, ri;
  std::string lineDown;  // cud1
  bool autoMargins = false, newlineGlitch = false, backgroundErase = false;
  int colors = 0, colorPairs = 0, lines = 0, columns = 0;
  // Key strings and the PC key word each stands for (0: no key here).
  std::vector<std::pair<std::string, uint16_t>> keyStrings;

 private:
  TerminalCodes() = default;
  std::string cup, hpa, csr, setaf, setab, kmous, mouseMode, rep;
  bool sgrMouse_ = false;
};

// Whether a terminal reports the mouse in SGR form (xterm's mode 1006, any
// column), from its type and description: its XM string asks for 1006, or
// its kmous is the SGR report's start, or its type is one of the xterm-like
// families known to have it (xterm, tmux, screen as tmux names itself,
// rxvt-unicode, alacritty, kitty, foot, wezterm, vte, gnome, konsole). Other
// terminals keep the X10 form, which ends at column 223.
bool ReportsSgrMouse(const std::string& term, const std::string& kmous, const std::string& xm);

}  // namespace tk::term
