// The terminal backend for real terminals. It puts together the parts in
// term/: the terminal's description (terminfo, from ncurses), the display
// (one write per frame), the input reader and key decoder (one read per
// burst, no wake-up while nothing happens), the signals, and the mouse. It
// is the only code that talks to the terminal: raw mode, colours, keys and
// mouse, code-page-437 glyphs, the terminal's size, and restoring the
// terminal on every way out.
#pragma once
#include <memory>
#include <string>

#include "toolkit/terminal.h"

namespace tk {

class CursesTerminal : public Terminal, public Clock {
 public:
  // Takes over the terminal; nothing, with `error` set, when it cannot (no
  // terminal, TERM unset, empty, "dumb" or a type that cannot move its
  // cursor). Nothing is written to the terminal when it fails.
  static std::unique_ptr<CursesTerminal> Start(std::string& error);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Gives the terminal back as it was; safe to call more than once.
  void Restore();
  // The signal (SIGHUP, SIGTERM, SIGINT, SIGQUIT) that made input report a
  // hangup, else 0.
  int HangupSignal() const;
  // Whether input reported a hangup because the user left (q, Esc, Ctrl-C,
  // F10) while the terminal was too small for the screen.
  bool LeftWhileTooSmall() const;

  void Present(const Screen& screen) override;
  Input WaitInput() override;
  Point PointerPosition() const override;
  bool HasMouse() const override;
  bool IsMonochrome() const override;
  int HiddenRow() const override;
  void Beep() override;

  void Delay(int milliseconds) override;
  uint64_t NowMillis() override;

  struct State;

 private:
  CursesTerminal();
  std::unique_ptr<State> state_;
};

}  // namespace tk
