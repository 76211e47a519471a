// The built program in a real terminal (tmux): what it shows, how keys reach
// it, how it ends and that it leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "terminal/tmux_session.h"

namespace {

using zrterm::Repeat;
using zrterm::kTitleLine;
using zrterm::kBarText;
using zrterm::kFrameTop;
using zrterm::SessionOptions;
using zrterm::TermCell;
using zrterm::TmuxSession;

const std::string kFrameBottom = "╘" + Repeat("═", 78) + "╛";

// How the terminal type shows the PC colours.
enum class Palette { Sixteen, Eight, Monochrome };

struct TerminalCase {
  const char* term;
  Palette palette;
};

std::string CaseName(const testing::TestParamInfo<TerminalCase>& info) {
  std::string name = info.param.term;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The terminal's form of PC yellow on blue (0x1E), the menu's text colour.
void ExpectMenuText(const TermCell& cell, Palette palette, const std::string& where) {
  SCOPED_TRACE(where);
  switch (palette) {
    case Palette::Sixteen:
      EXPECT_EQ(cell.fg, 11);
      EXPECT_EQ(cell.bg, 4);
      EXPECT_FALSE(cell.bold);
      break;
    case Palette::Eight:
      EXPECT_EQ(cell.fg, 3);
      EXPECT_EQ(cell.bg, 4);
      EXPECT_TRUE(cell.bold);
      break;
    case Palette::Monochrome:
      EXPECT_EQ(cell.bg, -1);
      EXPECT_FALSE(cell.reverse);
      EXPECT_FALSE(cell.bold);
      break;
  }
}

void ExpectTerminalRestored(TmuxSession& s) {
  EXPECT_FALSE(s.TtyModesBefore().empty());
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  EXPECT_EQ(s.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(s.Format("#{keypad_flag}#{keypad_cursor_flag}"), "00");
  EXPECT_EQ(s.Format("#{mouse_any_flag}#{mouse_all_flag}#{mouse_button_flag}#{mouse_standard_flag}"), "0000");
}

class TerminalProgram : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalProgram, ShowsTitleThenMenuTakesKeysAndQuitRestores) {
  const TerminalCase c = GetParam();
  TmuxSession s(zrterm::ForTerminal(c.term));
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();

  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains(kTitleLine); })) << s.Dump();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  EXPECT_EQ(s.Row(1), kFrameTop);
  EXPECT_EQ(s.Row(2), "│" + kBarText + "│");
  EXPECT_EQ(s.Row(3), kFrameBottom);

  const auto cells = s.Cells();
  ExpectMenuText(cells[0][0], c.palette, "frame corner");
  ExpectMenuText(cells[0][40], c.palette, "frame top");
  ExpectMenuText(cells[1][0], c.palette, "frame side");
  EXPECT_EQ(cells[1][72].ch, "Q");
  ExpectMenuText(cells[1][72], c.palette, "enabled item text");
  ExpectMenuText(cells[24][0], c.palette, "help line");
  EXPECT_EQ(cells[24][0].ch, "L");

  // Down opens File; the help line follows the highlight past the disabled
  // Save and WriteAs; Esc closes the box; Left wraps round to Quit.
  s.SendKeys({"Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Open an existing file"); })) << s.Dump();
  s.SendKeys({"Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Create a new dataset"); })) << s.Dump();
  s.SendKeys({"Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Information about this program"); })) << s.Dump();
  s.SendKeys({"Up"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Create a new dataset"); })) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  s.SendKeys({"Left"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Leave the program"); })) << s.Dump();
  s.SendKeys({"Enter"});

  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_TRUE(s.WaitForText("[program ended with 0]")) << s.Dump();
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalProgram,
                         testing::Values(TerminalCase{"xterm-256color", Palette::Sixteen},
                                         TerminalCase{"screen-256color", Palette::Sixteen},
                                         TerminalCase{"xterm", Palette::Eight},
                                         TerminalCase{"xterm-mono", Palette::Monochrome}),
                         CaseName);

}  // namespace

namespace {

// Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-\ are keys in raw mode: none of them
// stops or freezes the program. (Ctrl-Z suspends it: suspend_terminal_test.)
TEST(TerminalProgramKeys, SignalAndFlowControlKeysAreOrdinaryKeys) {
  TmuxSession s;
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  s.SendKeys({"C-c", "C-s", "C-\\", "C-q", "Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Open an existing file"); })) << s.Dump();
  s.SendKeys({"Escape", "Left", "Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

// SIGTERM, SIGHUP, and SIGINT and SIGQUIT sent from outside, end the
// program with the terminal given back.
struct SignalCase {
  int signal;
  const char* name;
};

class TerminalProgramSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminalProgramSignal, EndsTheProgramAndRestoresTheTerminal) {
  TmuxSession s;
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  s.SendKeys({"x", "Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Open an existing file"); })) << s.Dump();
  const int pid = s.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, GetParam().signal), 0);
  EXPECT_EQ(s.WaitForExit(), 128 + GetParam().signal) << s.Dump();
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(TerminalSignals, TerminalProgramSignal,
                         testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                                         SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGQUIT, "SIGQUIT"}),
                         [](const testing::TestParamInfo<SignalCase>& p) { return std::string(p.param.name); });

// A terminal smaller than 80 x 25 gets a request to enlarge it; keys typed
// meanwhile do nothing; once large enough the screen is whole again.
TEST(TerminalProgramSize, SmallTerminalAsksToBeEnlargedAndWorksAfterResize) {
  SessionOptions options;
  options.columns = 70;
  options.rows = 20;
  TmuxSession s(options);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to at least 80 x 25 (it is 70 x 20).")) << s.Dump();
  EXPECT_FALSE(s.Contains("═"));

  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  EXPECT_EQ(s.Row(1), kFrameTop);
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();

  s.Resize(80, 23);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to at least 80 x 25 (it is 80 x 23).")) << s.Dump();
  s.SendKeys({"Down"});  // swallowed: nothing can be seen to act on

  s.Resize(100, 30);  // larger is fine: the screen is centred, the area around it blank
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(3) == std::string(10, ' ') + kFrameTop + std::string(10, ' '); }))
      << s.Dump();
  EXPECT_EQ(s.Row(4), std::string(10, ' ') + "│" + kBarText + "│" + std::string(10, ' '));
  EXPECT_TRUE(s.Row(27).substr(10).starts_with("Load, create or store files")) << s.Dump();
  EXPECT_FALSE(s.Contains("Please enlarge"));
  for (int row : {1, 2, 28, 30}) EXPECT_EQ(s.Row(row), std::string(100, ' ')) << "row " << row;

  s.SendKeys({"Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(27).substr(10).starts_with("Open an existing file"); })) << s.Dump();
  s.SendKeys({"Escape", "Left", "Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

// Without a UTF-8 locale the frames come from the terminal's line-drawing set.
TEST(TerminalProgramGlyphs, FramesUseLineDrawingSetWithoutUtf8Locale) {
  TmuxSession s(zrterm::ForTerminal("xterm-256color", "C"));
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  // tmux shows line-drawing cells by their letters: l q k x m j.
  EXPECT_EQ(s.Row(1), "l" + std::string(78, 'q') + "k");
  EXPECT_EQ(s.Row(2), "x" + kBarText + "x");
  EXPECT_EQ(s.Row(3), "m" + std::string(78, 'q') + "j");
  const auto cells = s.Cells();
  EXPECT_TRUE(cells[0][0].lineDrawing);
  EXPECT_TRUE(cells[1][0].lineDrawing);
  EXPECT_FALSE(cells[1][72].lineDrawing);  // the Q of Quit
  EXPECT_EQ(cells[1][72].ch, "Q");
  ExpectMenuText(cells[0][0], Palette::Sixteen, "line-drawing corner");
  s.SendKeys({"Left", "Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace

namespace {

// The menu takes the mouse: the cell cursor follows the pointer, and a click
// on Quit ends the program.
TEST(TerminalProgramMouse, CellCursorFollowsPointerAndClickOnQuitEnds) {
  TmuxSession s;
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  s.SendBytes("\x1b[<35;40;10M");  // the pointer moves to column 40, row 10
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cells()[9][39].ch == "♦"; })) << s.Dump();
  const TermCell cursor = s.Cells()[9][39];
  EXPECT_EQ(cursor.fg, 15);
  EXPECT_EQ(cursor.bg, 1);
  s.SendBytes("\x1b[<35;41;10M");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cells()[9][40].ch == "♦"; })) << s.Dump();
  EXPECT_EQ(s.Cells()[9][39].ch, " ");
  EXPECT_EQ(s.Cells()[9][39].bg, 7);  // the desktop again

  s.SendBytes("\x1b[<0;74;2M\x1b[<0;74;2m");  // on "Quit" in the bar
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

}  // namespace
