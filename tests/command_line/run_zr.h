// Runs the built program as a shell would, without a terminal: standard
// input from /dev/null, standard output and error caught, the exit code.
#pragma once
#include <string>
#include <vector>

namespace zrtest {

struct Outcome {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

// Runs zr in `folder` with `arguments` and a UTF-8 locale, no terminal type;
// standard output goes to `stdoutPath` when given; `environment` adds
// settings ("NAME=value").
Outcome RunZr(const std::vector<std::string>& arguments, const std::string& folder = ".",
              const std::string& stdoutPath = "", const std::vector<std::string>& environment = {});

// The same with another copy of the program.
Outcome RunProgramCopy(const std::string& binary, const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace zrtest
