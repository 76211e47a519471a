// The program on a bare pseudo-terminal (no tmux between): the bytes it
// writes, and what it does when the terminal goes away without a hangup
// signal (a terminal that is not its controlling terminal is closed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class PtyProgram {
 public:
  PtyProgram() : PtyProgram({"TERM=xterm-256color", "LC_ALL=C.UTF-8"}) {}
  // The program with exactly the environment `environment` (NAME=VALUE).
  explicit PtyProgram(std::vector<std::string> environment) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave, TIOCSWINSZ, &size);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, slave, fd);
    posix_spawn_file_actions_addclose(&actions, master_);
    std::vector<char*> env;
    for (std::string& variable : environment) env.push_back(variable.data());
    env.push_back(nullptr);
    std::string binary = ZR_BINARY;
    char* argv[] = {binary.data(), nullptr};
    started_ = ::posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
  }
  ~PtyProgram() {
    CloseTerminal();
    if (started_ && !WaitForExit(milliseconds(2000))) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return started_; }

  // Everything written until `text` has appeared (or time ran out).
  std::string ReadUntil(const std::string& text, milliseconds timeout = milliseconds(15000)) {
    std::string output;
    const auto deadline = Clock::now() + timeout;
    while (output.find(text) == std::string::npos && Clock::now() < deadline) ReadSome(output, 50);
    return output;
  }
  // Everything written until the program has been quiet for `quiet`.
  std::string ReadUntilQuiet(milliseconds quiet = milliseconds(300)) {
    std::string output;
    const auto deadline = Clock::now() + milliseconds(15000);
    while (Clock::now() < deadline && ReadSome(output, static_cast<int>(quiet.count()))) {
    }
    return output;
  }
  void Type(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
  void CloseTerminal() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // The exit code, or nothing when the program has not ended in time.
  std::optional<int> WaitForExit(milliseconds timeout = milliseconds(15000)) {
    if (exitCode_) return exitCode_;
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (Clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    return std::nullopt;
  }

 private:
  // Reads what arrives within `waitMs`; false when nothing did.
  bool ReadSome(std::string& output, int waitMs) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = 0;
  bool started_ = false;
  std::optional<int> exitCode_;
};

TEST(TerminalEndOfInput, ClosedTerminalEndsTheProgram) {
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  EXPECT_NE(program.ReadUntil("Press any key to begin.").find("Press any key to begin."), std::string::npos);
  program.CloseTerminal();
  EXPECT_EQ(program.WaitForExit(), 129);  // a hangup with no signal
}

// A key that changes a few cells writes those cells, not the whole screen
// (which would be 2000 cells, several kilobytes with their colours).
TEST(TerminalOutput, OnlyChangedCellsAreWritten) {
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_NE(program.ReadUntil("Press any key to begin.").find("Press any key to begin."), std::string::npos);
  program.ReadUntilQuiet();
  program.Type("x");  // closes the title screen
  const std::string closing = program.ReadUntil("Load, create or store files");
  ASSERT_NE(closing.find("Load, create or store files"), std::string::npos);
  program.ReadUntilQuiet();

  program.Type("\x1b[C");  // Right: the highlight moves to Quit, the help line changes
  const std::string moved = program.ReadUntil("gram");  // "Leave the program", in part
  ASSERT_NE(moved.find("gram"), std::string::npos);
  const std::string rest = program.ReadUntilQuiet();
  EXPECT_LT(moved.size() + rest.size(), 400u) << moved + rest;

  program.Type("\x1b[D");
  program.ReadUntil("Load, create or store files");
  program.ReadUntilQuiet();
  program.Type("\x1b[D\r");  // Quit
  EXPECT_EQ(program.WaitForExit(), 0);
}

// The title's double lines go out as one character and a repeat where the
// terminal repeats any character; inside tmux (which repeats no character of
// several bytes) and GNU screen, and where the description has no repeat,
// every character is written out.
struct RepeatCase {
  const char* name;
  std::vector<std::string> environment;
  bool repeated;
};

class TitleRepeat : public testing::TestWithParam<RepeatCase> {};

TEST_P(TitleRepeat, DoubleLinesAreRepeatedOnlyWhereTheTerminalRepeatsThem) {
  PtyProgram program(GetParam().environment);
  ASSERT_TRUE(program.Started());
  std::string title = program.ReadUntil("Press any key to begin.");
  title += program.ReadUntilQuiet();
  ASSERT_NE(title.find("Press any key to begin."), std::string::npos);
  const std::string doubleLine = "\xe2\x95\x90";
  const bool repeated = title.find(doubleLine + "\x1b[") != std::string::npos;
  EXPECT_EQ(repeated, GetParam().repeated);
  if (GetParam().repeated) {
    EXPECT_LE(title.size(), 2000u);
  } else {
    EXPECT_NE(title.find(doubleLine + doubleLine + doubleLine + doubleLine), std::string::npos);
  }
  program.Type("x");
  program.ReadUntil("Load, create or store files");
  program.ReadUntilQuiet();
  program.Type("\x1b[D\r");  // Quit
  EXPECT_EQ(program.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalOutput, TitleRepeat,
    testing::Values(RepeatCase{"Xterm", {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, true},
                    RepeatCase{"InsideTmux", {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "TMUX=/tmp/tmux-1/default,1,0"}, false},
                    RepeatCase{"InsideScreen", {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "STY=1.pts-0.host"}, false},
                    RepeatCase{"NoRepeatInTheDescription", {"TERM=tmux-256color", "LC_ALL=C.UTF-8"}, false}),
    [](const testing::TestParamInfo<RepeatCase>& param) { return std::string(param.param.name); });

// A terminal that cannot show a full screen is refused before anything is
// written to it: a message saying why, exit code 1, not one escape sequence.
struct RefusedCase {
  const char* name;
  std::vector<std::string> environment;
  const char* message;
};

// A terminal description without cursor addressing, in a folder of its own.
std::string NoCursorTerminfo() {
  const std::string dir = std::filesystem::temp_directory_path() / ("zr-terminfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string source = dir + "/nocursor.src";
  std::ofstream(source) << "nocursor|a terminal that cannot move its cursor,\n\tam, cols#80, lines#25, bel=^G, cr=\\r,\n";
  const std::string command = "tic -o '" + dir + "' '" + source + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir;
}

class TerminalRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(TerminalRefused, SaysWhyAndWritesNoEscapeSequence) {
  std::vector<std::string> environment = GetParam().environment;
  environment.push_back("LC_ALL=C.UTF-8");
  std::string terminfo;
  for (std::string& variable : environment)
    if (variable == "TERMINFO=") variable += terminfo = NoCursorTerminfo();
  PtyProgram program(environment);
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.WaitForExit(), 1);
  const std::string output = program.ReadUntilQuiet(milliseconds(200));
  EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
  if (!terminfo.empty()) std::filesystem::remove_all(terminfo);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TerminalRefused,
    testing::Values(RefusedCase{"Unset", {}, "zr: TERM is not set"},
                    RefusedCase{"Empty", {"TERM="}, "zr: TERM is not set"},
                    RefusedCase{"Dumb", {"TERM=dumb"}, "zr: the terminal type \"dumb\" cannot show a full screen"},
                    RefusedCase{"Unknown", {"TERM=no-such-terminal"}, "\"no-such-terminal\" is not known"},
                    RefusedCase{"NoCursorAddressing", {"TERM=nocursor", "TERMINFO="},
                                "\"nocursor\" cannot move its cursor"}),
    [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

}  // namespace
