// The mouse wheel and the two forms of mouse report in a real terminal: the
// program asks for SGR reports where the terminal type has them (xterm and
// its kin) and keeps X10 elsewhere; in the viewer the wheel scrolls the
// window under the pointer, Shift with it scrolls sideways, and in a list it
// moves the cursor; on a terminal wider than X10 can report, a click far to
// the right is read where it was made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "terminal/tmux_session.h"

namespace {

using zrterm::SessionOptions;
using zrterm::TmuxSession;

struct Form {
  const char* term;
  bool sgr;  // the form the terminal reports in, and the program asks for
};

// A mouse report with button code `code` at (col, row), 1-based: a press, or
// a release in SGR form.
std::string Report(bool sgr, int code, int col, int row, bool release = false) {
  if (sgr)
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) +
           (release ? "m" : "M");
  return std::string("\x1b[M") + static_cast<char>(32 + (release ? 3 : code)) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

constexpr int kWheelUp = 64, kWheelDown = 65, kShift = 4;

SessionOptions Greece(const std::string& term, int columns = 80) {
  SessionOptions options = zrterm::ForTerminal(term);
  options.columns = columns;
  options.arguments = {"greece.zr1"};
  options.prepare = [](const std::string& work) {
    std::filesystem::copy_file(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1", work + "/greece.zr1");
  };
  return options;
}

class TerminalWheel : public testing::TestWithParam<Form> {};

TEST_P(TerminalWheel, ScrollsTheViewerWindowUnderThePointerAndMovesAListsCursor) {
  const Form f = GetParam();
  TmuxSession s(Greece(f.term));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  EXPECT_EQ(s.Format("#{mouse_sgr_flag}"), f.sgr ? "1" : "0");
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(" Section: People  Item: Solon")) << s.Dump();
  ASSERT_NE(s.Row(16).find("Laws of Draco"), std::string::npos) << s.Dump();

  // Down on the events window scrolls it, People stays active.
  s.SendBytes(Report(f.sgr, kWheelDown, 40, 20));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(16).find("Solon's reforms") != std::string::npos; })) << s.Dump();
  EXPECT_TRUE(s.Row(25).starts_with(" Section: People")) << s.Dump();
  s.SendBytes(Report(f.sgr, kWheelUp, 40, 22));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(16).find("Laws of Draco") != std::string::npos; })) << s.Dump();
  // Down on the people window scrolls that one.
  ASSERT_NE(s.Row(1).find("Solon"), std::string::npos) << s.Dump();
  s.SendBytes(Report(f.sgr, kWheelDown, 40, 3));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(1).find("Sappho") != std::string::npos; })) << s.Dump();
  // Shift and the wheel: one column sideways, the ruler's left year with it.
  ASSERT_TRUE(s.Row(15).starts_with("  -630 ")) << s.Dump();
  s.SendBytes(Report(f.sgr, kWheelDown + kShift, 40, 3));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(15).starts_with("  -629 "); })) << s.Dump();
  s.SendBytes(Report(f.sgr, kWheelUp + kShift, 40, 20));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(15).starts_with("  -630 "); })) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  // People > Edit: two notches down, then Enter, edits the third person.
  s.SendKeys({"f", "Right", "e"});
  ASSERT_TRUE(s.WaitForText("-624 Thales")) << s.Dump();
  s.SendBytes(Report(f.sgr, kWheelDown, 70, 20));  // anywhere on the screen
  s.SendBytes(Report(f.sgr, kWheelDown, 70, 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Name          Thales")) << s.Dump();
}

INSTANTIATE_TEST_SUITE_P(Forms, TerminalWheel, testing::Values(Form{"xterm-256color", true}, Form{"rxvt", false}),
                         [](const testing::TestParamInfo<Form>& p) { return std::string(p.param.sgr ? "Sgr" : "X10"); });

// On 320 columns the screen stands at columns 121 to 200. A click at column
// 300, which an X10 report cannot carry, is read where it was made, beside
// the screen, and does nothing; one on the bar's "People" opens it.
TEST(TerminalWideMouse, AClickAtColumnThreeHundredIsReadWhereItWasMade) {
  TmuxSession s(Greece("xterm-256color", 320));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  EXPECT_EQ(s.Format("#{mouse_sgr_flag}"), "1");
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(" Section: People  Item: Solon")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).substr(120).starts_with("Load, create or store files"); }))
      << s.Dump();
  s.SendBytes(Report(true, 0, 300, 2) + Report(true, 0, 300, 2, true));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(s.Row(25).substr(120).starts_with("Load, create or store files")) << s.Dump();
  s.SendBytes(Report(true, 0, 120 + 13, 2) + Report(true, 0, 120 + 13, 2, true));  // "People" at bar column 11
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(25).substr(120).starts_with("Add a new person"); })) << s.Dump();
}

}  // namespace
