// The least a program can spend on a step in a pseudo-terminal: it reads one
// input and writes the number of bytes the input names (four digits), and
// does nothing else. The terminal benchmark steps it beside zr and less,
// writing for each step as many bytes as zr wrote for it, so that the
// kernel's share of a step (waking the program, the read, the write) shows.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main() {
  termios raw{};
  if (::tcgetattr(STDIN_FILENO, &raw) != 0) return 1;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const std::string ready = "step floor ready\r\n";
  if (::write(STDOUT_FILENO, ready.data(), ready.size()) < 0) return 1;
  std::string out;
  for (;;) {
    // Waits as zr does, in poll, then reads.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, -1) < 0) return 1;
    char buffer[64];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
    if (n <= 0) return 0;
    buffer[n] = '\0';
    const size_t count = std::strtoul(buffer, nullptr, 10);
    // From the top left corner, so that nothing scrolls.
    out.assign("\x1b[H");
    if (count > out.size()) out.append(count - out.size(), 'a');
    if (::write(STDOUT_FILENO, out.data(), out.size()) < 0) return 1;
  }
}
