// A terminal closed, or the program told to end, while a dataset has unsaved
// changes: the changes are in the rescue file beside the dataset, which the
// File menu's Open offers and reads back whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zrterm::ReadFile;
using zrterm::CopySample;
using zrterm::OpenDatasetAndReturnToMenu;
using zrterm::TmuxSession;

// People, Add: a person of 1500 to 1550, finished with Ctrl-K D, then the empty form
// that follows left with Esc.
void AddPerson(TmuxSession& s) {
  s.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(s.WaitForText("Add a new person and associated values")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Starting year 1900")) << s.Dump();
  s.SendText("Terminal Tester");
  s.SendKeys({"Enter"});
  s.SendText("1500");
  s.SendKeys({"Enter", "Enter"});  // its type stays 0
  s.SendText("1550");
  ASSERT_TRUE(s.WaitForText("Ending year   1550")) << s.Dump();
  s.SendKeys({"C-k", "d"});
  ASSERT_TRUE(s.WaitForText("Adding Terminal Tester")) << s.Dump();
}

bool IsRecordNumber(const std::string& line) {
  const std::string digits = line.substr(0, line.find('\r'));
  return digits.size() >= 2 && digits[0] == '-' && digits.find_first_not_of("0123456789", 1) == std::string::npos;
}

bool Gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

bool WaitUntilGone(int pid) {
  const auto end = std::chrono::steady_clock::now() + zrterm::kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (Gone(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// The rescue file holds the old file's records and the added person, and the
// program opens it from the pick list like any dataset.
void ExpectRescueOpens(const std::string& rescue, const std::string& original) {
  ASSERT_TRUE(fs::exists(rescue));
  const std::string bytes = ReadFile(rescue);
  EXPECT_TRUE(bytes.starts_with("52 -- Number of people in file\r\n26 -- Number of events in file\r\n"));
  EXPECT_NE(bytes.find("\r\nTerminal Tester\r\n1500 0\r\n1550 0\r\n"), std::string::npos);
  // Every line of the old file is still there, in order, apart from the
  // count and the record numbers (those after the new person move on by one).
  std::istringstream old(original.substr(original.find('\n') + 1));
  size_t at = 0;
  for (std::string line; std::getline(old, line);) {
    if (IsRecordNumber(line)) continue;
    at = bytes.find(line, at);
    ASSERT_NE(at, std::string::npos) << "lost: " << line;
  }

  TmuxSession again;
  fs::copy_file(rescue, again.WorkDir() + "/" + fs::path(rescue).filename().string());
  OpenDatasetAndReturnToMenu(again, fs::path(rescue).filename().string(), "Dante");
}

struct SignalCase {
  int signal;
  const char* name;
};

class TerminalRescue : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminalRescue, TheSignalWritesTheChangesToTheRescueFileAndEnds) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  const std::string original = ReadFile(s.WorkDir() + "/renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  AddPerson(s);
  const int pid = s.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, GetParam().signal), 0);
  EXPECT_EQ(s.WaitForExit(), 128 + GetParam().signal) << s.Dump();
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  EXPECT_EQ(ReadFile(s.WorkDir() + "/renaiss.zr1"), original);
  ExpectRescueOpens(s.WorkDir() + "/renaiss.save.zr1", original);
}

INSTANTIATE_TEST_SUITE_P(TerminalSignals, TerminalRescue,
                         testing::Values(SignalCase{SIGHUP, "SIGHUP"}, SignalCase{SIGTERM, "SIGTERM"},
                                         SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGQUIT, "SIGQUIT"}),
                         [](const testing::TestParamInfo<SignalCase>& p) { return std::string(p.param.name); });

TEST(TerminalRescue, ClosingTheTerminalWritesTheChangesToTheRescueFile) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  const std::string original = ReadFile(s.WorkDir() + "/renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  AddPerson(s);
  const int pid = s.ProgramPid();
  ASSERT_GT(pid, 0);
  s.CloseTerminal();
  ASSERT_TRUE(WaitUntilGone(pid)) << "the program outlived its terminal";
  EXPECT_EQ(ReadFile(s.WorkDir() + "/renaiss.zr1"), original);
  ExpectRescueOpens(s.WorkDir() + "/renaiss.save.zr1", original);
}

// The rescue name is taken, by a link to another file of the user's: the
// link and that file stay as they are, the changes go to the next free name,
// and the message at exit names it.
TEST(TerminalRescue, ATakenRescueNameIsLeftAloneAndTheNextFreeOneNamed) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  const std::string original = ReadFile(s.WorkDir() + "/renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  AddPerson(s);
  {
    std::ofstream(s.WorkDir() + "/precious.txt") << "the user's own file";
  }
  fs::create_symlink("precious.txt", s.WorkDir() + "/renaiss.save.zr1");
  const int pid = s.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(s.WaitForExit(), 128 + SIGTERM) << s.Dump();
  EXPECT_TRUE(s.WaitForText("zr: unsaved changes written to renaiss.save2.zr1")) << s.Dump();
  EXPECT_EQ(ReadFile(s.WorkDir() + "/precious.txt"), "the user's own file");
  EXPECT_TRUE(fs::is_symlink(s.WorkDir() + "/renaiss.save.zr1"));
  EXPECT_EQ(ReadFile(s.WorkDir() + "/renaiss.zr1"), original);
  ExpectRescueOpens(s.WorkDir() + "/renaiss.save2.zr1", original);
}

TEST(TerminalRescue, WithoutChangesASignalLeavesNoFile) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  const int pid = s.ProgramPid();
  ASSERT_EQ(::kill(pid, SIGHUP), 0);
  EXPECT_EQ(s.WaitForExit(), 128 + SIGHUP) << s.Dump();
  EXPECT_FALSE(fs::exists(s.WorkDir() + "/renaiss.save.zr1"));
  EXPECT_FALSE(fs::exists(s.WorkDir() + "/zr-rescue.zr1"));
}

// Leaving the request to enlarge a terminal made too small while a dataset
// has unsaved changes writes them to the rescue file first and says where.
TEST(TerminalRescue, LeavingTheEnlargeRequestWritesTheChangesToTheRescueFile) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  const std::string original = ReadFile(s.WorkDir() + "/renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  AddPerson(s);
  s.Resize(80, 23);
  ASSERT_TRUE(s.WaitForText("(it is 80 x 23). q: quit")) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_TRUE(s.WaitForText("zr: unsaved changes written to ")) << s.Dump();
  EXPECT_TRUE(s.Contains("renaiss.save.zr1")) << s.Dump();
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(ReadFile(s.WorkDir() + "/renaiss.zr1"), original);
  ExpectRescueOpens(s.WorkDir() + "/renaiss.save.zr1", original);
}

}  // namespace
