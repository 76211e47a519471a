#include "toolkit/term/display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal_pipe.h"

namespace {

using tk::Point;
using tk::Screen;
using tk::term::Display;
using tk::term::DisplaySetup;
using tk::term::TerminalCodes;

// A display writing into a pipe, with an xterm's description.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pipe_.ok());
    std::string error;
    codes_ = TerminalCodes::Load("xterm-256color", error);
    ASSERT_TRUE(codes_) << error;
  }
  Display Make(int columns, int rows) const { return Display(*codes_, DisplaySetup{}, pipe_.WriteEnd(), columns, rows); }
  std::string Written() const { return pipe_.Take(); }

  tk::test::TerminalPipe pipe_;
  std::unique_ptr<TerminalCodes> codes_;
};

TEST_F(DisplayTest, TheFirstFrameStartsTheTerminalClearsItAndWritesEveryCell) {
  Display display = Make(80, 25);
  EXPECT_EQ(Written(), "");  // nothing before the first frame
  // No two neighbours alike, so that every cell has to be written.
  Screen screen;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) screen.cells.Set(col, row, tk::Cell{static_cast<uint8_t>((col + row) % 2 ? 'a' : 'b'), 0x07});
  screen.cells.Set(1, 1, tk::Cell{'A', 0x07});
  display.Show(screen, std::nullopt);
  const std::string first = Written();
  EXPECT_EQ(first.rfind(codes_->enterFullScreen, 0), 0u) << "starts in the full-screen mode";
  const size_t clear = first.find(codes_->resetAttributes + codes_->clear);
  ASSERT_NE(clear, std::string::npos);
  EXPECT_NE(first.find(codes_->hideCursor), std::string::npos);
  EXPECT_NE(first.find('A', clear), std::string::npos);
  EXPECT_GE(first.size() - clear, 80u * 25u) << "every cell is written after the clearing";
}

TEST_F(DisplayTest, ALaterFrameWritesOnlyTheChangeAndNothingWhenNothingChanged) {
  Display display = Make(80, 25);
  Screen screen;
  display.Show(screen, std::nullopt);
  Written();
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), "");
  screen.cells.Set(10, 5, tk::Cell{'X', 0x07});
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->MoveTo(5, 10) + "X");
  // A new colour is set before the cell, and only the one that changed.
  screen.cells.Set(30, 6, tk::Cell{'Y', 0x0E});
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->MoveTo(6, 30) + codes_->Foreground(11) + "Y");
}

// A screen of blank lines and one of dashes: where the description lists
// it, each line is a character and its repetition; a terminal without it
// gets every cell written.
TEST_F(DisplayTest, RunsTakeTheTerminalsRepeatCodeWhereItHasOne) {
  Screen screen;
  for (int col = 1; col <= 80; ++col) screen.cells.Set(col, 3, tk::Cell{'-', 0x1E});
  Display display = Make(80, 25);
  display.Show(screen, std::nullopt);
  const std::string lean = Written();
  EXPECT_NE(lean.find("-" + codes_->RepeatLast(79)), std::string::npos);
  EXPECT_NE(lean.find(" " + codes_->RepeatLast(79)), std::string::npos);
  EXPECT_LT(lean.size(), 500u);

  std::string error;
  const auto tmux = TerminalCodes::Load("tmux-256color", error);
  ASSERT_TRUE(tmux) << error;
  Display plain(*tmux, DisplaySetup{}, pipe_.WriteEnd(), 80, 25);
  plain.Show(screen, std::nullopt);
  const std::string full = Written();
  EXPECT_GT(full.size(), 80u * 25u);
  EXPECT_EQ(full.find("\r\n"), std::string::npos) << "each line is begun with a move, as before";
}

// A window that scrolls by a line, as the frame says: the region is set at
// the first step and left; the terminal is given its whole screen back when
// the display stops.
TEST_F(DisplayTest, AScrolledWindowKeepsItsRegionUntilTheEnd) {
  Display display = Make(80, 25);
  Screen screen;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) screen.cells.Set(col, row, tk::Cell{static_cast<uint8_t>('a' + (row + col) % 26), 0x07});
  display.Show(screen, std::nullopt);
  Written();
  for (int step = 0; step < 2; ++step) {
    for (int row = 1; row < 14; ++row)
      for (int col = 1; col <= 80; ++col) screen.cells.Set(col, row, screen.cells.At(col, row + 1));
    for (int col = 1; col <= 80; ++col) screen.cells.Set(col, 14, tk::Cell{'+', 0x07});
    screen.scrolled = tk::ScrollHint{1, 14, true};
    display.Show(screen, std::nullopt);
    const std::string bytes = Written();
    EXPECT_EQ(bytes.find(codes_->ScrollRegion(1, 14)) != std::string::npos, step == 0) << step;
    // At first the cursor is moved there; then it is on the line already.
    const std::string move = step == 0 ? codes_->MoveTo(14, 1) : codes_->carriageReturn;
    EXPECT_NE(bytes.find(move + codes_->ind), std::string::npos) << step;
  }
  display.Stop();
  EXPECT_EQ(Written().rfind(codes_->ScrollRegion(1, 25), 0), 0u);
}

TEST_F(DisplayTest, TheCursorIsPlacedAndShownOnlyWhileItIsVisible) {
  Display display = Make(80, 25);
  Screen screen;
  display.Show(screen, std::nullopt);
  Written();
  screen.cursor = tk::TextCursor{true, Point{3, 4}};
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->MoveTo(4, 3) + codes_->showCursor);
  screen.cursor.at = Point{20, 4};
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->MoveToColumn(20)) << "shown already: only moved, along its line";
  screen.cursor.visible = false;
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->hideCursor);
  // A cursor off the screen is not shown.
  screen.cursor = tk::TextCursor{true, Point{81, 1}};
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), "");
}

TEST_F(DisplayTest, OnALargerTerminalTheScreenIsCentredWithEveryMoveOffset) {
  Display display = Make(100, 31);
  EXPECT_EQ(display.Offset(), (Point{10, 3}));
  Screen screen;
  display.Show(screen, std::nullopt);
  const std::string first = Written();
  EXPECT_NE(first.find(codes_->MoveTo(4, 11)), std::string::npos) << "the screen's first cell";
  EXPECT_EQ(first.find(codes_->MoveTo(1, 1)), std::string::npos) << "the border stays as cleared";
  screen.cells.Set(1, 1, tk::Cell{'X', 0x07});
  screen.cells.Set(80, 25, tk::Cell{'Z', 0x07});
  display.Show(screen, std::nullopt);
  EXPECT_EQ(Written(), codes_->MoveTo(4, 11) + "X" + codes_->MoveTo(28, 90) + "Z");
  // The mouse cell cursor is drawn on the screen's cell, offset too.
  display.Show(screen, Point{2, 1});
  EXPECT_EQ(Written().rfind(codes_->MoveTo(4, 12), 0), 0u);
}

TEST_F(DisplayTest, ATooSmallTerminalShowsTheRequestToEnlargeAndAResizeRedrawsAll) {
  Display display = Make(60, 20);
  EXPECT_TRUE(display.TooSmall());
  Screen screen;
  screen.cells.Set(1, 1, tk::Cell{'Q', 0x07});
  display.Show(screen, std::nullopt);
  const std::string request = Written();
  EXPECT_NE(request.find("Please enlarge the terminal"), std::string::npos);
  EXPECT_EQ(request.find('Q'), std::string::npos);
  display.Resize(80, 25);
  EXPECT_FALSE(display.TooSmall());
  display.Show(screen, std::nullopt);
  const std::string redrawn = Written();
  EXPECT_NE(redrawn.find(codes_->clear), std::string::npos);
  EXPECT_NE(redrawn.find('Q'), std::string::npos);
}

TEST_F(DisplayTest, StopGivesTheTerminalBackOnceAndOnlyIfItWasStarted) {
  {
    Display unused = Make(80, 25);
    unused.Stop();
    EXPECT_EQ(Written(), "");
  }
  Display display = Make(80, 25);
  display.Show(Screen{}, std::nullopt);
  Written();
  display.Stop();
  const std::string stop = Written();
  EXPECT_EQ(stop.substr(stop.size() - codes_->exitFullScreen.size()), codes_->exitFullScreen);
  EXPECT_NE(stop.find(codes_->showCursor), std::string::npos);
  display.Stop();
  display.Show(Screen{}, std::nullopt);
  display.Beep();
  EXPECT_EQ(Written(), "") << "nothing after the end";
}

}  // namespace
