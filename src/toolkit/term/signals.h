// The signals the terminal backend answers while it has the terminal: SIGHUP,
// SIGTERM, SIGINT and SIGQUIT ask the program to end (it rescues unsaved
// work, gives the terminal back and exits with 128 + the signal), SIGWINCH
// says the terminal changed size. Ctrl-C and Ctrl-\ typed on the keyboard are
// keys (the terminal is in raw mode), not signals.
//
// While a SignalWatch lives the signals are blocked; they are let through
// only inside the backend's waits (ppoll with WaitMask()), so that one that
// arrives just before a wait still ends it at once.
#pragma once
#include <signal.h>

namespace tk::term {

class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The signal mask to wait with: the one in force before the watch.
  const sigset_t* WaitMask() const { return &oldMask_; }

  // The signal that asked the program to end, 0 while none has; one that
  // waits blocked outside the backend's waits counts too.
  int EndSignal() const;
  // The same for the backend's own loop, which lets the signals in at each
  // wait: only those the handler has seen, without asking the kernel.
  int EndSignalSeen() const;
  // Whether the terminal changed size since the last call.
  bool TakeResize();

  // Gives the signals back their earlier handlers and mask; safe to call
  // more than once. The end signal seen stays known.
  void Release();

 private:
  bool active_ = false;
  sigset_t oldMask_{};
  struct sigaction oldHup_ {}, oldTerm_{}, oldInt_{}, oldQuit_{}, oldWinch_{};
};

}  // namespace tk::term
