#include "toolkit/curses_terminal.h"

#include <ncursesw/curses.h>

#include <chrono>
#include <clocale>
#include <thread>

#include "toolkit/cp437.h"

namespace tk {

struct CursesTerminal::State {
  bool active = false;
  bool monochrome = false;
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {}

std::unique_ptr<CursesTerminal> CursesTerminal::Start(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (!initscr()) {
    error = "cannot start the terminal";
    return nullptr;
  }
  std::unique_ptr<CursesTerminal> t(new CursesTerminal());
  t->state_->active = true;
  raw();
  noecho();
  keypad(stdscr, TRUE);
  t->state_->monochrome = !has_colors();
  if (!t->state_->monochrome) {
    start_color();
    for (short bg = 0; bg < 8; ++bg)
      for (short fg = 0; fg < 8; ++fg) init_pair(static_cast<short>(bg * 8 + fg + 1), fg, bg);
  }
  return t;
}

CursesTerminal::~CursesTerminal() { Restore(); }

void CursesTerminal::Restore() {
  if (!state_->active) return;
  state_->active = false;
  endwin();
}

int CursesTerminal::HangupSignal() const { return 0; }

void CursesTerminal::Present(const Screen& screen) {
  static const short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      const Cell c = screen.cells.At(col, row);
      const std::string glyph = Cp437ToUtf8(c.ch);
      wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(c.ch)), 0};
      attr_t attrs = 0;
      short pair = 0;
      if (!state_->monochrome) {
        pair = static_cast<short>(kAnsi[(c.attr >> 4) & 7] * 8 + kAnsi[c.attr & 7] + 1);
        if (c.attr & 0x08) attrs |= A_BOLD;
      }
      cchar_t cc;
      setcchar(&cc, wc, attrs, pair, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);
    }
  }
  if (screen.cursor.visible) {
    curs_set(1);
    move(screen.cursor.at.row - 1, screen.cursor.at.col - 1);
  } else {
    curs_set(0);
  }
  refresh();
}

Input CursesTerminal::WaitInput() {
  for (;;) {
    const int ch = getch();
    switch (ch) {
      case KEY_UP: return Input::Key(key::Up);
      case KEY_DOWN: return Input::Key(key::Down);
      case KEY_LEFT: return Input::Key(key::Left);
      case KEY_RIGHT: return Input::Key(key::Right);
      case KEY_HOME: return Input::Key(key::Home);
      case KEY_END: return Input::Key(key::End);
      case KEY_PPAGE: return Input::Key(key::PgUp);
      case KEY_NPAGE: return Input::Key(key::PgDn);
      case KEY_IC: return Input::Key(key::Ins);
      case KEY_DC: return Input::Key(key::Del);
      case KEY_BACKSPACE: return Input::Key(key::Backspace);
      case KEY_RESIZE: return Input::Resized();
      case 27: return Input::Key(key::Esc);
      case 13:
      case 10: return Input::Key(key::Enter);
      case 9: return Input::Key(key::Tab);
      default: break;
    }
    if (ch >= KEY_F(1) && ch <= KEY_F(10)) return Input::Key(static_cast<uint16_t>(key::F1 + ((ch - KEY_F(1)) << 8)));
    if (ch >= 32 && ch < 127) return Input::Key(key::ForChar(static_cast<uint8_t>(ch)));
  }
}

Point CursesTerminal::PointerPosition() const { return {1, 1}; }
bool CursesTerminal::HasMouse() const { return false; }
bool CursesTerminal::IsMonochrome() const { return state_->monochrome; }
void CursesTerminal::Beep() { beep(); }

void CursesTerminal::Delay(int milliseconds) {
  refresh();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t CursesTerminal::NowMillis() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace tk
