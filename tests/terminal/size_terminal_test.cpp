// Any terminal size: below 80 x 25 the program asks for a larger terminal,
// says how large it is, and can be left; above it the screen is centred with
// the mouse mapped to it. And NO_COLOR, which asks for no colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using zrterm::Repeat;
using zrterm::kTitleLine;
using zrterm::kBarText;
using zrterm::kFrameTop;
using zrterm::SessionOptions;
using zrterm::TmuxSession;


void ExpectTerminalRestored(TmuxSession& s) {
  EXPECT_FALSE(s.TtyModesBefore().empty());
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  EXPECT_EQ(s.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(s.Format("#{mouse_any_flag}#{mouse_all_flag}"), "00");
}

SessionOptions Sized(int columns, int rows) {
  SessionOptions options;
  options.columns = columns;
  options.rows = rows;
  return options;
}

struct LeaveCase {
  const char* name;
  std::vector<std::string> keys;
};

class TerminalTooSmall : public testing::TestWithParam<LeaveCase> {};

// q, Esc, Ctrl-C and F10 leave the request; other keys do nothing.
TEST_P(TerminalTooSmall, TheRequestSaysTheSizesAndTheKeyLeaves) {
  TmuxSession s(Sized(80, 23));
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to at least 80 x 25 (it is 80 x 23). q: quit"))
      << s.Dump();
  s.SendKeys({"x", "Down", "Enter"});
  s.SendKeys(GetParam().keys);
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalTooSmall,
                         testing::Values(LeaveCase{"q", {"q"}}, LeaveCase{"Esc", {"Escape"}},
                                         LeaveCase{"CtrlC", {"C-c"}}, LeaveCase{"F10", {"F10"}}),
                         [](const testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

// At 10 x 5 the request is short enough to be read whole.
TEST(TerminalTooSmall, TheRequestWrapsToATinyTerminal) {
  TmuxSession s(Sized(10, 5));
  ASSERT_TRUE(s.WaitForText("q: quit")) << s.Dump();
  const std::vector<std::string> rows = s.Text();
  const std::vector<std::string> expected = {"Needs     ", "80 x 25,  ", "has       ", "10 x 5.   ", "q: quit   "};
  ASSERT_EQ(rows.size(), expected.size()) << s.Dump();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

// On 120 x 40 the screen sits at columns 21-100, rows 8-32, the rest blank;
// the pointer and clicks are mapped to the screen, clicks beside it mean
// nothing, and a resize centres it again.
TEST(TerminalCentred, LargerTerminalShowsTheScreenCentredWithTheMouseMapped) {
  TmuxSession s(Sized(120, 40));
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(8) == std::string(20, ' ') + kFrameTop + std::string(20, ' '); }))
      << s.Dump();
  for (int row : {1, 7, 33, 40}) EXPECT_EQ(s.Row(row), std::string(120, ' ')) << "row " << row;
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(32).substr(20).starts_with("Load, create or store files"); }))
      << s.Dump();
  EXPECT_EQ(s.Row(9), std::string(20, ' ') + "│" + kBarText + "│" + std::string(20, ' '));

  // The pointer on screen cell 40,10 is terminal cell 60,17.
  s.SendBytes("\x1b[<35;60;17M");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cells()[16][59].ch == "♦"; })) << s.Dump();
  // Beside the screen: no cell cursor, and a click there does nothing.
  s.SendBytes("\x1b[<35;5;17M");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cells()[16][59].ch == " "; })) << s.Dump();
  s.SendBytes("\x1b[<0;5;9M\x1b[<0;5;9m");
  s.SendKeys({"Down"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(32).substr(20).starts_with("Open an existing file"); })) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(32).substr(20).starts_with("Load, create or store files"); }))
      << s.Dump();

  s.Resize(100, 30);  // centred again: columns 11-90, rows 3-27
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(4) == std::string(10, ' ') + "│" + kBarText + "│" + std::string(10, ' '); }))
      << s.Dump();
  EXPECT_EQ(s.Row(1), std::string(100, ' '));
  EXPECT_EQ(s.Row(30), std::string(100, ' '));
  // Quit in the bar (screen cell 74,2) is terminal cell 84,4.
  s.SendBytes("\x1b[<0;84;4M\x1b[<0;84;4m");
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

// NO_COLOR: the monochrome colour set, as on a terminal without colours.
TEST(TerminalNoColor, NoColorGivesTheMonochromeScreen) {
  SessionOptions options;
  options.environment = {"NO_COLOR=1"};
  TmuxSession s(options);
  ASSERT_TRUE(s.WaitForText(kTitleLine)) << s.Dump();
  s.SendKeys({"x"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with("Load, create or store files"); })) << s.Dump();
  for (const auto& row : s.Cells())
    for (const zrterm::TermCell& cell : row) {
      EXPECT_EQ(cell.fg, -1);
      EXPECT_EQ(cell.bg, -1);
    }
  // The menu bar's highlight is reverse video there.
  EXPECT_TRUE(s.Cells()[1][2].reverse || s.Cells()[1][2].bold) << s.Dump();

  SessionOptions empty;
  empty.environment = {"NO_COLOR="};  // empty: colours as usual
  TmuxSession colours(empty);
  ASSERT_TRUE(colours.WaitForText(kTitleLine)) << colours.Dump();
  EXPECT_EQ(colours.Cells()[1][2].bg, 4);
}

}  // namespace
