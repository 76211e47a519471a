#include "toolkit/chart_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_text.h"

namespace {

TEST(ChartScreen, SizeLimitIs65506BytesOfCells) {
  struct Case {
    int64_t lines, columns;
    bool fits;
  };
  const Case cases[] = {
      {1, 1, true},          {0, 80, false},       {80, 0, false},       {-1, -1, false},
      {1, 32753, true},      {1, 32754, false},    {31, 1030, true},     {32, 1030, false},
      {600, 54, true},       {600, 55, false},     {65506, 65506, false}, {1LL << 40, 1LL << 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " x " + std::to_string(c.columns));
    EXPECT_EQ(tk::ChartScreen::Fits(c.lines, c.columns), c.fits);
    const std::optional<tk::ChartScreen> chart = tk::ChartScreen::Create(c.lines, c.columns);
    ASSERT_EQ(chart.has_value(), c.fits);
    if (chart) {
      EXPECT_EQ(chart->Lines(), c.lines);
      EXPECT_EQ(chart->Columns(), c.columns);
    }
  }
}

TEST(ChartScreen, StartsBlankInLightGrey) {
  const auto chart = tk::ChartScreen::Create(3, 4);
  ASSERT_TRUE(chart);
  for (int line = 1; line <= 3; ++line)
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(chart->At(col, line), (tk::Cell{' ', 0x07}));
}

TEST(ChartScreen, WriteDropsCellsBeyondEitherEdge) {
  auto chart = tk::ChartScreen::Create(2, 6);
  ASSERT_TRUE(chart);
  chart->Fill(tk::Cell{'.', 0x07});
  chart->Write(1, -2, "abcdef", 0x0E);  // "abc" falls left of column 1
  chart->Write(2, 4, "xyz!", 0x0C);     // "!" falls right of column 6
  chart->Write(3, 1, "never", 0x0C);    // no such line
  const std::string expected[] = {"def...", "...xyz"};
  for (int line = 1; line <= 2; ++line) {
    std::string text;
    for (int col = 1; col <= 6; ++col) text += static_cast<char>(chart->At(col, line).ch);
    EXPECT_EQ(text, expected[line - 1]);
  }
  EXPECT_EQ(chart->At(1, 1).attr, 0x0E);
  EXPECT_EQ(chart->At(4, 1).attr, 0x07);
  EXPECT_EQ(chart->At(6, 2).attr, 0x0C);
}

TEST(ChartScreen, CopyFillsWhatLiesBeyondTheChart) {
  auto chart = tk::ChartScreen::Create(3, 5);
  ASSERT_TRUE(chart);
  chart->Write(1, 1, "abcde", 0x02);
  chart->Write(2, 1, "fghij", 0x03);
  chart->Write(3, 1, "klmno", 0x04);
  tk::Screen screen;
  screen.cells.Fill(tk::Cell{'#', 0x70});
  // From line 2, column 3, into a 4 x 3 rectangle at (10,5): two lines and
  // three columns of chart, the rest filled.
  chart->CopyTo(screen.cells, 2, 3, tk::Rect{10, 5, 13, 7}, tk::Cell{' ', 0x1F});
  EXPECT_EQ(zrtest::RectText(screen, tk::Rect{9, 4, 14, 8}),
            (std::vector<std::string>{"######", "#hij #", "#mno #", "#    #", "######"}));
  EXPECT_EQ(zrtest::AttrAt(screen, 10, 5), 0x03);
  EXPECT_EQ(zrtest::AttrAt(screen, 12, 6), 0x04);
  EXPECT_TRUE(zrtest::AllAttr(screen, tk::Rect{13, 5, 13, 7}, 0x1F));
  EXPECT_TRUE(zrtest::AllAttr(screen, tk::Rect{10, 7, 13, 7}, 0x1F));
}

// Where the source lies left of, across or right of the rectangle, or the
// rectangle runs off the grid: the source's columns land where they belong
// and every other cell of the rectangle is the fill.
TEST(CellGrid, CopyPutsTheSourceColumnsInPlaceAndFillsTheRest) {
  struct Case {
    int srcCol;
    tk::Rect dest;
    std::string row;
  };
  const std::vector<Case> cases = {
      {1, tk::Rect{2, 1, 7, 1}, "#abcde.#"},   // the source, then one column past it
      {-1, tk::Rect{2, 1, 7, 1}, "#..abcd#"},  // two columns before it
      {4, tk::Rect{2, 1, 7, 1}, "#de....#"},   // its last two
      {6, tk::Rect{2, 1, 7, 1}, "#......#"},   // wholly right of it
      {-7, tk::Rect{2, 1, 7, 1}, "#......#"},  // wholly left of it
      {1, tk::Rect{-1, 1, 3, 1}, "cde#####"},  // off the grid's left edge
      {2, tk::Rect{6, 1, 12, 1}, "#####bcd"},  // off its right edge
  };
  tk::CellGrid source(1, 5);
  source.Write(1, 1, "abcde", 0x02);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from column " << c.srcCol << " into " << c.dest.left << ".." << c.dest.right);
    tk::CellGrid grid(1, 8, tk::Cell{'#', 0x70});
    grid.CopyFrom(source, c.srcCol, 1, c.dest, tk::Cell{'.', 0x1F});
    EXPECT_EQ(grid.RowText(1), c.row);
    for (int col = 1; col <= 8; ++col) {
      const char ch = c.row[static_cast<size_t>(col - 1)];
      EXPECT_EQ(grid.At(col, 1).attr, ch == '#' ? 0x70 : ch == '.' ? 0x1F : 0x02) << "column " << col;
    }
  }
}

}  // namespace
