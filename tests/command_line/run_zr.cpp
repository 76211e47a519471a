#include "command_line/run_zr.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace zrtest {
namespace {

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

Outcome Run(const std::string& program, const std::vector<std::string>& arguments, const RunSetup& setup) {
  const std::string& folder = setup.folder;
  const std::string& stdoutPath = setup.stdoutPath;
  const std::vector<std::string>& environment = setup.environment;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const auto& [resource, value] : setup.limits) {
      const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
      if (::setrlimit(static_cast<__rlimit_resource_t>(resource), &limit) != 0) ::_exit(125);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    const int outFd = stdoutPath.empty() ? ::fileno(out) : ::open(stdoutPath.c_str(), O_WRONLY);
    ::dup2(in, 0);
    ::dup2(outFd, 1);
    ::dup2(::fileno(err), 2);
    std::vector<char*> argv;
    std::string binary = program;
    argv.push_back(binary.data());
    std::vector<std::string> words = arguments;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string lang = "LANG=C.UTF-8";
    std::string all = "LC_ALL=C.UTF-8";
    std::string path = "PATH=/usr/bin:/bin";
    std::vector<std::string> settings = environment;
    std::vector<char*> env = {lang.data(), all.data(), path.data()};
    for (std::string& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    ::execve(binary.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  Outcome outcome;
  if (setup.whileRunning) setup.whileRunning(pid);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  outcome.peakKilobytes = usage.ru_maxrss;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadAll(out);
  outcome.err = ReadAll(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

}  // namespace

Outcome RunZr(const std::vector<std::string>& arguments, const std::string& folder, const std::string& stdoutPath,
              const std::vector<std::string>& environment) {
  RunSetup setup;
  setup.folder = folder;
  setup.stdoutPath = stdoutPath;
  setup.environment = environment;
  return Run(ZR_BINARY, arguments, setup);
}

Outcome RunZrWith(const std::vector<std::string>& arguments, const RunSetup& setup) {
  return Run(ZR_BINARY, arguments, setup);
}

Outcome RunProgramCopy(const std::string& binary, const std::vector<std::string>& arguments, const std::string& folder) {
  RunSetup setup;
  setup.folder = folder;
  return Run(binary, arguments, setup);
}

}  // namespace zrtest
