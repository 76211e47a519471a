#include "printer/pipe_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "dataset/io_error.h"

extern char** environ;

namespace zr {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the process group has after SIGTERM before SIGKILL.
constexpr milliseconds kTermGrace(2000);
// The wait for a command at the end of the program; shorter when the program
// was told to end by a signal.
constexpr milliseconds kEndWait(5000);
constexpr milliseconds kEndWaitAfterSignal(500);
// One slice of a wait: how often a wait looks at the clock and the request
// to end.
constexpr int kSliceMs = 20;

// Holds SIGPIPE back while the pipe is written, so a command that has gone
// shows as the write's EPIPE and never ends the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeHeld() {
    if (!sigismember(&before_, SIGPIPE)) {
      // A SIGPIPE the write raised is taken before it could be delivered.
      const timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t before_{};
};

// What a command's wait status says, for a message.
std::string HowItEnded(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "ended";
}

// The command's first word: the message window has room for little more.
std::string FirstWord(const std::string& command) {
  const size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return command;
  const size_t end = command.find_first_of(" \t;|&<>", start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

constexpr const char* kStoppedReading = "stopped reading";

bool ExitedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int Remaining(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, std::min<long long>(left, kSliceMs)));
}

}  // namespace

PipePrinter::PipePrinter(std::string command, milliseconds grace, std::function<bool()> endRequested)
    : command_(std::move(command)), grace_(grace), endRequested_(std::move(endRequested)), job_("|" + command_) {}

PipePrinter::~PipePrinter() {
  if (pid_ >= 0 || inputPipe_ >= 0) Stop(milliseconds(1000));
  if (outputPipe_ >= 0) ::close(outputPipe_);
}

IoResult PipePrinter::Failure(const std::string& why) {
  return {kDiskWriteError, "|" + FirstWord(command_) + ": " + why};
}

IoResult PipePrinter::Start() {
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return Failure(std::string("no pipe: ") + std::strerror(errno));
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) {
    const int err = errno;
    ::close(input[0]);
    ::close(input[1]);
    return Failure(std::string("no pipe: ") + std::strerror(err));
  }
  // Only this side's ends wait for nothing; the command's stay as a command
  // expects them.
  SetNonBlocking(input[1]);
  SetNonBlocking(output[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  char* argv[] = {shell.data(), dashC.data(), command_.data(), nullptr};
  const int spawned = ::posix_spawn(&pid_, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(input[0]);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(input[1]);
    ::close(output[0]);
    pid_ = -1;
    return Failure(std::string("cannot start /bin/sh: ") + std::strerror(spawned));
  }
  inputPipe_ = input[1];
  if (outputPipe_ >= 0) ::close(outputPipe_);
  outputPipe_ = output[0];
  return {};
}

void PipePrinter::ReadOutput() {
  if (outputPipe_ < 0) return;
  // Bounded, so that a command writing without end cannot hold the program
  // here: what it writes meanwhile waits in the pipe for the next read.
  constexpr size_t kMostAtOnce = size_t{1} << 20;
  std::array<char, 16384> buffer{};
  size_t taken = 0;
  while (taken < kMostAtOnce) {
    const ssize_t got = ::read(outputPipe_, buffer.data(), buffer.size());
    if (got > 0) {
      kept_.Append(std::string_view(buffer.data(), static_cast<size_t>(got)));
      taken += static_cast<size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {
      // Every writer closed it: nothing more will come.
      ::close(outputPipe_);
      outputPipe_ = -1;
    }
    return;
  }
}

int PipePrinter::Push(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(inputPipe_, bytes.data(), bytes.size());
    if (put >= 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (endRequested_ && endRequested_()) return ECANCELED;
    // Room in the pipe, or output to read: a command that writes as it
    // reads goes on reading.
    pollfd ready[2] = {{inputPipe_, POLLOUT, 0}, {outputPipe_, POLLIN, 0}};
    if (::poll(ready, outputPipe_ >= 0 ? 2 : 1, kSliceMs) < 0 && errno != EINTR) return errno;
    if (ready[1].revents != 0) ReadOutput();
  }
  return 0;
}

IoResult PipePrinter::Write(std::string_view bytes) {
  if (inputPipe_ < 0) {
    if (IoResult started = Start(); !started.ok()) return started;
  }
  job_.Add(bytes);
  int err = 0;
  {
    const SigpipeHeld held;
    err = Push(bytes);
  }
  if (err == 0) return {};
  const std::string ended = Stop(milliseconds(1000));
  if (err == EPIPE) return Failure(ended.empty() ? kStoppedReading : ended);
  return Failure(std::strerror(err) + (ended.empty() ? "" : "; it " + ended));
}

IoResult PipePrinter::EndJob() {
  job_.End();
  if (inputPipe_ < 0) return {};
  // Waits for nothing but the command closing its input: a command that gives
  // up at once is caught at this print, not the next. Its output is read
  // meanwhile.
  const Clock::time_point until = Clock::now() + grace_;
  bool gone = false;
  for (;;) {
    pollfd watch[2] = {{inputPipe_, 0, 0}, {outputPipe_, POLLIN, 0}};
    const int ready = ::poll(watch, outputPipe_ >= 0 ? 2 : 1, Remaining(until));
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && watch[1].revents != 0) ReadOutput();
    if (ready > 0 && (watch[0].revents & (POLLERR | POLLHUP)) != 0) {
      gone = true;
      break;
    }
    if (Clock::now() >= until) break;
  }
  if (!gone) return {};
  int unread = 0;
  if (::ioctl(inputPipe_, FIONREAD, &unread) != 0) unread = 0;
  const std::string ended = Stop(milliseconds(1000));
  if (!ended.empty()) return Failure(ended);
  // It ended well; whatever it left unread was lost.
  if (unread > 0) return Failure(kStoppedReading);
  return {};
}

std::string PipePrinter::Finish() {
  if (inputPipe_ < 0 && pid_ < 0) return {};
  const bool toEnd = endRequested_ && endRequested_();
  const std::string ended = Stop(toEnd ? kEndWaitAfterSignal : kEndWait);
  return ended.empty() ? std::string() : "printer |" + command_ + ": " + ended;
}

std::string PipePrinter::Stop(milliseconds wait) {
  if (inputPipe_ >= 0) ::close(inputPipe_);
  inputPipe_ = -1;
  if (pid_ < 0) return {};
  const Clock::time_point until = Clock::now() + wait;
  int status = 0;
  bool reaped = false;
  for (;;) {
    ReadOutput();
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
      reaped = done == pid_;
      break;
    }
    if (Clock::now() >= until) break;
    pollfd output{outputPipe_, POLLIN, 0};
    if (outputPipe_ >= 0) {
      ::poll(&output, 1, Remaining(until));
    } else {
      std::this_thread::sleep_for(milliseconds(Remaining(until)));
    }
  }
  // Whatever else the command started goes with it; a command still running
  // goes too, without a verdict on how it ended.
  const bool endedByItself = reaped;
  EndGroup(reaped, status);
  pid_ = -1;
  ReadOutput();
  if (!endedByItself || ExitedWell(status)) return {};
  std::string ended = HowItEnded(status);
  const std::string said = kept_.LastLine();
  if (!said.empty()) ended += ": " + said;
  return ended;
}

void PipePrinter::EndGroup(bool& reaped, int& status) {
  // The group is numbered as the shell, which is reaped first when it has
  // ended: its number stays the group's while anything of the group is left.
  if (::kill(-pid_, SIGTERM) != 0) return;  // nothing is left of it
  Clock::time_point until = Clock::now() + kTermGrace;
  bool killed = false;
  for (;;) {
    ReadOutput();
    if (!reaped && ::waitpid(pid_, &status, WNOHANG) == pid_) reaped = true;
    if (reaped && ::kill(-pid_, 0) != 0) return;
    if (Clock::now() >= until) {
      // Not waited for again after SIGKILL for more than a moment: a process
      // the kernel holds cannot be hurried.
      if (killed) return;
      ::kill(-pid_, SIGKILL);
      killed = true;
      until = Clock::now() + milliseconds(500);
    }
    std::this_thread::sleep_for(milliseconds(kSliceMs / 4));
  }
}

}  // namespace zr
