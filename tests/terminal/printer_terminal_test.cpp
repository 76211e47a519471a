// Printer destinations in a real terminal: Reports > All and Chart people
// into the PDF --printer names, complete after each print, and a printer
// command (from ZR_PRINTER) that fails, leaving the program running, and
// one that takes nothing, which a signal to end does not wait for.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using zrterm::CopySample;
using zrterm::ReadFile;
using zrterm::TmuxSession;

size_t PdfPages(const std::string& pdf) {
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

std::string PdfText(const std::string& path) {
  std::FILE* pipe = ::popen(("pdftotext -q -layout '" + path + "' -").c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  ::pclose(pipe);
  return text;
}

// From the title screen: File, Open, the only dataset, and back to the menu.
void OpenRome(TmuxSession& session) {
  CopySample(session, "rome.zr1");
  ASSERT_TRUE(session.WaitForText("Press any key to begin.")) << session.Dump();
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Load, create or store files")) << session.Dump();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Open an existing file")) << session.Dump();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("rome.zr1")) << session.Dump();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("<F1> for help, <Esc> to return to menu")) << session.Dump();
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
}

// The processes still running (zombies left aside) in `folder` whose
// command line holds `command`.
int RunningIn(const std::string& folder, const std::string& command) {
  int running = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path() / "cwd", ec) != folder || ec) continue;
    std::string line = ReadFile((entry.path() / "cmdline").string());
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (line.find(command) == std::string::npos) continue;
    const std::string stat = ReadFile((entry.path() / "stat").string());
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z') ++running;
  }
  return running;
}

// Reports, the keys that choose an item (a letter only one item begins with
// chooses it at once), then Y to the question.
void Print(TmuxSession& session, const std::vector<std::string>& choose, const std::string& question) {
  session.SendKeys({"r"});
  ASSERT_TRUE(session.WaitForText("Print complete listing of this file")) << session.Dump();
  session.SendKeys(choose);
  ASSERT_TRUE(session.WaitForText(question)) << session.Dump();
  session.SendKeys({"y", "Enter"});
}

TEST(TerminalPrinter, APdfDestinationHoldsEveryPrintAsItIsDone) {
  zrterm::SessionOptions options;
  options.arguments = {"--printer", "reports.pdf"};
  TmuxSession session(options);
  OpenRome(session);
  const std::string pdf = session.WorkDir() + "/reports.pdf";

  Print(session, {"Enter"}, "Ready to print all  Confirm: (Y/N)");
  // Once written, a message says where the print went: the pages it added.
  ASSERT_TRUE(session.WaitForText("Printed to reports.pdf (pages 1-")) << session.Dump();
  ASSERT_TRUE(session.WaitUntil([&] { return PdfPages(ReadFile(pdf)) > 0; })) << session.Dump();
  const size_t listing = PdfPages(ReadFile(pdf));
  EXPECT_TRUE(session.Contains("Printed to reports.pdf (pages 1-" + std::to_string(listing) + ")")) << session.Dump();
  const std::string all = PdfText(pdf);
  EXPECT_NE(all.find("File: rome.zr1"), std::string::npos) << all;
  EXPECT_NE(all.find("FACTIONS:"), std::string::npos) << all;
  EXPECT_NE(all.find("Julius Caesar"), std::string::npos) << all;
  EXPECT_EQ(ReadFile(pdf).rfind("%%EOF"), ReadFile(pdf).size() - 6);  // complete already
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();

  Print(session, {"c", "Enter"}, "Ready to print people chart (70 years per page)");
  ASSERT_TRUE(session.WaitForText("Printed to reports.pdf (page")) << session.Dump();
  ASSERT_TRUE(session.WaitUntil([&] { return PdfPages(ReadFile(pdf)) > listing; })) << session.Dump();
  const size_t charted = PdfPages(ReadFile(pdf));
  const std::string added = charted == listing + 1 ? "(page " + std::to_string(charted) + ")"
                                                   : "(pages " + std::to_string(listing + 1) + "-" +
                                                         std::to_string(charted) + ")";
  EXPECT_TRUE(session.Contains("Printed to reports.pdf " + added)) << session.Dump();
  const std::string both = PdfText(pdf);
  EXPECT_NE(both.find("*-100.....|"), std::string::npos) << both;  // the chart's first ruler
  EXPECT_NE(both.find("FACTIONS:"), std::string::npos);            // and the listing before it
  EXPECT_FALSE(std::filesystem::exists(session.WorkDir() + "/zr.prn"));

  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
  session.SendKeys({"q"});  // nothing changed: no question
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A command from ZR_PRINTER is named after the print; the default zr.prn,
// chosen by nobody, prints without a word.
TEST(TerminalPrinter, APrintToACommandSaysSoAndOneToTheDefaultSaysNothing) {
  {
    zrterm::SessionOptions options;
    options.environment = {"ZR_PRINTER=|cat > piped.prn"};
    TmuxSession session(options);
    OpenRome(session);
    Print(session, {"p"}, "Ready to print selected people");
    ASSERT_TRUE(session.WaitForText("Printed to |cat > piped.prn")) << session.Dump();
    ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
    session.SendKeys({"q"});
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_NE(ReadFile(session.WorkDir() + "/piped.prn").find("Julius Caesar"), std::string::npos);
  }
  TmuxSession session;
  OpenRome(session);
  Print(session, {"p"}, "Ready to print selected people");
  ASSERT_TRUE(session.WaitForText("Printing people")) << session.Dump();
  bool said = false;
  ASSERT_TRUE(session.WaitUntil([&] {
    said = said || session.Contains("Printed to");
    return session.Contains(" File     People     Event    Display") && !session.Contains("Printing people");
  })) << session.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(said || session.Contains("Printed to")) << session.Dump();
  EXPECT_NE(ReadFile(session.WorkDir() + "/zr.prn").find("Julius Caesar"), std::string::npos);
  session.SendKeys({"q"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalPrinter, ACommandThatFailsStopsThePrintAndTheProgramGoesOn) {
  zrterm::SessionOptions options;
  options.environment = {"ZR_PRINTER=|echo no such printer >&2; exit 3"};
  TmuxSession session(options);
  OpenRome(session);
  Print(session, {"p"}, "Ready to print selected people");
  ASSERT_TRUE(session.WaitForText("Printing stopped: error 101 (|echo: exit 3: no such printer)")) << session.Dump();
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
  // The program goes on: the menu still works, and Quit ends it well.
  session.SendKeys({"q"});  // nothing changed: no question
  EXPECT_EQ(session.WaitForExit(), 0);
}


// A printer command that takes nothing (it never reads, or its printer is
// stuck) while a print is more than a pipe holds: the print waits, but a
// signal to end still rescues the unsaved changes and ends the program.
TEST(TerminalPrinter, AStuckPrinterCommandDoesNotHoldBackTheEndOfTheProgram) {
  zrterm::SessionOptions options;
  options.arguments = {"--printer", "|sleep 600", "many.zr1"};
  options.prepare = [](const std::string& dir) {
    // 600 people with two full lines of description: their listing is some
    // 85 KB, more than the 64 KB a pipe holds.
    std::string csv = "name,start,end,description\n";
    for (int k = 1; k <= 600; ++k) csv += "Person " + std::to_string(100000 + k) + ",1000,1030," + std::string(100, 'd') + "\n";
    std::ofstream(dir + "/many.csv") << csv;
    const std::string import = "cd '" + dir + "' && '" ZR_BINARY "' --import many.csv many.zr1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(import.c_str()), 0);
  };
  TmuxSession session(options);
  const std::string original = ReadFile(session.WorkDir() + "/many.zr1");
  ASSERT_FALSE(original.empty());
  ASSERT_TRUE(session.WaitForText("Press any key to begin.")) << session.Dump();
  session.SendKeys({"Space"});
  // There is no timeline to show (no events); the menu comes back after the
  // message saying so.
  ASSERT_TRUE(session.WaitForText("Load, create or store files")) << session.Dump();
  session.SendKeys({"p", "Enter"});
  ASSERT_TRUE(session.WaitForText("Change personal data")) << session.Dump();  // Add is off: the table is full
  session.SendKeys({"f"});  // the factions, left at once: the dataset counts as changed
  ASSERT_TRUE(session.WaitForText("Edit faction descriptions")) << session.Dump();
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Add or edit people")) << session.Dump();
  Print(session, {"p"}, "Ready to print selected people");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // A print that ended would have brought the menu back.
  ASSERT_FALSE(session.Contains("Print various lists")) << "the print did not wait: " << session.Dump();

  const int pid = session.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const std::optional<int> exit = session.WaitForExit();
  if (!exit) ::kill(pid, SIGKILL);  // a program still held would outlive the test
  EXPECT_EQ(exit, 128 + SIGTERM) << session.Dump();
  EXPECT_EQ(RunningIn(session.WorkDir(), "sleep 600"), 0) << "the printer command outlived the program";
  EXPECT_EQ(ReadFile(session.WorkDir() + "/many.save.zr1"), original);
  EXPECT_EQ(ReadFile(session.WorkDir() + "/many.zr1"), original);
}

// The processes of a process group that still run (zombies left aside).
int LiveMembers(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile((entry.path() / "stat").string());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long parent = 0;
    long pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

// What /proc says of a process: a field of its status ("VmRSS"), in kB.
long StatusKb(int pid, const std::string& field) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Files a process holds open that no longer have a name.
int DeletedFilesOpen(int pid) {
  int deleted = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (!ec && target.size() > 10 && target.substr(target.size() - 10) == " (deleted)") ++deleted;
  }
  return deleted;
}

// A printer command that never ends and one that writes without end: the
// program keeps no file and little memory of what they write, and after
// Quit or a signal to end nothing of them is left running.
TEST(TerminalPrinter, NothingOfAPrinterCommandOutlivesTheProgramAndItsOutputIsBounded) {
  struct Case {
    const char* what;
    const char* command;
    bool bySignal;
  };
  const Case cases[] = {
      {"a command that never ends, after Quit", "sleep 1000", false},
      {"a command writing without end, after Quit", "yes >&2", false},
      {"a command writing without end, after SIGTERM", "yes >&2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrterm::SessionOptions options;
    options.arguments = {"--printer", std::string("|echo $$ > group; ") + c.command};
    TmuxSession session(options);
    OpenRome(session);
    Print(session, {"p"}, "Ready to print selected people");
    ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
    Print(session, {"p"}, "Ready to print selected people");
    ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
    pid_t group = 0;
    std::istringstream(ReadFile(session.WorkDir() + "/group")) >> group;
    ASSERT_GT(group, 0);
    EXPECT_GE(LiveMembers(group), 1);
    const int pid = session.ProgramPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(DeletedFilesOpen(pid), 0);
    EXPECT_LT(StatusKb(pid, "VmRSS"), 20 * 1024);
    if (c.bySignal) {
      ASSERT_EQ(::kill(pid, SIGTERM), 0);
      EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM) << session.Dump();
    } else {
      session.SendKeys({"q"});  // nothing changed: no question
      EXPECT_EQ(session.WaitForExit(std::chrono::seconds(20)), 0) << session.Dump();
    }
    EXPECT_EQ(LiveMembers(group), 0);
  }
}

}  // namespace
