// The timeline viewer in a real terminal: a dataset opened from the File menu,
// scrolled sideways, with the ruler and a label read back from the pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal/tmux_session.h"

namespace {

using zrterm::CopySample;
using zrterm::Repeat;
using zrterm::TmuxSession;

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Opens the only dataset of the working folder through File, Open.
void OpenOnlyDataset(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText("Press any key to begin.")) << session.Dump();
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Load, create or store files")) << session.Dump();
  session.SendKeys({"Enter"});  // the File menu
  ASSERT_TRUE(session.WaitForText("Open an existing file")) << session.Dump();
  session.SendKeys({"Enter"});  // Open
  ASSERT_TRUE(session.WaitForText("rome.zr1")) << session.Dump();
  session.SendKeys({"Enter"});
}

TEST(TerminalTimeline, OpenScrollRightAndReadTheRulerAndALabel) {
  TmuxSession session;
  CopySample(session, "rome.zr1");
  OpenOnlyDataset(session);
  ASSERT_TRUE(session.WaitForText("<F1> for help, <Esc> to return to menu")) << session.Dump();
  ASSERT_TRUE(session.WaitForText(" Section: People  Item: Cicero")) << session.Dump();

  // Rome runs from -106 to 235: 371 columns, of which the windows show 80.
  EXPECT_EQ(session.Row(15), "  -106 " + Repeat("═", 15) + Repeat("─", 51) + " -26   ");
  for (int k = 0; k < 10; ++k) session.SendKeys({"Right"});
  const std::string ruler = "  -96  " + Repeat("─", 1) + Repeat("═", 15) + Repeat("─", 50) + " -16   ";
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(15) == ruler; })) << session.Dump();
  // Cicero, -106 to -43, with his name inside the bar, ten columns on.
  EXPECT_EQ(session.Row(1), Repeat("─", 19) + "Cicero" + Repeat("─", 28) + "┤ -43" + Blanks(22));
  // The ruler is black on light grey.
  const auto cells = session.Cells();
  EXPECT_EQ(cells[14][10].fg, 0);
  EXPECT_EQ(cells[14][10].bg, 7);

  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
  EXPECT_FALSE(session.Contains("Section: People"));
}

// Without UTF-8 the line-drawing set has no double line: the ruler's section
// on screen is drawn with "=" so that it stays distinct from the single line.
TEST(TerminalTimeline, WithoutUtf8TheRulersSectionOnScreenStaysDistinct) {
  TmuxSession session(zrterm::ForTerminal("xterm-256color", "C"));
  CopySample(session, "rome.zr1");
  OpenOnlyDataset(session);
  ASSERT_TRUE(session.WaitForText(" Section: People  Item: Cicero")) << session.Dump();
  // The ruler's line, cells 8 to 73 (1-based): what each shows.
  const auto rulerLine = [&] {
    std::string line;
    for (const zrterm::TermCell& cell : session.Cells()[14]) {
      if (cell.lineDrawing && cell.ch == "q") line += '-';
      else line += cell.lineDrawing ? "?" : cell.ch;
    }
    return line.substr(7, 66);
  };
  // The same section as in UTF-8 (see the test above).
  EXPECT_EQ(rulerLine(), Repeat("=", 15) + Repeat("-", 51)) << session.Dump();
  for (int k = 0; k < 10; ++k) session.SendKeys({"Right"});
  const std::string moved = "-" + Repeat("=", 15) + Repeat("-", 50);
  ASSERT_TRUE(session.WaitUntil([&] { return rulerLine() == moved; })) << rulerLine();
  // Frames keep their line: the menu bar's top after leaving.
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText(" File     People     Event    Display")) << session.Dump();
  EXPECT_TRUE(session.Cells()[0][5].lineDrawing);
  EXPECT_EQ(session.Cells()[0][5].ch, "q");
}

}  // namespace
