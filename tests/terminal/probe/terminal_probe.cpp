// A small program for the terminal tests: it runs the ncurses backend alone
// and shows what it decodes (every input as its PC key word or mouse button),
// the 256 code-page-437 glyphs and a table of attributes, so the tests can
// check key decoding, glyphs and colours cell by cell in a real terminal.
#include <cstdio>
#include <deque>
#include <string>

#include "toolkit/term/curses_terminal.h"

namespace {

std::string Describe(const tk::Input& in) {
  char text[64];
  switch (in.kind) {
    case tk::InputKind::Key: std::snprintf(text, sizeof text, "KEY %04X", in.key); break;
    case tk::InputKind::Mouse: {
      const char* name = in.button == tk::MouseButton::Left    ? "Left"
                         : in.button == tk::MouseButton::Right ? "Right"
                         : in.button == tk::MouseButton::Both  ? "Both"
                                                               : "None";
      std::snprintf(text, sizeof text, "MOUSE %s %d,%d", name, in.at.col, in.at.row);
      break;
    }
    case tk::InputKind::Resize: std::snprintf(text, sizeof text, "RESIZE"); break;
    case tk::InputKind::Hangup: std::snprintf(text, sizeof text, "HANGUP"); break;
    case tk::InputKind::Untypable: std::snprintf(text, sizeof text, "UNTYPABLE"); break;
    case tk::InputKind::Wheel: {
      const char* turn = in.wheel == tk::WheelTurn::Up     ? "Up"
                         : in.wheel == tk::WheelTurn::Down ? "Down"
                         : in.wheel == tk::WheelTurn::Left ? "Left"
                                                           : "Right";
      std::snprintf(text, sizeof text, "WHEEL %s %d,%d", turn, in.at.col, in.at.row);
      break;
    }
  }
  return text;
}

void Draw(tk::Screen& screen, const tk::CursesTerminal& terminal, const std::deque<std::string>& history,
          int count) {
  tk::CellGrid& cells = screen.cells;
  cells.Fill(tk::Cell{' ', 0x07});
  char status[80];
  const tk::Point p = terminal.PointerPosition();
  std::snprintf(status, sizeof status, "probe mono=%d mouse=%d pointer=%d,%d", terminal.IsMonochrome() ? 1 : 0,
                terminal.HasMouse() ? 1 : 0, p.col, p.row);
  cells.Write(1, 1, status, 0x07);
  // Row 2: how many inputs so far and the last one; row 3: the one before.
  const std::string last = history.empty() ? "-" : history.back();
  const std::string before = history.size() < 2 ? "-" : history[history.size() - 2];
  cells.Write(1, 2, "last: #" + std::to_string(count) + " " + last, 0x07);
  cells.Write(1, 3, "before: " + before, 0x07);
  // Glyphs: code 16*r+c at column 5+c, row 5+r.
  for (int code = 0; code < 256; ++code)
    cells.Set(5 + code % 16, 5 + code / 16, tk::Cell{static_cast<uint8_t>(code), 0x07});
  // Attributes: row 22 foregrounds 0-15 on black, row 23 backgrounds 0-7 under
  // bright white, each as the letter X at column 1+attr index.
  for (int fg = 0; fg < 16; ++fg) cells.Set(1 + fg, 22, tk::Cell{'X', static_cast<uint8_t>(fg)});
  for (int bg = 0; bg < 8; ++bg) cells.Set(1 + bg, 23, tk::Cell{'X', static_cast<uint8_t>((bg << 4) | 0x0F)});
  cells.Write(1, 25, "end of probe screen", 0x07);
  cells.Set(80, 1, tk::Cell{'Y', 0x07});  // the corners, the last one included
  cells.Set(80, 25, tk::Cell{'Z', 0x07});
  screen.mouseCursorShown = terminal.HasMouse();
}

}  // namespace

int main() {
  std::string error;
  auto terminal = tk::CursesTerminal::Start(error);
  if (!terminal) {
    std::fprintf(stderr, "probe: %s\n", error.c_str());
    return 1;
  }
  tk::Screen screen;
  std::deque<std::string> history;
  int escapes = 0;
  int count = 0;
  for (;;) {
    Draw(screen, *terminal, history, count);
    terminal->Present(screen);
    const tk::Input in = terminal->WaitInput();
    if (in.kind == tk::InputKind::Hangup) break;
    history.push_back(Describe(in));
    ++count;
    if (history.size() > 6) history.pop_front();
    escapes = in.IsKey(tk::key::Esc) ? escapes + 1 : 0;
    if (escapes == 3) break;
  }
  const int signal = terminal->HangupSignal();
  terminal->Restore();
  return signal ? 128 + signal : 0;
}
