// The built program in a real terminal (tmux): what it shows, how keys reach
// it, how it ends and that it leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "terminal/tmux_session.h"

namespace {

using zrterm::SessionOptions;
using zrterm::TermCell;
using zrterm::TmuxSession;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kTitleLine = "Press any key to begin.";
const std::string kBarText = " File     People     Event    Display    Play    Select    Reports     Quit   ";
const std::string kFrameTop = "╒" + Repeat("═", 78) + "╕";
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
  ExpectMenuText(cells[1][13], c.palette, "enabled item text");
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

INSTANTIATE_TEST_SUITE_P(Types, TerminalProgram,
                         testing::Values(TerminalCase{"xterm-256color", Palette::Sixteen},
                                         TerminalCase{"screen-256color", Palette::Sixteen},
                                         TerminalCase{"xterm", Palette::Eight},
                                         TerminalCase{"xterm-mono", Palette::Monochrome}),
                         CaseName);

}  // namespace
