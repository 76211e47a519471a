// The signals the terminal backend answers while it has the terminal: SIGHUP,
// SIGTERM, SIGINT and SIGQUIT ask the program to end (it rescues unsaved
// work, gives the terminal back and exits with 128 + the signal), SIGWINCH
// says the terminal changed size, SIGTSTP, SIGTTIN and SIGTTOU ask it to
// suspend (the backend gives the terminal back, stops, and takes it again when
// continued), SIGCONT says it was continued. Ctrl-C and Ctrl-\ typed on the
// keyboard are keys (the terminal is in raw mode), not signals.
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
  // Whether a signal asked the program to suspend since the last call.
  bool TakeSuspend();
  // Whether the program was continued (after a stop it did not make itself)
  // since the last call.
  bool TakeContinue();

  // Stops the program as Ctrl-Z does in a shell: the process group the shell
  // made for it gets SIGTSTP. Returns once it is continued, true; false at
  // once when it was not stopped (a group no shell looks after is not).
  bool StopProgram();

  // Gives the signals back their earlier handlers and mask; safe to call
  // more than once. The end signal seen stays known.
  void Release();

 private:
  bool active_ = false;
  sigset_t oldMask_{};
  struct sigaction oldHup_ {}, oldTerm_{}, oldInt_{}, oldQuit_{}, oldWinch_{};
  struct sigaction oldTstp_ {}, oldTtin_{}, oldTtou_{}, oldCont_{};
};

}  // namespace tk::term
