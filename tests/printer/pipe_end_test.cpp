// A printer command's output is bounded and nothing of the command outlives
// the printer: its whole process group is ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "printer/pipe_printer.h"
#include "support/temp_dir.h"

namespace zrtest {
namespace {

using std::chrono::milliseconds;

// The processes of a process group that still run (zombies left aside).
int LiveMembers(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long parent = 0;
    long pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

// The shell's pid, which numbers the command's process group, as the
// command wrote it.
pid_t GroupOf(const TempDir& dir) {
  pid_t group = 0;
  for (int k = 0; k < 200 && group == 0; ++k) {
    std::ifstream(dir.Path() + "/group") >> group;
    if (group == 0) std::this_thread::sleep_for(milliseconds(10));
  }
  return group;
}

// Files this process holds open that no longer have a name.
int DeletedFilesOpen() {
  int deleted = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (!ec && target.size() > 10 && target.substr(target.size() - 10) == " (deleted)") ++deleted;
  }
  return deleted;
}

TEST(PipeEnd, ACommandWritingWithoutEndKeepsAtMost64KbAndNoFile) {
  const TempDir dir;
  const int deletedBefore = DeletedFilesOpen();
  bool ending = false;
  zr::PipePrinter printer("echo $$ > '" + dir.Path() + "/group'; exec yes >&2", milliseconds(200),
                          [&ending] { return ending; });
  // Jobs the pipe holds whole (yes reads nothing), each ended with the wait
  // for a command that gives up, during which its output is read.
  const std::string page(4000, 'x');
  for (int job = 0; job < 5; ++job) {
    ASSERT_TRUE(printer.Write(page).ok());
    ASSERT_TRUE(printer.EndJob().ok());
  }
  EXPECT_EQ(printer.Output().Size(), zr::OutputTail::kKept);
  EXPECT_EQ(printer.Output().LastLine(), "y");
  EXPECT_EQ(DeletedFilesOpen(), deletedBefore);  // no file of its output
  const pid_t group = GroupOf(dir);
  ASSERT_GT(group, 0);
  EXPECT_EQ(LiveMembers(group), 1);
  // The end of the program after a signal: it does not wait long.
  ending = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printer.Finish(), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(4000));
  EXPECT_EQ(printer.Output().Size(), zr::OutputTail::kKept);
  EXPECT_EQ(LiveMembers(group), 0);
}

TEST(PipeEnd, NothingOfTheCommandOutlivesThePrinter) {
  struct Case {
    const char* what;
    const char* command;
    bool endRequested;  // the program was told to end by a signal
    bool finish;        // Finish is called (the program ends), else only the destructor
  };
  const Case cases[] = {
      {"a command that never ends, at the end of the program", "sleep 1000", true, true},
      {"a command that ignores SIGTERM", "trap '' TERM; sleep 1000; sleep 1000", true, true},
      {"a command whose shell left a job behind", "sleep 1000 & cat > /dev/null", false, true},
      {"a printer dropped without its end", "sleep 1000", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    pid_t group = 0;
    {
      zr::PipePrinter printer("echo $$ > '" + dir.Path() + "/group'; " + c.command, milliseconds(200),
                              [&c] { return c.endRequested; });
      ASSERT_TRUE(printer.Write("page\r\n").ok());
      ASSERT_TRUE(printer.EndJob().ok());
      group = GroupOf(dir);
      ASSERT_GT(group, 0);
      EXPECT_GE(LiveMembers(group), 1);
      if (c.finish) {
        EXPECT_EQ(printer.Finish(), "");
      }
    }
    EXPECT_EQ(LiveMembers(group), 0);
  }
}

}  // namespace
}  // namespace zrtest
