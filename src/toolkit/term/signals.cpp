#include "toolkit/term/signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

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
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU: return 32;
    case SIGCONT: return 64;
    default: return 0;
  }
}

extern "C" void NoteSignal(int signal) { gSignalsSeen = gSignalsSeen | Bit(signal); }

sigset_t Watched() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndSignals) sigaddset(&set, s);
  for (const int s : {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) sigaddset(&set, s);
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
  sigaction(SIGTSTP, &action, &oldTstp_);
  sigaction(SIGTTIN, &action, &oldTtin_);
  sigaction(SIGTTOU, &action, &oldTtou_);
  sigaction(SIGCONT, &action, &oldCont_);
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
  sigaction(SIGTSTP, &oldTstp_, nullptr);
  sigaction(SIGTTIN, &oldTtin_, nullptr);
  sigaction(SIGTTOU, &oldTtou_, nullptr);
  sigaction(SIGCONT, &oldCont_, nullptr);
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

namespace {

bool TakeBit(int signal) {
  const int seen = gSignalsSeen;
  if (!(seen & Bit(signal))) return false;
  gSignalsSeen = seen & ~Bit(signal);
  return true;
}

}  // namespace

bool SignalWatch::TakeResize() { return TakeBit(SIGWINCH); }
bool SignalWatch::TakeSuspend() { return TakeBit(SIGTSTP); }
bool SignalWatch::TakeContinue() { return TakeBit(SIGCONT); }

bool SignalWatch::StopProgram() {
  // SIGTSTP at its default (stop) and let through for the moment of the stop.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction watching {};
  sigaction(SIGTSTP, &stop, &watching);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::kill(0, SIGTSTP);  // stops here until continued
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &watching, nullptr);
  // The SIGCONT that continued it waits, blocked: taken here, since the
  // caller takes the terminal back anyway.
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{0, 0};
  bool continued = false;
  while (sigtimedwait(&cont, nullptr, &now) == SIGCONT) continued = true;
  TakeBit(SIGCONT);
  return continued;
}

}  // namespace tk::term
