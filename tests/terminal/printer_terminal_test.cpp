// Printer destinations in a real terminal: Reports > All and Chart people
// into the PDF --printer names, complete after each print, and a printer
// command (from ZR_PRINTER) that fails, leaving the program running.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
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
  ASSERT_TRUE(session.WaitUntil([&] { return PdfPages(ReadFile(pdf)) > 0; })) << session.Dump();
  const size_t listing = PdfPages(ReadFile(pdf));
  const std::string all = PdfText(pdf);
  EXPECT_NE(all.find("File: rome.zr1"), std::string::npos) << all;
  EXPECT_NE(all.find("FACTIONS:"), std::string::npos) << all;
  EXPECT_NE(all.find("Julius Caesar"), std::string::npos) << all;
  EXPECT_EQ(ReadFile(pdf).rfind("%%EOF"), ReadFile(pdf).size() - 6);  // complete already
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();

  Print(session, {"c", "Enter"}, "Ready to print people chart (70 years per page)");
  ASSERT_TRUE(session.WaitUntil([&] { return PdfPages(ReadFile(pdf)) > listing; })) << session.Dump();
  const std::string both = PdfText(pdf);
  EXPECT_NE(both.find("*-100.....|"), std::string::npos) << both;  // the chart's first ruler
  EXPECT_NE(both.find("FACTIONS:"), std::string::npos);            // and the listing before it
  EXPECT_FALSE(std::filesystem::exists(session.WorkDir() + "/zr.prn"));

  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
  session.SendKeys({"q"});  // nothing changed: no question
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

}  // namespace
