// The terminal backend for real terminals, on ncursesw. It is the only code
// that talks to the terminal: raw mode, colours, key and mouse decoding,
// code-page-437 glyphs, resizing and restoring the terminal on every way out.
#pragma once
#include <memory>
#include <string>

#include "toolkit/terminal.h"

namespace tk {

class CursesTerminal : public Terminal, public Clock {
 public:
  // Takes over the terminal; nothing, with `error` set, when it cannot.
  static std::unique_ptr<CursesTerminal> Start(std::string& error);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Gives the terminal back as it was; safe to call more than once.
  void Restore();
  // The signal (SIGHUP, SIGTERM) that made input report a hangup, else 0.
  int HangupSignal() const;

  void Present(const Screen& screen) override;
  Input WaitInput() override;
  Point PointerPosition() const override;
  bool HasMouse() const override;
  bool IsMonochrome() const override;
  void Beep() override;

  void Delay(int milliseconds) override;
  uint64_t NowMillis() override;

  struct State;

 private:
  CursesTerminal();
  std::unique_ptr<State> state_;
};

}  // namespace tk
