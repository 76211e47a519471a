/*
 * Starts a program in a forked child and gathers its exit code, output, time and peak memory into
 * an Outcome. The public functions fill a RunSetup, choose the binary and leave the rest to Run.
 * When a signal at the first fsync is asked for, the child lets itself be traced and
 * SignalAtFirstFsync leads it to that call before Run waits for its end. Output goes to temporary
 * files that are read after the child has ended, so a long output cannot block it as a full pipe
 * would.
 */
#include "command_line/run_zr.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace zrtest {
namespace {

std::string ReadAll(std::FILE* file) {
  // The child wrote through a duplicate of this descriptor, which shares the file position, so
  // without the rewind reading would begin where the output ended.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

// Follows the traced child from its exec, system call by system call, to
// its first fsync; there sends the signal and lets it go untraced. False if
// it ended first, with its status in `ended` (-1 while it runs).
bool SignalAtFirstFsync(pid_t pid, const RunSetup& setup, int& ended) {
  int status = 0;
  ended = -1;
  if (::waitpid(pid, &status, 0) != pid) return false;
  // The first stop is the SIGTRAP a traced child gets at its exec. A child that left before, say
  // with 126 because the folder was missing, has exited instead.
  if (!WIFSTOPPED(status)) {
    ended = status;
    return false;
  }
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int pass = 0;  // a signal the child got on the way, handed on
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))) != 0) return false;
    pass = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    if (!WIFSTOPPED(status)) {
      ended = status;
      return false;
    }
    // PTRACE_O_TRACESYSGOOD adds 0x80 to the stops made by system calls. Other stops are taken as
    // a signal for the child and handed on with the next PTRACE_SYSCALL, or the child would not
    // get it.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) return false;
    // A system call stops the child on entry and again on exit; taking only the entry means that
    // nothing has been flushed yet.
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_fsync) continue;
    if (setup.atFirstFsync) setup.atFirstFsync();
    ::kill(pid, setup.signalAtFirstFsync);  // pending while it is stopped
    ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return true;
  }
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
    // The exit codes tell which step failed: 124 tracing, 126 the folder, 125 a limit, 127 the
    // exec.
    if (setup.signalAtFirstFsync && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(124);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const auto& [resource, value] : setup.limits) {
      const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
      if (::setrlimit(static_cast<__rlimit_resource_t>(resource), &limit) != 0) ::_exit(125);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    // The path is opened after the chdir, so a relative one starts at the run's folder, and
    // without O_CREAT the file must exist. Outcome::out then stays empty.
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
    std::vector<char*> env;
    // A setting the caller gives replaces the default of that name.
    for (std::string* fallback : {&lang, &all, &path}) {
      // The name keeps its '=', so that LANG= is not taken as given by a setting such as
      // LANGUAGE=de.
      const std::string name = fallback->substr(0, fallback->find('=') + 1);
      bool given = false;
      for (const std::string& setting : settings) given = given || setting.rfind(name, 0) == 0;
      if (!given) env.push_back(fallback->data());
    }
    for (std::string& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    ::execve(binary.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  Outcome outcome;
  int ended = -1;
  if (setup.signalAtFirstFsync) outcome.signalSent = SignalAtFirstFsync(pid, setup, ended);
  if (setup.whileRunning) setup.whileRunning(pid);
  int status = ended;
  rusage usage{};
  // A child already reaped while traced left its status in `ended` and must not be waited for
  // again; its usage then stays zero.
  if (ended == -1) ::wait4(pid, &status, 0, &usage);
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
