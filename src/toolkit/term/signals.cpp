#include "toolkit/term/signals.h"

#include <csignal>

namespace tk::term {
namespace {

// The signals seen and not yet taken, one bit each. A signal handler can
// only set a flag of this type, so this is the one value of the program kept
// at file scope. It is written by the handler only, and read or cleared only
// while the signals are blocked, so the two never meet.
volatile std::sig_atomic_t gSignalsSeen = 0;

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

int Bit(int signal) {
  switch (signal) {
    case SIGHUP: return 1;
    case SIGTERM: return 2;
    case SIGINT: return 4;
    case SIGQUIT: return 8;
    case SIGWINCH: return 16;
    default: return 0;
  }
}

extern "C" void NoteSignal(int signal) { gSignalsSeen = gSignalsSeen | Bit(signal); }

sigset_t Watched() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndSignals) sigaddset(&set, s);
  sigaddset(&set, SIGWINCH);
  return set;
}

}  // namespace

SignalWatch::SignalWatch() {
  const sigset_t watched = Watched();
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_mask = watched;  // handlers never interrupt each other
  action.sa_flags = 0;       // no restart: a wait returns at once
  sigprocmask(SIG_BLOCK, &watched, &oldMask_);
  sigaction(SIGHUP, &action, &oldHup_);
  sigaction(SIGTERM, &action, &oldTerm_);
  sigaction(SIGINT, &action, &oldInt_);
  sigaction(SIGQUIT, &action, &oldQuit_);
  sigaction(SIGWINCH, &action, &oldWinch_);
  active_ = true;
}

SignalWatch::~SignalWatch() { Release(); }

void SignalWatch::Release() {
  if (!active_) return;
  active_ = false;
  // Signals that came while blocked are taken by the handler first; one
  // arriving after that takes its old course.
  sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
  sigaction(SIGHUP, &oldHup_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGQUIT, &oldQuit_, nullptr);
  sigaction(SIGWINCH, &oldWinch_, nullptr);
}

int SignalWatch::EndSignalSeen() const {
  const int seen = gSignalsSeen;
  for (const int s : kEndSignals)
    if (seen & Bit(s)) return s;
  return 0;
}

int SignalWatch::EndSignal() const {
  if (const int seen = EndSignalSeen()) return seen;
  // Outside the backend's waits the signals are blocked: one sent meanwhile
  // (during a long read, say) waits there, and counts already.
  sigset_t pending;
  if (active_ && sigpending(&pending) == 0) {
    for (const int s : kEndSignals)
      if (sigismember(&pending, s)) return s;
  }
  return 0;
}

bool SignalWatch::TakeResize() {
  const int seen = gSignalsSeen;
  if (!(seen & Bit(SIGWINCH))) return false;
  gSignalsSeen = seen & ~Bit(SIGWINCH);
  return true;
}

}  // namespace tk::term
