// A terminal of 24 lines, the size most terminal windows open at: every kind
// of screen is shown whole (each frame has all four corners, nothing is cut),
// the help line and the viewer's status line stand on the last line, and
// clicks land on the cells they were made on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using zrterm::CopySample;
using zrterm::kBarText;
using zrterm::kFrameTop;
using zrterm::kTitleLine;
using zrterm::SessionOptions;
using zrterm::TmuxSession;

constexpr int kRows = 24;

// How many times each glyph stands on the screen.
int Count(const std::vector<std::string>& rows, const std::string& glyph) {
  int n = 0;
  for (const std::string& row : rows)
    for (size_t at = row.find(glyph); at != std::string::npos; at = row.find(glyph, at + glyph.size())) ++n;
  return n;
}

// Every frame whole: as many bottom corners as top corners of each kind, the
// corners of a frame in one column each. Frames standing on each other share
// corners, so the counts are compared, not the places.
void ExpectFramesWhole(TmuxSession& s, const std::string& screen) {
  const std::vector<std::string> rows = s.Text();
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"┌", "└"}, {"┐", "┘"}, {"╒", "╘"}, {"╕", "╛"}, {"╔", "╚"}, {"╗", "╝"}};
  for (const auto& [top, bottom] : pairs)
    EXPECT_EQ(Count(rows, top), Count(rows, bottom)) << screen << ": " << top << " and " << bottom << "\n" << s.Dump();
}

// The screen, with the last line as the help or status line.
void ExpectScreen(TmuxSession& s, const std::string& screen, const std::string& lastLine) {
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).starts_with(lastLine); })) << screen << "\n" << s.Dump();
  ExpectFramesWhole(s, screen);
}

// Keys one after another; an Esc is given time to stand alone, so that the
// key after it is not read as Alt with that key.
void Send(TmuxSession& s, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    s.SendKeys({key});
    if (key == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

void WaitFor(TmuxSession& s, const std::string& text) { ASSERT_TRUE(s.WaitForText(text)) << text << "\n" << s.Dump(); }

// A mouse report as xterm sends it in SGR form; columns and rows 1-based.
std::string Click(int button, int col, int row) {
  const std::string at = std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<" + at + "M\x1b[<" + at + "m";
}

SessionOptions Short() {
  SessionOptions options;
  options.rows = kRows;
  options.arguments = {"greece.zr1"};
  options.prepare = [](const std::string& work) {
    std::filesystem::copy_file(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1", work + "/greece.zr1");
  };
  return options;
}

TEST(TerminalShort, EveryScreenIsWholeOnTwentyFourLines) {
  TmuxSession s(Short());
  WaitFor(s, kTitleLine);
  EXPECT_EQ(s.Row(1), kFrameTop);
  ExpectFramesWhole(s, "title");

  // The viewer: both windows, the ruler on line 15, the status line last.
  Send(s, {"Space"});
  WaitFor(s, " Section: People  Item: Solon");
  ExpectScreen(s, "viewer", " Section: People  Item: Solon");
  EXPECT_TRUE(s.Row(15).starts_with("  -630 ═")) << s.Dump();
  EXPECT_NE(s.Row(16).find("Laws of Draco"), std::string::npos) << s.Dump();
  Send(s, {"F1"});
  WaitFor(s, "<Esc>           = Return to main menu");
  ExpectScreen(s, "viewer help", " Section: People");
  Send(s, {"Space"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Keyboard Controls"); })) << s.Dump();
  Send(s, {"F2"});
  WaitFor(s, "Lawgiver who reformed the laws of Athens");
  ExpectScreen(s, "details", " Section: People");
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Lawgiver"); })) << s.Dump();

  // Clicks: a right click on the events window's second line (terminal
  // line 17) makes the event drawn there current; a left click on the status
  // line (the terminal's last line, the screen's line 25) changes no section.
  s.SendBytes(Click(2, 40, 17));
  WaitFor(s, " Solon was ");  // its details, with the current person's age
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains(" Solon was "); }, std::chrono::seconds(8))) << s.Dump();
  WaitFor(s, " Section: Events  Item: Solon's reforms");
  Send(s, {"Insert"});
  WaitFor(s, " Section: People");
  s.SendBytes(Click(0, 40, kRows));
  Send(s, {"F1"});
  WaitFor(s, "Keyboard Controls");
  EXPECT_TRUE(s.Row(kRows).starts_with(" Section: People")) << s.Dump();
  Send(s, {"Space", "Escape"});

  // The menu and each pull-down, the help line last.
  ExpectScreen(s, "menu", "Load, create or store files");
  EXPECT_EQ(s.Row(2), "│" + kBarText + "│");
  struct PullDown {
    std::vector<std::string> keys;
    std::string firstHelp;
  };
  const std::vector<PullDown> pullDowns = {{{"f"}, "Open an existing file"},
                                           {{"f", "Right"}, "Add a new person and associated values"},
                                           {{"e"}, "Add a new event to the dataset"},
                                           {{"s"}, "Show all people and all events"},
                                           {{"r"}, "Print complete listing of this file"}};
  for (const PullDown& p : pullDowns) {
    Send(s, {"Escape", "Escape"});
    Send(s, p.keys);
    ExpectScreen(s, p.firstHelp, p.firstHelp);
  }
  Send(s, {"Escape", "Escape"});
  ExpectScreen(s, "menu again", "");

  // File > Open: the file pick list, left with Esc.
  Send(s, {"f", "o"});
  WaitFor(s, "greece.zr1");
  ExpectScreen(s, "file pick list", "Open an existing file");
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("greece.zr1"); })) << s.Dump();

  // People > Edit: the marking list of people, a click on its lowest entry
  // shown, the form, and the faction pick list.
  Send(s, {"Escape", "Escape", "f", "Right", "e"});
  WaitFor(s, "-630 Solon");
  ExpectScreen(s, "people list", "Change personal data");
  int lowest = 0;
  for (int row = 1; row <= kRows; ++row)
    if (s.Row(row).find("Sophocles") != std::string::npos) lowest = row;
  ASSERT_GT(lowest, 0) << s.Dump();
  EXPECT_LT(lowest, kRows - 1) << s.Dump();
  s.SendBytes(Click(0, 40, lowest));  // the cursor to it,
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.SendBytes(Click(0, 40, lowest));  // and it is chosen
  WaitFor(s, "Name          Sophocles");
  ExpectScreen(s, "person form", "Change personal data");
  Send(s, {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"});
  WaitFor(s, "1 Athenians");
  ExpectScreen(s, "faction pick list", "");
  EXPECT_TRUE(s.Contains("20                         │")) << s.Dump();  // all twenty entries
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("1 Athenians"); })) << s.Dump();
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Name          Sophocles"); })) << s.Dump();
  Send(s, {"Escape"});

  // Event > Edit: the list, the form and the group pick list.
  Send(s, {"Escape"});
  ExpectScreen(s, "menu after the person form", "");
  Send(s, {"Escape", "Escape", "e", "e"});
  WaitFor(s, "Laws of Draco");
  ExpectScreen(s, "events list", "Change events");
  Send(s, {"Enter"});
  WaitFor(s, "Laws of Draco");
  ExpectScreen(s, "event form", "Change events");
  for (int i = 0; i < 7; ++i) Send(s, {"Tab"});
  WaitFor(s, "1 ");
  ExpectScreen(s, "group pick list", "");
  Send(s, {"Escape"});
  Send(s, {"Escape"});
  Send(s, {"Escape"});
  Send(s, {"Escape"});

  // People > Factions: the category form and its colour list.
  ExpectScreen(s, "menu after the event form", "");
  Send(s, {"Escape", "Escape", "f", "Right", "f"});
  WaitFor(s, "Athenians");
  ExpectScreen(s, "category form", "Edit faction descriptions");
  Send(s, {"Escape"});
  Send(s, {"Escape", "Escape"});

  // Select > People: a marking list.
  ExpectScreen(s, "menu after the category form", "");
  Send(s, {"Escape", "Escape", "s", "p"});
  WaitFor(s, "-630 Solon");
  ExpectScreen(s, "marking list", "People (Use mouse, + or - to select, <Enter> when done)");
  Send(s, {"Escape"});
  Send(s, {"Escape", "Escape"});

  // Play: the quiz's first question.
  ExpectScreen(s, "menu after the marking list", "");
  Send(s, {"Escape", "Escape", "s", "Left", "Enter"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Contains("┌") && !s.Contains("Play games with current dataset"); }))
      << s.Dump();
  ExpectFramesWhole(s, "quiz");
  // Each question left with Esc counts as wrong and shows its answers; after
  // the last one the game ends in the viewer.
  ASSERT_TRUE(s.WaitUntil(
      [&] {
        if (s.Row(kRows).starts_with(" Section: ") || s.Row(kRows).starts_with("Play games")) return true;
        if (s.Contains("┌")) {
          ExpectFramesWhole(s, "quiz question");
          Send(s, {"Escape"});
        }
        return false;
      },
      std::chrono::seconds(60)))
      << s.Dump();
  if (s.Row(kRows).starts_with(" Section: ")) Send(s, {"Escape"});

  // Reports > People: the print question, answered no.
  Send(s, {"Escape", "Escape", "r", "p"});
  WaitFor(s, "Ready to print selected people  Confirm: (Y/N)");
  ExpectScreen(s, "print question", "List selected people");
  Send(s, {"n", "Enter"});

  // Quit: the forms left the dataset changed, so it asks first.
  Send(s, {"Escape", "Escape", "q"});
  WaitFor(s, "File changed --- quit anyway?");
  ExpectScreen(s, "quit question", "Leave the program");
  Send(s, {"y", "Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
}

// Wider than 80 on 24 lines: the screen is centred sideways, still without
// its 24th row, and a click still lands on its cell.
TEST(TerminalShort, AWiderTerminalOfTwentyFourLinesCentresTheScreenSideways) {
  SessionOptions options = Short();
  options.columns = 100;
  TmuxSession s(options);
  WaitFor(s, kTitleLine);
  EXPECT_EQ(s.Row(1), std::string(10, ' ') + kFrameTop + std::string(10, ' '));
  Send(s, {"Space"});
  WaitFor(s, " Section: People  Item: Solon");
  EXPECT_TRUE(s.Row(kRows).substr(10).starts_with(" Section: People  Item: Solon")) << s.Dump();
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).substr(10).starts_with("Load, create or store files"); }))
      << s.Dump();
  // File (bar column 2 and on) opens with a click on its name, About with one on its line.
  s.SendBytes(Click(0, 10 + 4, 2));
  WaitFor(s, "│About     │");
  s.SendBytes(Click(0, 10 + 5, 8));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).substr(10).starts_with("Information about this program") ||
                                       s.Contains("Press any key"); }))
      << s.Dump();
  Send(s, {"Space", "Escape", "Escape", "q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace

namespace {

// As a new user would, in a new 80 x 24 window: zr greece.zr1, then /Pericles
// finds Pericles and shows him; a name nobody has is said so.
TEST(TerminalShort, FindingANameInTheViewer) {
  TmuxSession s(Short());
  WaitFor(s, kTitleLine);
  Send(s, {"Space"});
  WaitFor(s, " Section: People  Item: Solon");
  Send(s, {"/"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).starts_with(" Find: "); })) << s.Dump();
  s.SendText("Pericles");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).starts_with(" Find: Pericles"); })) << s.Dump();
  Send(s, {"Enter"});
  WaitFor(s, " Section: People  Item: Pericles");
  bool shown = false;
  for (int row = 1; row <= 14; ++row) shown = shown || s.Row(row).find("Pericles") != std::string::npos;
  EXPECT_TRUE(shown) << s.Dump();
  Send(s, {"/"});
  s.SendText("Xanthippos");
  Send(s, {"Enter"});
  WaitFor(s, "No name contains \"Xanthippos\"");
  ExpectFramesWhole(s, "no match");
  EXPECT_TRUE(s.Row(kRows).starts_with(" Section: People  Item: Pericles")) << s.Dump();
}

}  // namespace

namespace {

// Made a line shorter while the details window stands for its seconds: the
// screen is drawn for 24 lines at once, the status line on the last one,
// not only when the window has closed.
TEST(TerminalShort, ShortenedWhileTheDetailsWindowIsOpen) {
  SessionOptions options = Short();
  options.rows = kRows + 1;
  TmuxSession s(options);
  WaitFor(s, kTitleLine);
  Send(s, {"Space"});
  WaitFor(s, " Section: People  Item: Solon");
  Send(s, {"F2"});
  WaitFor(s, "Athenians  Statesman");
  s.Resize(80, kRows);
  // Well before the window's 4.8 seconds are up.
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).starts_with(" Section: People  Item: Solon"); },
                          zrterm::milliseconds(2000)))
      << s.Dump();
  EXPECT_TRUE(s.Contains("Athenians  Statesman")) << s.Dump();
  ExpectFramesWhole(s, "details, shortened");
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Athenians  Statesman"); })) << s.Dump();
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows).starts_with("Load, create or store files"); })) << s.Dump();
  Send(s, {"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace

namespace {

// A list open when the terminal loses its 25th line takes the 24-line shape
// at once (its frame whole, the help line on the last line), and the 25-line
// shape back, exactly as it was, when the line returns.
TEST(TerminalShort, AListOpenWhileTheTerminalLosesALine) {
  SessionOptions options = Short();
  options.rows = kRows + 1;
  TmuxSession s(options);
  WaitFor(s, kTitleLine);
  Send(s, {"Space"});
  WaitFor(s, " Section: People  Item: Solon");
  Send(s, {"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(kRows + 1).starts_with("Load, create or store files"); })) << s.Dump();
  Send(s, {"s", "Down", "Enter"});
  WaitFor(s, "-496 Sophocles");
  Send(s, {"Down", "Space"});
  ASSERT_TRUE(s.WaitUntil([&] { return s.Contains("√-630 Sappho"); })) << s.Dump();
  const auto before = s.Cells();

  s.Resize(80, kRows);
  ASSERT_TRUE(s.WaitUntil([&] { return s.Contains("-496 Sophocles") && s.Contains("√-630 Sappho"); })) << s.Dump();
  ExpectScreen(s, "the people list, shortened", "People (Use mouse");

  s.Resize(80, kRows + 1);
  const auto same = [&] {
    const auto now = s.Cells();
    if (now.size() != before.size()) return false;
    for (size_t r = 0; r < now.size(); ++r) {
      if (now[r].size() != before[r].size()) return false;
      for (size_t c = 0; c < now[r].size(); ++c) {
        const zrterm::TermCell& a = now[r][c];
        const zrterm::TermCell& b = before[r][c];
        if (a.ch != b.ch || a.fg != b.fg || a.bg != b.bg || a.bold != b.bold || a.reverse != b.reverse) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(s.WaitUntil(same)) << s.Dump();
  Send(s, {"Enter"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("-496 Sophocles"); })) << s.Dump();
  Send(s, {"Escape", "q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

}  // namespace
