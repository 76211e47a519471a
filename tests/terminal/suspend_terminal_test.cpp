// Suspending the program from an interactive shell, as less and vim are:
// Ctrl-Z, or SIGTSTP or SIGTTIN sent from outside, give the terminal back
// (the normal screen, the cursor, no mouse reports, the shell's own modes) and
// stop the program; fg brings it back in raw mode with the screen as it was,
// a form still open with what was typed in it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using zrterm::ReadFile;
using zrterm::SessionOptions;
using zrterm::TmuxSession;

// The terminal's modes as `stty -a` tells them, for the pane's terminal.
std::string ModesOf(const std::string& tty) {
  std::string text;
  if (std::FILE* pipe = ::popen(("stty -a -F " + tty + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    ::pclose(pipe);
  }
  return " " + text + " ";
}

bool Has(const std::string& modes, const std::string& word) {
  for (const char* gap : {" ", "\n"})
    for (const char* end : {" ", "\n", ";"})
      if (modes.find(gap + word + end) != std::string::npos) return true;
  return false;
}

void ExpectCooked(const std::string& modes) {
  EXPECT_TRUE(Has(modes, "icanon")) << modes;
  EXPECT_TRUE(Has(modes, "echo")) << modes;
  EXPECT_TRUE(Has(modes, "isig")) << modes;
  EXPECT_TRUE(Has(modes, "icrnl")) << modes;
}

void ExpectRaw(const std::string& modes) {
  EXPECT_TRUE(Has(modes, "-icanon")) << modes;
  EXPECT_TRUE(Has(modes, "-echo")) << modes;
  EXPECT_TRUE(Has(modes, "-isig")) << modes;
}

int CountOf(TmuxSession& s, const std::string& text) {
  int n = 0;
  for (const std::string& row : s.Text())
    if (row.find(text) != std::string::npos) ++n;
  return n;
}

class Shell {
 public:
  Shell() : s_(Options()) {}
  TmuxSession& session() { return s_; }

  // Starts zr on greece.zr1 from the shell, its pid noted in zr.pid.
  void StartZr() {
    ASSERT_TRUE(s_.WaitForText("$ ")) << s_.Dump();
    s_.SendText(std::string("sh -c 'echo $$ > zr.pid; exec ") + ZR_BINARY + " greece.zr1'");
    s_.SendKeys({"Enter"});
    ASSERT_TRUE(s_.WaitForText("Press any key to begin.")) << s_.Dump();
  }
  int ZrPid() const { return std::stoi(ReadFile(s_.WorkDir() + "/zr.pid")); }
  std::string Tty() { return s_.Format("#{pane_tty}"); }

  // Stopped: the shell's prompt after its report, the terminal as the shell
  // left it.
  void ExpectSuspended(int stoppedBefore) {
    ASSERT_TRUE(s_.WaitUntil([&] { return CountOf(s_, "Stopped") > stoppedBefore; })) << s_.Dump();
    EXPECT_EQ(s_.Format("#{alternate_on}"), "0");
    EXPECT_EQ(s_.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(s_.Format("#{mouse_any_flag}#{mouse_all_flag}"), "00");
    ExpectShellModes();
  }

  // The modes a command run by the shell gets (at its prompt the shell's
  // line editor has modes of its own).
  void ExpectShellModes() {
    s_.SendText("stty -a > modes.txt");
    s_.SendKeys({"Enter"});
    const std::string file = s_.WorkDir() + "/modes.txt";
    ASSERT_TRUE(s_.WaitUntil([&] { return ReadFile(file).find("icanon") != std::string::npos; })) << s_.Dump();
    ExpectCooked(" " + ReadFile(file) + " ");
    std::filesystem::remove(file);
  }

  void Resume(const std::string& shown) {
    s_.SendText("fg");
    s_.SendKeys({"Enter"});
    ASSERT_TRUE(s_.WaitUntil([&] { return s_.Format("#{alternate_on}") == "1" && s_.Contains(shown); }))
        << shown << "\n" << s_.Dump();
    ExpectRaw(ModesOf(Tty()));
  }

 private:
  static SessionOptions Options() {
    SessionOptions options;
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment = {"PS1=$ "};
    options.prepare = [](const std::string& work) {
      std::filesystem::copy_file(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1", work + "/greece.zr1");
    };
    return options;
  }
  TmuxSession s_;
};

TEST(TerminalSuspend, CtrlZAndFgInTheViewer) {
  Shell shell;
  TmuxSession& s = shell.session();
  shell.StartZr();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(" Section: People  Item: Solon")) << s.Dump();
  s.SendKeys({"Delete", "Down"});
  ASSERT_TRUE(s.WaitForText(" Section: Events")) << s.Dump();
  const std::vector<std::string> before = s.Text();

  s.SendKeys({"C-z"});
  shell.ExpectSuspended(0);
  shell.Resume(" Section: Events");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Text() == before; })) << s.Dump();
  // Keys work as before: Up scrolls the events window back.
  s.SendKeys({"Up"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(16).find("Laws of Draco") != std::string::npos; })) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendKeys({"q"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Format("#{alternate_on}") == "0"; })) << s.Dump();
  shell.ExpectShellModes();
}

// The details window stays for seconds, reading no keys; Ctrl-Z typed, or
// SIGTSTP sent, while it is open stops the program at once all the same,
// and after fg the window is back and closes when the rest of its time is up.
TEST(TerminalSuspend, AtOnceWhileTheDetailsWindowIsOpen) {
  Shell shell;
  TmuxSession& s = shell.session();
  shell.StartZr();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(" Section: People  Item: Solon")) << s.Dump();
  const std::string details = "Athenians  Statesman";
  int stopped = 0;
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "Ctrl-Z" : "SIGTSTP");
    if (typed) {
      s.SendKeys({"F2"});
      ASSERT_TRUE(s.WaitForText(details)) << s.Dump();
      s.SendKeys({"C-z"});
    } else {
      ASSERT_EQ(::kill(shell.ZrPid(), SIGTSTP), 0);
    }
    // Well before the window's 4.8 seconds are up.
    ASSERT_TRUE(s.WaitUntil([&] { return CountOf(s, "Stopped") > stopped; }, zrterm::milliseconds(2500)))
        << s.Dump();
    shell.ExpectSuspended(stopped);
    stopped = CountOf(s, "Stopped");
    shell.Resume(details);
  }
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains(details); })) << s.Dump();
  s.SendKeys({"Delete"});
  ASSERT_TRUE(s.WaitForText(" Section: Events")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendKeys({"q"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Format("#{alternate_on}") == "0"; })) << s.Dump();
}

// SIGTSTP and SIGTTIN from outside, with the person form open and a name
// typed: after fg the form is still there with the name, and takes more.
TEST(TerminalSuspend, SignalsFromOutsideWithAFormOpen) {
  Shell shell;
  TmuxSession& s = shell.session();
  shell.StartZr();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(" Section: People  Item: Solon")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendKeys({"f", "Right", "a"});
  ASSERT_TRUE(s.WaitForText("Starting year 1900")) << s.Dump();
  s.SendText("Tester");
  ASSERT_TRUE(s.WaitForText("Name          Tester")) << s.Dump();

  int stopped = 0;
  std::string typed = "Tester";
  for (const int signal : {SIGTSTP, SIGTTIN}) {
    SCOPED_TRACE(signal == SIGTSTP ? "SIGTSTP" : "SIGTTIN");
    ASSERT_EQ(::kill(shell.ZrPid(), signal), 0);
    shell.ExpectSuspended(stopped);
    stopped = CountOf(s, "Stopped");
    shell.Resume("Name          " + typed);
    s.SendText("s");
    typed += "s";
    ASSERT_TRUE(s.WaitForText("Name          " + typed)) << s.Dump();
  }
  // Leaving: Esc adds the person (an empty form may follow, which Esc
  // leaves), then Quit, which asks about the changes.
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Adding " + typed)) << s.Dump();
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Adding ") && s.Row(25).starts_with("Add"); })) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (s.Contains("Starting year")) {
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Starting year"); })) << s.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  s.SendKeys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendKeys({"q"});
  ASSERT_TRUE(s.WaitForText("File changed --- quit anyway?")) << s.Dump();
  s.SendKeys({"y", "Enter"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Format("#{alternate_on}") == "0"; })) << s.Dump();
  shell.ExpectShellModes();
}

}  // namespace
