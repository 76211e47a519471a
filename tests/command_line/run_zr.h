// Runs the built program as a shell would, without a terminal: standard
// input from /dev/null, standard output and error caught, the exit code.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zrtest {

struct Outcome {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the largest resident size the run reached
  bool signalSent = false;  // RunSetup::signalAtFirstFsync: the signal was sent
  double seconds = 0;      // from the start to the end, on the wall clock
};

// How a run is set up beyond its arguments.
struct RunSetup {
  std::string folder = ".";
  std::string stdoutPath;                // standard output goes there when given
  std::vector<std::string> environment;  // added settings ("NAME=value")
  std::vector<std::pair<int, unsigned long>> limits;  // setrlimit(resource, value) in the child
  // Called with the child's pid while it runs (to signal it, say); the run
  // is then waited for.
  std::function<void(pid_t)> whileRunning;
  // A signal sent to the program when it first calls fsync: the moment its
  // output file is written whole and not yet given its name. The program is
  // traced (ptrace) up to that call, so the moment is the same every run;
  // `atFirstFsync` sees the folder then.
  int signalAtFirstFsync = 0;
  std::function<void()> atFirstFsync;
};

Outcome RunZrWith(const std::vector<std::string>& arguments, const RunSetup& setup);

// Runs zr in `folder` with `arguments` and a UTF-8 locale, no terminal type;
// standard output goes to `stdoutPath` when given; `environment` adds
// settings ("NAME=value").
Outcome RunZr(const std::vector<std::string>& arguments, const std::string& folder = ".",
              const std::string& stdoutPath = "", const std::vector<std::string>& environment = {});

// The same with another copy of the program.
Outcome RunProgramCopy(const std::string& binary, const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace zrtest
