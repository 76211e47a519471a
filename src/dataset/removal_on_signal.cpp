#include "dataset/removal_on_signal.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace zr {
namespace {

// The state the signal handler reads, the one place at file scope besides the
// terminal backend's flag: a handler can reach nothing else. Written only
// while the end signals are blocked (ArmRemoval, DisarmRemoval), read only by
// the handler, so the two never meet. The name is complete, ending in NUL,
// before gArmed says it may be used.
volatile std::sig_atomic_t gArmed = 0;
char gArmedPath[PATH_MAX];  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndSignals) sigaddset(&set, s);
  return set;
}

// Only async-signal-safe calls: unlink and _exit.
extern "C" void RemoveAndEnd(int signal) {
  if (gArmed) ::unlink(gArmedPath);
  ::_exit(128 + signal);
}

}  // namespace

void RemoveTemporaryFileOnEndSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = EndSignals();  // one handler at a time
  for (const int s : kEndSignals) ::sigaction(s, &action, nullptr);
}

EndSignalsHeld::EndSignalsHeld() {
  const sigset_t end = EndSignals();
  ::sigprocmask(SIG_BLOCK, &end, &before_);
}

EndSignalsHeld::~EndSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void ArmRemoval(const std::string& path) {
  gArmed = 0;
  if (path.size() >= sizeof gArmedPath) return;
  std::memcpy(gArmedPath, path.c_str(), path.size() + 1);
  gArmed = 1;
}

void DisarmRemoval() { gArmed = 0; }

}  // namespace zr
