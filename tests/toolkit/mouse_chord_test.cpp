// Mouse presses as the program gets them from a terminal, through the
// scripted terminal's virtual clock: two buttons pressed close together, in
// either order, or the second while the first is held, are one click of both.
#include "toolkit/mouse_chord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/scripted_terminal.h"

namespace {

using tk::MouseButton;
using tk::ScriptedTerminal;

// Whatever is not a key is written as a click, and a button that is neither left nor right as
// "both".
std::string Describe(const tk::Input& in) {
  if (in.kind == tk::InputKind::Key) return "key";
  const char* name = in.button == MouseButton::Left ? "left" : in.button == MouseButton::Right ? "right" : "both";
  return std::string(name) + " " + std::to_string(in.at.col) + "," + std::to_string(in.at.row);
}

// The script queues presses and releases, whose last number is the milliseconds since the step
// before on the virtual clock, so no test really waits.
struct ChordCase {
  const char* name;
  std::function<void(ScriptedTerminal&)> script;
  std::vector<std::string> clicks;  // the inputs read, the closing key as "key"
};

const MouseButton L = MouseButton::Left;
const MouseButton R = MouseButton::Right;

// 50 ms is the border, and it belongs to the late side. A second press after 20 ms gives one click
// of both, at the place of the first press. At exactly 50 ms the first click has already been
// given alone, and the second press, with the first button still down, gives a click of both at
// its own place.
const std::vector<ChordCase> kCases = {
    {"LeftAlone", [](ScriptedTerminal& t) { t.Press(L, 5, 6).Release(L, 80); }, {"left 5,6"}},
    {"RightAlone", [](ScriptedTerminal& t) { t.Press(R, 5, 6).Release(R, 80); }, {"right 5,6"}},
    {"QuickClickGivenAtItsRelease", [](ScriptedTerminal& t) { t.Press(L, 5, 6).Release(L, 10); }, {"left 5,6"}},
    {"LeftThenRightWithin50ms", [](ScriptedTerminal& t) { t.Press(L, 5, 6).Press(R, 7, 8, 20); }, {"both 5,6"}},
    {"RightThenLeftWithin50ms", [](ScriptedTerminal& t) { t.Press(R, 7, 8).Press(L, 5, 6, 20); }, {"both 7,8"}},
    {"RightThenLeftAt50ms", [](ScriptedTerminal& t) { t.Press(R, 7, 8).Press(L, 5, 6, 50); }, {"right 7,8", "both 5,6"}},
    {"SecondWhileFirstHeldLater",
     [](ScriptedTerminal& t) { t.Press(L, 5, 6).Press(R, 5, 6, 300).Release(R, 10).Release(L, 10); },
     {"left 5,6", "both 5,6"}},
    {"SecondAfterFirstReleased",
     [](ScriptedTerminal& t) { t.Press(R, 5, 6).Release(R, 20).Press(L, 5, 6, 20).Release(L, 20); },
     {"right 5,6", "left 5,6"}},
    {"HeldButtonReportedAgainIsNoNewPress",
     [](ScriptedTerminal& t) { t.Press(L, 5, 6).Press(L, 6, 6, 100).Release(L, 10); }, {"left 5,6"}},
    {"KeyAfterAPressComesAfterItsClick", [](ScriptedTerminal& t) { t.Press(R, 5, 6).Key(tk::key::Esc); },
     {"right 5,6", "key"}},
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }

class MouseChordCases : public testing::TestWithParam<ChordCase> {};

TEST_P(MouseChordCases, GivesTheClicks) {
  ScriptedTerminal term;
  GetParam().script(term);
  std::vector<std::string> got;
  // Reads until the script runs out, which the terminal reports by throwing. A click too many
  // therefore fails the comparison just as a missing one does.
  for (;;) {
    try {
      got.push_back(Describe(term.WaitInput()));
    } catch (const tk::ScriptExhausted&) {
      break;
    }
  }
  EXPECT_EQ(got, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Presses, MouseChordCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChordCase>& p) { return std::string(p.param.name); });

TEST(MouseChord, APressHeldBackHasADeadline) {
  tk::MouseChord chord;
  EXPECT_FALSE(chord.Deadline());
  chord.Press(L, {3, 4}, 1000);
  // The press at 1000 is held for 50 ms. At 1049 it may still become a click of both; at 1050, the
  // deadline itself, it is given.
  EXPECT_EQ(chord.Deadline(), 1050u);
  EXPECT_FALSE(chord.TakeClick(1049));
  const auto click = chord.TakeClick(1050);
  ASSERT_TRUE(click);
  EXPECT_EQ(Describe(*click), "left 3,4");
  EXPECT_FALSE(chord.Deadline());
  // The left button was never released, so without this the right press below would count as the
  // second of two held buttons.
  chord.Clear();
  chord.Press(R, {1, 1}, 2000);
  // Drops the press that is held back, so even long after its deadline of 2050 there is no click
  // to take.
  chord.Clear();
  EXPECT_FALSE(chord.TakeClick(3000));
}

}  // namespace
