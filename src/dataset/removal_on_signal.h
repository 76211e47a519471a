// The temporary file a write is filling, removed when a signal ends the
// program before the write is done: --export and --import end on SIGHUP,
// SIGTERM, SIGINT and SIGQUIT without leaving a half-written file behind.
//
// The file layer arms the removal with the temporary file's name as soon as
// it has made the file and disarms it once the file has its final name or is
// gone, with the end signals held back meanwhile, so that the handler only
// ever removes a file this program made and still owns. The interactive
// program answers those signals itself (the terminal backend) and never
// installs this handler; arming is then harmless.
#pragma once
#include <signal.h>

#include <string>

namespace zr {

// Installs, for the rest of the run, the handlers of SIGHUP, SIGTERM, SIGINT
// and SIGQUIT that remove the armed file and end the program with 128 + the
// signal's number.
void RemoveTemporaryFileOnEndSignals();

// While one lives, SIGHUP, SIGTERM, SIGINT and SIGQUIT wait (blocked); they
// take their course when it goes. Nests.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

// Arms and disarms the removal; called while the end signals are held. A
// name too long for the handler's buffer is not armed (the write still
// removes its file on any failure of its own).
void ArmRemoval(const std::string& path);
void DisarmRemoval();

}  // namespace zr
