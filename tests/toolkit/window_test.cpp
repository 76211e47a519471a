/*
 * Opens windows over a screen filled with one known cell and reads the drawn characters and
 * attributes back, so any cell a window touched stands out. A window draws its frame and shadow
 * when constructed and puts the covered cells back when destroyed, which is why several tests
 * close it in an inner block before checking the background. Coordinates are one-based and a
 * window's interior is given by its inclusive corners. The last test covers the code page 437
 * conversions separately.
 */
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "text/cp437.h"
#include "toolkit/scripted_terminal.h"

namespace {

using namespace tk;
using zrtest::TextAt;

// The terminal must be declared before the Ui, because members are built in that order and the Ui
// is constructed from it. The dotted background differs from both cleared blanks and frame
// characters.
struct Fixture {
  ScriptedTerminal term;
  Ui ui{term, term};
  Fixture() { ui.cells().Fill(Cell{'.', 0x70}); }
};

TEST(Window, FramesOfEveryStyle) {
  struct Case {
    Frame frame;
    const char* top;
    const char* side;
    const char* bottom;
  };
  const Case cases[] = {{Frame::Single, "┌──┐", "│", "└──┘"},
                        {Frame::Double, "╔══╗", "║", "╚══╝"},
                        {Frame::MenuStyle, "╒══╕", "│", "╘══╛"}};
  for (const auto& c : cases) {
    Fixture f;
    WindowSetup setup;
    // Two columns by two rows inside; the frame lies one cell further out, at columns 10 to 13 and
    // rows 5 to 8, hence four characters across the top.
    setup.interior = {11, 6, 12, 7};
    setup.frame = c.frame;
    Window w(f.ui, setup);
    const Screen& s = f.ui.screen();
    EXPECT_EQ(TextAt(s, 10, 5, 4), c.top);
    EXPECT_EQ(TextAt(s, 10, 6, 1), c.side);
    EXPECT_EQ(TextAt(s, 13, 7, 1), c.side);
    EXPECT_EQ(TextAt(s, 10, 8, 4), c.bottom);
    EXPECT_EQ(TextAt(s, 11, 6, 2), "  ");  // cleared on opening
  }
}

TEST(Window, SeeThroughShadowDarkensButKeepsTheCharacters) {
  Fixture f;
  WindowSetup setup;
  setup.interior = {11, 6, 20, 7};
  setup.shadow = Shadow::SeeThrough;
  {
    Window w(f.ui, setup);
    const Screen& s = f.ui.screen();
    // Frame 10..21 x 5..8; shadow two columns right (22, 23) from row 6 to 9, and row 9 from column 12.
    EXPECT_EQ(TextAt(s, 22, 6, 2), "..");
    EXPECT_EQ(zrtest::AttrAt(s, 22, 6), kShadowAttr);
    EXPECT_EQ(zrtest::AttrAt(s, 23, 9), kShadowAttr);
    EXPECT_EQ(zrtest::AttrAt(s, 12, 9), kShadowAttr);
    EXPECT_EQ(zrtest::AttrAt(s, 11, 9), 0x70);  // the shadow starts two columns in
    EXPECT_EQ(zrtest::AttrAt(s, 22, 5), 0x70);  // and one row down
  }
  EXPECT_TRUE(zrtest::AllAttr(f.ui.screen(), Rect{1, 1, 80, 25}, 0x70));  // restored
}

TEST(Window, SolidShadowIsBlocksRightAndHalfBlocksBelow) {
  Fixture f;
  WindowSetup setup;
  setup.interior = {15, 12, 50, 14};
  setup.frame = Frame::Double;
  setup.shadow = Shadow::Solid;
  Window w(f.ui, setup);
  const Screen& s = f.ui.screen();
  EXPECT_EQ(TextAt(s, 52, 12, 1), "█");
  EXPECT_EQ(TextAt(s, 52, 15, 1), "█");
  // The frame spans columns 14 to 51, so the lower shadow, one column in and one beyond the right
  // edge, covers 15 to 52: 38 cells.
  EXPECT_EQ(TextAt(s, 15, 16, 38), std::string() + [] { std::string r; for (int i = 0; i < 38; ++i) r += "▀"; return r; }());
  EXPECT_EQ(TextAt(s, 52, 11, 1), ".");
}

TEST(Window, WritesStayInsideTheInteriorAndTitleIsCentred) {
  Fixture f;
  WindowSetup setup;
  setup.interior = {11, 6, 20, 7};
  setup.title = " Hi ";
  Window w(f.ui, setup);
  // Column 8 of the interior is screen column 18, so only three letters fit before the frame at
  // 21.
  w.Write(8, 1, "abcdef");
  w.Write(1, 3, "never");   // below the interior
  w.Write(-1, 2, "xyz");    // starts left of the interior: only "z" shows
  const Screen& s = f.ui.screen();
  EXPECT_EQ(TextAt(s, 18, 6, 4), "abc│");
  EXPECT_EQ(TextAt(s, 11, 7, 2), "z ");
  EXPECT_EQ(TextAt(s, 11, 9, 5), ".....");
  // Ten cells lie between the corners; the four of the title leave six, three on each side.
  EXPECT_EQ(TextAt(s, 10, 5, 12), "┌─── Hi ───┐");
}

TEST(Window, ExplodingEffectWaitsPerStageAndClosingRestoresEveryCell) {
  Fixture f;
  const CellGrid before = f.ui.cells();
  {
    WindowSetup setup;
    setup.interior = {5, 8, 75, 14};
    setup.explodeMs = 20;
    setup.shadow = Shadow::SeeThrough;
    Window w(f.ui, setup);
    const size_t stages = f.term.Delays().size();
    EXPECT_GE(stages, 2u);
    for (const auto& d : f.term.Delays()) EXPECT_EQ(d.milliseconds, 20);
  }
  EXPECT_EQ(f.ui.cells(), before);
}

TEST(Window, NothingIsDrawnOutsideTheScreen) {
  Fixture f;
  WindowSetup setup;
  setup.interior = {75, 23, 85, 30};
  setup.shadow = Shadow::Solid;
  { Window w(f.ui, setup); w.Write(1, 1, std::string(40, 'x')); }
  EXPECT_EQ(f.ui.cells().Rows(), 25);
  EXPECT_TRUE(zrtest::AllAttr(f.ui.screen(), Rect{1, 1, 80, 25}, 0x70));
}

TEST(Cp437, ControlCodesShowPcGlyphsAndTypedTextMapsBack) {
  EXPECT_EQ(zr::Cp437ToUnicode(4), U'\u2666');    // the diamond of the mouse cursor
  EXPECT_EQ(zr::Cp437ToUnicode(13), U'\u266A');
  EXPECT_EQ(zr::Cp437ToUnicode(27), U'\u2190');
  EXPECT_EQ(zr::Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(zr::Cp437ToUnicode(196), U'\u2500');
  EXPECT_EQ(zr::Cp437ToUnicode(251), U'\u221A');
  // The counter is an int because a uint8_t would wrap to 0 and never reach 256. A full round trip
  // also proves that no two of these codes share a character.
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    const auto back = zr::UnicodeToCp437(zr::Cp437ToUnicode(static_cast<uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_FALSE(zr::UnicodeToCp437(U'\u20AC').has_value());  // the euro sign is not in the set
  EXPECT_FALSE(zr::UnicodeToCp437(U'\x1b').has_value());    // control characters are never text
  EXPECT_EQ(zr::Cp437ToUtf8(201), "╔");
}

}  // namespace
