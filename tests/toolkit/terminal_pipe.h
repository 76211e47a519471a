// A pipe standing in for the terminal's file descriptor: what the backend
// writes is read back from it, and what a test writes into it is read as if
// typed.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace tk::test {

class TerminalPipe {
 public:
  TerminalPipe() {
    if (::pipe2(fds_, O_CLOEXEC) == 0) ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~TerminalPipe() {
    CloseWriteEnd();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  TerminalPipe(const TerminalPipe&) = delete;
  TerminalPipe& operator=(const TerminalPipe&) = delete;

  bool ok() const { return fds_[0] >= 0 && fds_[1] >= 0; }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }

  // Everything written into the pipe so far and not yet taken.
  std::string Take() const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }
  bool Put(std::string_view bytes) const {
    return ::write(fds_[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  void CloseWriteEnd() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace tk::test
