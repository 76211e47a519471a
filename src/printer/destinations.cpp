#include "printer/destinations.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "dataset/io_error.h"
#include "pictures/picture_options.h"
#include "pictures/printed_pages_pdf.h"

extern char** environ;

namespace zr {
namespace {

// The folder the program started in, even if the current folder changes later.
std::string AbsoluteFromStart(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

IoResult WriteFailure(int err, const std::string& name) {
  return {ErrorNumberFromErrno(err, true), name + ": " + std::strerror(err)};
}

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

}  // namespace

bool ParseDestination(std::string_view value, PrinterDestination& destination, std::string& error) {
  if (value.empty()) {
    error = "the printer destination is empty";
    return false;
  }
  if (value.front() == '|') {
    std::string_view command = value.substr(1);
    while (!command.empty() && std::isspace(static_cast<unsigned char>(command.front()))) command.remove_prefix(1);
    if (command.empty()) {
      error = "the printer destination '|' has no command after it";
      return false;
    }
    destination = {DestinationKind::Pipe, std::string(command)};
    return true;
  }
  DestinationKind kind = DestinationKind::Raw;
  if (HasExtension(value, ".txt")) kind = DestinationKind::Text;
  if (HasExtension(value, ".pdf")) kind = DestinationKind::Pdf;
  destination = {kind, std::string(value)};
  return true;
}

std::unique_ptr<Printer> MakePrinter(const PrinterDestination& destination, Paper paper, FileSystem& files,
                                     std::function<bool()> endRequested) {
  switch (destination.kind) {
    case DestinationKind::Text: return std::make_unique<TextPrinter>(destination.target, std::move(endRequested));
    case DestinationKind::Pdf: return std::make_unique<PdfPrinter>(destination.target, paper, files);
    case DestinationKind::Pipe:
      return std::make_unique<PipePrinter>(destination.target, std::chrono::milliseconds(200),
                                           std::move(endRequested));
    default: return std::make_unique<FilePrinter>(destination.target, std::move(endRequested));
  }
}

TextPrinter::TextPrinter(std::string path, std::function<bool()> endRequested)
    : path_(AbsoluteFromStart(path)), shownName_(std::move(path)), endRequested_(std::move(endRequested)) {}

TextPrinter::~TextPrinter() {
  if (fd_ < 0) return;
  const std::string rest = text_.Finish();
  if (!rest.empty()) WriteUnlessEnded(fd_, rest, endRequested_);
  ::close(fd_);
}

IoResult TextPrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // The same rule as the raw printer file: a link another user planted at
    // the name is refused.
    if (IoResult opened = OpenForWriting(path_, WriteOpening::Append, fd_); !opened.ok()) {
      opened.what = shownName_ + ": " + opened.what.substr(opened.what.find(": ") + 2);
      return opened;
    }
  }
  if (const int err = WriteUnlessEnded(fd_, text_.Translate(bytes), endRequested_))
    return WriteFailure(err, shownName_);
  return {};
}

PdfPrinter::PdfPrinter(std::string path, Paper paper, FileSystem& files)
    : path_(AbsoluteFromStart(path)), shownName_(std::move(path)), paper_(paper), files_(files) {}

IoResult PdfPrinter::Write(std::string_view bytes) {
  printed_.append(bytes);
  unwritten_ = true;
  return {};
}

IoResult PdfPrinter::EndJob() {
  if (!unwritten_) return {};
  std::string error;
  const std::vector<PrintedPage> pages = PrintedPages(printed_);
  const std::optional<std::string> pdf = PrintedPagesPdf(pages, paper_, error);
  if (!pdf) return {kDiskWriteError, shownName_ + ": " + error};
  if (IoResult written = files_.WriteFileSafely(path_, *pdf); !written.ok()) {
    written.what = shownName_ + ": " + written.what;
    return written;
  }
  unwritten_ = false;
  jobFirstPage_ = std::min(pagesWritten_ + 1, pages.size());
  pagesWritten_ = pages.size();
  return {};
}

std::string PdfPrinter::Place() const {
  if (jobFirstPage_ == 0) return shownName_;
  if (jobFirstPage_ == pagesWritten_) return shownName_ + " (page " + std::to_string(pagesWritten_) + ")";
  return shownName_ + " (pages " + std::to_string(jobFirstPage_) + "-" + std::to_string(pagesWritten_) + ")";
}

PipePrinter::PipePrinter(std::string command, std::chrono::milliseconds grace, std::function<bool()> endRequested)
    : command_(std::move(command)), grace_(grace), endRequested_(std::move(endRequested)) {}

PipePrinter::~PipePrinter() {
  if (fd_ >= 0) Stop(std::chrono::milliseconds(1000));
  if (output_) std::fclose(output_);
}

IoResult PipePrinter::Failure(const std::string& why) {
  return {kDiskWriteError, "|" + FirstWord(command_) + ": " + why};
}

IoResult PipePrinter::Start() {
  if (!output_) {
    output_ = std::tmpfile();
    if (!output_) return Failure(std::string("no file for its output: ") + std::strerror(errno));
    ::fcntl(fileno(output_), F_SETFD, FD_CLOEXEC);
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Failure(std::string("no pipe: ") + std::strerror(errno));
  const int out = fileno(output_);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, out, 2);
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
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    pid_ = -1;
    return Failure(std::string("cannot start /bin/sh: ") + std::strerror(spawned));
  }
  fd_ = ends[1];
  return {};
}

IoResult PipePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    if (IoResult started = Start(); !started.ok()) return started;
  }
  int err = 0;
  {
    const SigpipeHeld held;
    err = WriteUnlessEnded(fd_, bytes, endRequested_);
  }
  if (err == 0) return {};
  const std::string ended = Stop(std::chrono::milliseconds(1000));
  if (err == EPIPE) return Failure(ended.empty() ? kStoppedReading : ended);
  return Failure(std::strerror(err) + (ended.empty() ? "" : "; it " + ended));
}

IoResult PipePrinter::EndJob() {
  if (fd_ < 0) return {};
  // Waits for nothing but the command closing its input: a command that gives
  // up at once is caught at this print, not the next.
  pollfd gone{fd_, 0, 0};
  int ready = 0;
  do {
    ready = ::poll(&gone, 1, static_cast<int>(grace_.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0 || (gone.revents & (POLLERR | POLLHUP)) == 0) return {};
  int unread = 0;
  if (::ioctl(fd_, FIONREAD, &unread) != 0) unread = 0;
  const std::string ended = Stop(std::chrono::milliseconds(1000));
  if (!ended.empty()) return Failure(ended);
  // It ended well; whatever it left unread was lost.
  if (unread > 0) return Failure(kStoppedReading);
  return {};
}

std::string PipePrinter::Finish() {
  if (fd_ < 0) return {};
  const std::string ended = Stop(std::chrono::milliseconds(5000));
  return ended.empty() ? std::string() : "printer |" + command_ + ": " + ended;
}

std::string PipePrinter::Stop(std::chrono::milliseconds wait) {
  ::close(fd_);
  fd_ = -1;
  if (pid_ < 0) return {};
  const auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return {};
    }
    // Still running once the wait is over: it goes on by itself.
    if (std::chrono::steady_clock::now() >= until) {
      pid_ = -1;
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  if (ExitedWell(status)) return {};
  std::string ended = HowItEnded(status);
  const std::string said = LastOutputLine();
  if (!said.empty()) ended += ": " + said;
  return ended;
}

std::string PipePrinter::LastOutputLine() const {
  if (!output_) return {};
  const int fd = fileno(output_);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) return {};
  constexpr off_t kTail = 1024;
  const off_t from = std::max<off_t>(0, st.st_size - kTail);
  std::string tail(static_cast<size_t>(st.st_size - from), '\0');
  const ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
  if (got <= 0) return {};
  tail.resize(static_cast<size_t>(got));
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
  const size_t start = tail.find_last_of('\n');
  std::string line = start == std::string::npos ? tail : tail.substr(start + 1);
  // Only printable ASCII reaches the message window.
  std::string shown;
  for (char c : line) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  return shown;
}

}  // namespace zr
