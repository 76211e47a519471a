// A dataset whose texts hold every byte, opened in a real terminal: the pane
// shows their glyphs, and nothing of them acts on the terminal (no bell, no
// title, no screen switch, no moved text).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "robustness/hostile_dataset.h"
#include "terminal/tmux_session.h"

namespace {

using zrterm::Repeat;
using zrterm::kFrameTop;
using zrterm::TmuxSession;

const std::string kBar = "│ File     People     Event    Display    Play    Select    Reports     Quit   │";
const std::string kFrameBottom = "╘" + Repeat("═", 78) + "╛";

// Code points of a UTF-8 row.
size_t Width(const std::string& row) {
  size_t n = 0;
  for (unsigned char c : row)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void ExpectPaneWhole(TmuxSession& s, const std::string& where) {
  SCOPED_TRACE(where);
  const auto rows = s.Text();
  ASSERT_EQ(rows.size(), 25u) << s.Dump();
  for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Width(rows[r]), 80u) << "row " << r + 1 << "\n" << s.Dump();
  EXPECT_EQ(s.Format("#{window_bell_flag}"), "0");
  EXPECT_EQ(s.Format("#{cursor_x},#{cursor_y}").find('-'), std::string::npos);
}

TEST(TerminalHostileBytes, EveryByteShowsAsItsGlyphAndTheTerminalStaysIntact) {
  TmuxSession s;
  {
    std::ofstream out(s.WorkDir() + "/hostile.zr1", std::ios::binary);
    out << robust::HostileDatasetBytes();
  }
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  const std::string title = s.Format("#{pane_title}");
  const std::string screen = s.Format("#{alternate_on}");
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  s.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(s.WaitForText("hostile.zr1")) << s.Dump();
  s.SendKeys({"Enter"});
  // The first name: bytes 0 to 21 but 10 and 13, as their glyphs (0 is a blank).
  const std::string first = " ☺☻♥♦♣♠•◘○♂♀♫☼►◄↕‼¶§";
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25) == " Section: People  Item: " + first + Repeat(" ", 36); }))
      << s.Dump();
  ExpectPaneWhole(s, "the first person");

  // The details of the fifth person show its description, bytes 201 to 250.
  for (int n = 2; n <= 5; ++n) s.SendKeys({"KP+"});
  s.SendKeys({"F2"});
  ASSERT_TRUE(s.WaitForText("╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ")) << s.Dump();
  ExpectPaneWhole(s, "the details window");
  // Each person in turn; the last names hold 127 to 255.
  for (int n = 6; n <= 13; ++n) s.SendKeys({"KP+"});
  const std::string last = " Section: People  Item: ≤⌠⌡÷≈°∙·√ⁿ²■";  // 243 to 254, then 255 (a blank)
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).starts_with(last); })) << s.Dump();
  ExpectPaneWhole(s, "the last person");
  // The events' names hold the same bytes; their window is below.
  s.SendKeys({"DC"});  // Del: the events section
  ASSERT_TRUE(s.WaitForText(" Section: Events  Item: " + first)) << s.Dump();
  ExpectPaneWhole(s, "the events");

  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(2) == kBar; })) << s.Dump();
  EXPECT_EQ(s.Row(1), kFrameTop);
  EXPECT_EQ(s.Row(3), kFrameBottom);
  ExpectPaneWhole(s, "back at the menu");
  EXPECT_EQ(s.Format("#{pane_title}"), title);
  EXPECT_EQ(s.Format("#{alternate_on}"), screen);

  // The factions' marking list shows the same bytes as names.
  s.SendKeys({"s", "f", "Enter"});  // Factions shares its letter with F/V toggle
  ASSERT_TRUE(s.WaitForText("☺☻♥♦♣♠•◘○♂♀♫☼►◄↕‼¶§")) << s.Dump();
  ExpectPaneWhole(s, "the factions list");
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("☺☻♥♦"); })) << s.Dump();

  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{pane_title}"), title);
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
}

}  // namespace
