#include "toolkit/term/frame_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using tk::Cell;
using tk::CellGrid;

// ANSI codes, as an xterm's description gives them.
tk::FrameCodes AnsiCodes() {
  tk::FrameCodes c;
  c.moveTo = [](int row, int col) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; };
  c.moveToColumn = [](int col) { return "\x1b[" + std::to_string(col) + "G"; };
  c.resetAttributes = "\x1b[m";
  for (int i = 0; i < 16; ++i) c.foreground[i] = "\x1b[" + std::to_string(i < 8 ? 30 + i : 82 + i) + "m";
  for (int i = 0; i < 8; ++i) c.background[i] = "\x1b[" + std::to_string(40 + i) + "m";
  for (int i = 0; i < 256; ++i) c.glyph[i] = std::string(1, static_cast<char>(i));
  c.deleteChar = "\x1b[P";
  c.insertChar = "\x1b[@";
  c.backgroundErase = true;
  c.scrollRegion = [](int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
  };
  c.scrollForward = "\n";
  c.scrollReverse = "\x1bM";
  return c;
}

// The same with repeating the character just written, attribute codes
// joined and a line feed to go down a line.
tk::FrameCodes LeanCodes() {
  tk::FrameCodes c = AnsiCodes();
  c.joinAttributes = true;
  c.lineDown = "\n";
  c.repeatLast = [](int count) { return "\x1b[" + std::to_string(count) + "b"; };
  return c;
}

// A terminal that understands exactly those codes, with an attribute per
// cell; shifted-in and scrolled-in cells are blanks in the current background.
class AnsiModel {
 public:
  AnsiModel() : cells_(25, 80, Cell{'#', 0x4E}) {}  // garbage until written

  void Apply(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r') {
        col_ = 1;
      } else if (c == '\n') {
        if (row_ == bottom_) Scroll(top_, bottom_, true); else ++row_;
      } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        ++i;
        if (row_ == top_) Scroll(top_, bottom_, false); else --row_;
      } else if (c == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        i += 2;
        std::vector<int> args{0};
        while (i < bytes.size() && (isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
          if (bytes[i] == ';') args.push_back(0); else args.back() = args.back() * 10 + (bytes[i] - '0');
          ++i;
        }
        Csi(bytes[i], args);
      } else {
        ASSERT_GE(col_, 1);
        ASSERT_LE(col_, 80) << "wrote beyond the last column";
        last_ = static_cast<uint8_t>(c);
        cells_.Set(col_, row_, Cell{last_, pen_});
        ++col_;
      }
    }
  }
  const CellGrid& Cells() const { return cells_; }

 private:
  // Keeps the background bits alone: a pen of 0x1E leaves a blank with attribute 0x10.
  Cell Blank() const { return Cell{' ', static_cast<uint8_t>(pen_ & 0x70)}; }

  void Csi(char final, const std::vector<int>& a) {
    switch (final) {
      case 'H': row_ = a.at(0); col_ = a.at(1); break;
      case 'G': col_ = a.at(0); break;
      case 'r': top_ = a.at(0); bottom_ = a.at(1); row_ = col_ = 1; break;
      case 'b':
        for (int k = 0; k < a.at(0); ++k) {
          ASSERT_LE(col_, 80) << "repeated beyond the last column";
          cells_.Set(col_++, row_, Cell{last_, pen_});
        }
        break;
      case 'P':
        for (int c = col_; c < 80; ++c) cells_.Set(c, row_, cells_.At(c + 1, row_));
        cells_.Set(80, row_, Blank());
        break;
      case '@':
        for (int c = 80; c > col_; --c) cells_.Set(c, row_, cells_.At(c - 1, row_));
        cells_.Set(col_, row_, Blank());
        break;
      case 'm':
        for (int v : a) {
          if (v == 0) pen_ = 0x07;
          if (v >= 30 && v <= 37) pen_ = static_cast<uint8_t>((pen_ & 0xF0) | (v - 30));
          if (v >= 90 && v <= 97) pen_ = static_cast<uint8_t>((pen_ & 0xF0) | (v - 82));
          if (v >= 40 && v <= 47) pen_ = static_cast<uint8_t>((pen_ & 0x0F) | ((v - 40) << 4));
        }
        break;
      default: FAIL() << "unexpected code " << final;
    }
  }

  // Both loops start at the row that is to be lost, so no other row is overwritten before it has
  // been copied. Rows outside the margins stay untouched.
  void Scroll(int top, int bottom, bool up) {
    if (up) {
      for (int r = top; r < bottom; ++r) CopyRow(r + 1, r);
      for (int c = 1; c <= 80; ++c) cells_.Set(c, bottom, Blank());
    } else {
      for (int r = bottom; r > top; --r) CopyRow(r - 1, r);
      for (int c = 1; c <= 80; ++c) cells_.Set(c, top, Blank());
    }
  }
  void CopyRow(int from, int to) {
    for (int c = 1; c <= 80; ++c) cells_.Set(c, to, cells_.At(c, from));
  }

  CellGrid cells_;
  int row_ = 1, col_ = 1, top_ = 1, bottom_ = 25;
  uint8_t pen_ = 0x5A;
  uint8_t last_ = '#';  // the character written last
};

// Stops at the first wrong cell, so a failed shift gives one message instead of up to 2000.
void ExpectShows(const CellGrid& shown, const CellGrid& wanted) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(shown.At(col, row), wanted.At(col, row)) << "column " << col << ", row " << row;
}

// Letters step by 7 from column to column and by 1 from row to row, so neighbours differ and a
// move by one cell is visible: row 1 has 'I' in column 1 and 'P' in column 2.
CellGrid Chart(std::mt19937& rng) {
  CellGrid g(25, 80, Cell{' ', 0x07});
  for (int row = 1; row <= 25; ++row) {
    const int start = static_cast<int>(rng() % 70), length = static_cast<int>(rng() % 60);
    const uint8_t attr = static_cast<uint8_t>(1 + rng() % 15);
    // With start up to 69 and length up to 59, col can run from 0 to 127; the loop relies on Set
    // ignoring columns outside 1 to 80.
    for (int col = start; col < start + length; ++col)
      g.Set(col, row, Cell{static_cast<uint8_t>('A' + (col * 7 + row) % 26), attr});
  }
  return g;
}

// Random frames, sideways and vertical shifts and scattered changes (and,
// past the first five kinds, runs, blanks and scrolls the frame names): after
// each the terminal shows exactly the frame.
void ExpectEveryChangeReachesTheTerminal(const tk::FrameCodes& codes, unsigned kinds) {
  std::mt19937 rng(7);
  tk::FrameEncoder encoder(codes);
  AnsiModel terminal;
  CellGrid frame = Chart(rng);
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    CellGrid next = frame;
    switch (rng() % kinds) {
      case 0:  // the whole screen shifted left by one
        for (int row = 1; row <= 25; ++row) {
          for (int col = 1; col < 80; ++col) next.Set(col, row, frame.At(col + 1, row));
          next.Set(80, row, Cell{'z', 0x0C});
        }
        break;
      case 1:  // shifted right by one
        for (int row = 1; row <= 25; ++row) {
          for (int col = 2; col <= 80; ++col) next.Set(col, row, frame.At(col - 1, row));
          next.Set(1, row, Cell{'y', 0x1E});
        }
        break;
      case 2: {  // a block of lines moved up or down by one
        const int top = 1 + static_cast<int>(rng() % 10), bottom = top + 3 + static_cast<int>(rng() % 10);
        const bool up = rng() % 2;
        for (int row = top; row <= bottom; ++row) {
          const int from = up ? row + 1 : row - 1;
          for (int col = 1; col <= 80; ++col)
            next.Set(col, row, (from >= top && from <= bottom) ? frame.At(col, from) : Cell{'n', 0x2F});
        }
        break;
      }
      case 3:
        next = Chart(rng);
        break;
      case 4: {  // a run of one cell, to the end of the line or not
        const int row = 1 + static_cast<int>(rng() % 25), start = 1 + static_cast<int>(rng() % 80);
        const int end = rng() % 2 ? 80 : start + static_cast<int>(rng() % (81 - start));
        const Cell cell{static_cast<uint8_t>(rng() % 2 ? ' ' : 'r'), static_cast<uint8_t>(rng() % 128)};
        for (int col = start; col <= end; ++col) next.Set(col, row, cell);
        break;
      }
      case 5: {  // lines moved up by one, and the frame says so (or says wrong)
        const int top = 1 + static_cast<int>(rng() % 10), bottom = top + 3 + static_cast<int>(rng() % 10);
        for (int row = top; row < bottom; ++row)
          for (int col = 1; col <= 80; ++col) next.Set(col, row, frame.At(col, row + 1));
        for (int col = 1; col <= 80; ++col) next.Set(col, bottom, Cell{'h', 0x1F});
        const tk::ScrollHint hint{top, bottom, rng() % 4 != 0};
        std::string bytes;
        encoder.Encode(next, std::nullopt, bytes, hint);
        terminal.Apply(bytes);
        break;
      }
      default:
        for (int k = 0; k < 20; ++k)
          next.Set(1 + static_cast<int>(rng() % 80), 1 + static_cast<int>(rng() % 25),
                   Cell{static_cast<uint8_t>('a' + rng() % 26), static_cast<uint8_t>(rng() % 128)});
    }
    terminal.Apply(encoder.Encode(next, tk::Point{10, 25}));
    if (codes.lastCellScrolls) next.Set(80, 25, terminal.Cells().At(80, 25));  // never written
    ExpectShows(terminal.Cells(), next);
    if (testing::Test::HasFatalFailure()) return;
    frame = next;
  }
}

TEST(FrameEncoder, EveryChangeReachesTheTerminal) { ExpectEveryChangeReachesTheTerminal(AnsiCodes(), 5); }

struct CodeSet {
  const char* name;
  std::function<tk::FrameCodes()> make;
};

class EveryChange : public testing::TestWithParam<CodeSet> {};

TEST_P(EveryChange, ReachesTheTerminal) { ExpectEveryChangeReachesTheTerminal(GetParam().make(), 7); }

INSTANTIATE_TEST_SUITE_P(FrameEncoder, EveryChange,
                         testing::Values(CodeSet{"Ansi", AnsiCodes}, CodeSet{"Lean", LeanCodes},
                                         CodeSet{"LeanLastCellScrolls",
                                                 [] {
                                                   tk::FrameCodes c = LeanCodes();
                                                   c.lastCellScrolls = true;
                                                   return c;
                                                 }},
                                         CodeSet{"LeanWithoutBackgroundErase",
                                                 [] {
                                                   tk::FrameCodes c = LeanCodes();
                                                   c.backgroundErase = false;
                                                   return c;
                                                 }}),
                         [](const testing::TestParamInfo<CodeSet>& param) { return std::string(param.param.name); });

TEST(FrameEncoder, WritesNothingForAnUnchangedFrameAndOnlyWhatChanged) {
  tk::FrameEncoder encoder(AnsiCodes());
  CellGrid frame(25, 80, Cell{' ', 0x07});
  frame.Set(21, 3, Cell{' ', 0x0F});
  encoder.Encode(frame, std::nullopt);
  EXPECT_EQ(encoder.Encode(frame, std::nullopt), "");

  // The first frame ended in 0x07, so Q needs no colour code, while R needs 97. Columns 7 to 19
  // are jumped; column 21 is an unchanged blank in 0x0F, so one space leads from S to T.
  frame.Set(5, 3, Cell{'Q', 0x07});
  frame.Set(6, 3, Cell{'R', 0x0F});
  frame.Set(20, 3, Cell{'S', 0x0F});
  frame.Set(22, 3, Cell{'T', 0x0F});
  // One move, a colour only where it changes (the foreground only), a jump
  // over a long gap, a blank already in the current colours written over.
  EXPECT_EQ(encoder.Encode(frame, std::nullopt), "\x1b[3;5HQ\x1b[97mR\x1b[20GS T");
  EXPECT_EQ(encoder.Encode(frame, tk::Point{7, 2}), "\x1b[2;7H") << "only the cursor moves";
}

TEST(FrameEncoder, ShiftsAndScrollsInsteadOfRewriting) {
  std::mt19937 rng(11);
  const tk::FrameCodes codes = AnsiCodes();
  CellGrid frame = Chart(rng);

  struct Case {
    const char* what;
    std::function<CellGrid(const CellGrid&)> change;
    std::string mustContain;
    size_t atMost;
  };
  const std::vector<Case> cases = {
      {"all lines one to the left",
       [](const CellGrid& f) {
         CellGrid n = f;
         for (int row = 1; row <= 25; ++row) {
           for (int col = 1; col < 80; ++col) n.Set(col, row, f.At(col + 1, row));
           n.Set(80, row, Cell{' ', 0x07});
         }
         return n;
       },
       "\x1b[P", 25 * 20},
      {"lines 1 to 14 one up",
       [](const CellGrid& f) {
         CellGrid n = f;
         for (int row = 1; row < 14; ++row)
           for (int col = 1; col <= 80; ++col) n.Set(col, row, f.At(col, row + 1));
         for (int col = 1; col <= 80; ++col) n.Set(col, 14, Cell{'x', 0x0E});
         return n;
       },
       "\x1b[1;14r", 150},
      {"lines 16 to 24 one down",
       [](const CellGrid& f) {
         CellGrid n = f;
         for (int row = 24; row > 16; --row)
           for (int col = 1; col <= 80; ++col) n.Set(col, row, f.At(col, row - 1));
         for (int col = 1; col <= 80; ++col) n.Set(col, 16, Cell{'w', 0x0B});
         return n;
       },
       "\x1b[16;24r", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::FrameEncoder encoder(codes);
    AnsiModel terminal;
    terminal.Apply(encoder.Encode(frame, std::nullopt));
    const CellGrid next = c.change(frame);
    const std::string bytes = encoder.Encode(next, std::nullopt);
    terminal.Apply(bytes);
    ExpectShows(terminal.Cells(), next);
    EXPECT_NE(bytes.find(c.mustContain), std::string::npos);
    EXPECT_LE(bytes.size(), c.atMost);
  }
}

TEST(FrameEncoder, WithoutBackgroundEraseNothingIsShifted) {
  std::mt19937 rng(5);
  tk::FrameCodes codes = AnsiCodes();
  codes.backgroundErase = false;
  tk::FrameEncoder encoder(codes);
  AnsiModel terminal;
  CellGrid frame = Chart(rng);
  terminal.Apply(encoder.Encode(frame, std::nullopt));
  CellGrid next = frame;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col < 80; ++col) next.Set(col, row, frame.At(col + 1, row));
  const std::string bytes = encoder.Encode(next, std::nullopt);
  terminal.Apply(bytes);
  ExpectShows(terminal.Cells(), next);
  EXPECT_EQ(bytes.find("\x1b[P"), std::string::npos);
}

}  // namespace

namespace {

// One line of five cells, to read the exact bytes of a frame.
CellGrid Line(const std::string& text, const std::vector<uint8_t>& attrs) {
  CellGrid g(1, 5, Cell{' ', 0x07});
  for (size_t i = 0; i < text.size(); ++i)
    g.Set(static_cast<int>(i) + 1, 1, Cell{static_cast<uint8_t>(text[i]), attrs[i]});
  return g;
}

// Eight colours: a bright foreground is bold, and only a reset takes bold away.
TEST(FrameEncoder, StylesAreAddedAndOnlyAResetTakesThemAway) {
  tk::FrameCodes codes = AnsiCodes();
  for (int pc = 8; pc < 16; ++pc) codes.foreground[pc] = codes.foreground[pc - 8];
  for (int attr = 0; attr < 256; ++attr) codes.styles[attr] = (attr & 8) ? tk::kBold : 0;
  codes.bold = "<b>";
  tk::FrameEncoder encoder(codes);
  const std::string bytes = encoder.Encode(Line("abcd", {0x07, 0x0F, 0x0E, 0x07}), std::nullopt);
  EXPECT_EQ(bytes, "\x1b[1;1H\x1b[m\x1b[37m\x1b[40ma<b>b\x1b[36mc\x1b[m\x1b[37m\x1b[40md ");
}

// Monochrome: no colour codes at all, the attributes alone.
TEST(FrameEncoder, MonochromeWritesAttributesOnly) {
  tk::FrameCodes codes = AnsiCodes();
  codes.foreground = {};
  codes.background = {};
  codes.styles[0x70] = tk::kReverse;
  codes.styles[0x01] = tk::kUnderline;
  codes.reverse = "<r>";
  codes.underline = "<u>";
  tk::FrameEncoder encoder(codes);
  EXPECT_EQ(encoder.Encode(Line("ab", {0x70, 0x01}), std::nullopt), "\x1b[1;1H\x1b[m<r>a\x1b[m<u>b\x1b[m   ");
}

// The line-drawing set is entered and left only where the glyphs change
// sets, and after a reset, which may have left it, it is set again.
TEST(FrameEncoder, LineDrawingSetIsSwitchedOnlyWhereNeeded) {
  tk::FrameCodes codes = AnsiCodes();
  codes.glyph[196] = "q";
  codes.lineDrawing[196] = true;
  codes.enterLineDrawing = "<in>";
  codes.exitLineDrawing = "<out>";
  tk::FrameEncoder encoder(codes);
  const uint8_t h = 196;
  CellGrid g(1, 5, Cell{' ', 0x07});
  g.Set(1, 1, Cell{'a', 0x07});
  g.Set(2, 1, Cell{h, 0x07});
  g.Set(3, 1, Cell{h, 0x07});
  g.Set(4, 1, Cell{'b', 0x07});
  g.Set(5, 1, Cell{h, 0x70});
  EXPECT_EQ(encoder.Encode(g, std::nullopt),
            "\x1b[1;1H\x1b[m\x1b[37m\x1b[40m<out>a<in>qq<out>b\x1b[30m\x1b[47m<in>q");
  // The gap between two changes is written over only in the same set.
  CellGrid next = g;
  next.Set(1, 1, Cell{'c', 0x07});
  next.Set(4, 1, Cell{'d', 0x07});
  const std::string bytes = encoder.Encode(next, std::nullopt);
  EXPECT_EQ(bytes.find("qq"), std::string::npos) << bytes;
}

// Where writing the last cell would scroll the terminal, it is left alone.
TEST(FrameEncoder, TheLastCellIsLeftWhereItWouldScroll) {
  tk::FrameCodes codes = AnsiCodes();
  codes.lastCellScrolls = true;
  tk::FrameEncoder encoder(codes);
  const std::string bytes = encoder.Encode(Line("abcde", {7, 7, 7, 7, 7}), std::nullopt);
  EXPECT_EQ(bytes, "\x1b[1;1H\x1b[m\x1b[37m\x1b[40mabcd");
  EXPECT_EQ(encoder.Encode(Line("abcde", {7, 7, 7, 7, 7}), std::nullopt), "");
}

}  // namespace

namespace {

CellGrid Row(int width, const std::string& text, uint8_t attr) {
  CellGrid g(1, width, Cell{' ', attr});
  for (size_t i = 0; i < text.size(); ++i) g.Set(static_cast<int>(i) + 1, 1, Cell{static_cast<uint8_t>(text[i]), attr});
  return g;
}

// A run of one ASCII character is written once and repeated, only where
// that is shorter.
TEST(FrameEncoder, RunsAreRepeatedWhereThatIsShorter) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const std::string start = "\x1b[1;1H\x1b[0;37;40m";
  const Case cases[] = {
      {"a run and blanks", std::string(10, 'x'), start + "x\x1b[9b \x1b[9b"},
      {"a short run is written", "xxxab", start + "xxxab \x1b[14b"},
      {"a run inside the line", "ab" + std::string(12, '=') + "cd", start + "ab=\x1b[11bcd    "},
      {"blanks inside the line", "a" + std::string(10, ' ') + "b", start + "a \x1b[9bb \x1b[7b"},
      {"a run to the end", std::string(17, 'q') + "zzz", start + "q\x1b[16bzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::FrameEncoder encoder(LeanCodes());
    EXPECT_EQ(encoder.Encode(Row(20, c.text, 0x07), std::nullopt), c.bytes);
  }
  // A character of more than one byte is written out: a terminal may not
  // repeat it (tmux repeats none).
  tk::FrameCodes codes = LeanCodes();
  codes.glyph['='] = "\xe2\x95\x90";
  tk::FrameEncoder encoder(codes);
  EXPECT_EQ(encoder.Encode(Row(5, "=====", 0x07), std::nullopt),
            start + "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90");
}

// Where the terminal repeats a character of several bytes too, such a run is
// repeated once that is shorter than writing it: two of three bytes are
// written out (six bytes against seven), three are repeated.
TEST(FrameEncoder, RunsOfACharacterOfSeveralBytesAreRepeatedWhereTheTerminalDoes) {
  const std::string start = "\x1b[1;1H\x1b[0;37;40m";
  const std::string d = "\xe2\x95\x90";  // a double line, in UTF-8
  tk::FrameCodes codes = LeanCodes();
  codes.glyph['='] = d;
  codes.repeatsAnyCharacter = true;
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"five", "=====", start + d + "\x1b[4b \x1b[74b"},
      {"two", "==a", start + d + d + "a \x1b[76b"},
      {"three", "===a", start + d + "\x1b[2ba \x1b[75b"},
      {"a whole line", std::string(80, '='), start + d + "\x1b[79b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::FrameEncoder encoder(codes);
    EXPECT_EQ(encoder.Encode(Row(80, c.text, 0x07), std::nullopt), c.bytes);
  }
  // A character of the line-drawing set is never repeated.
  codes.glyph['='] = "q";
  codes.lineDrawing['='] = true;
  codes.enterLineDrawing = "\x1b(0";
  codes.exitLineDrawing = "\x1b(B";
  tk::FrameEncoder encoder(codes);
  EXPECT_EQ(encoder.Encode(Row(80, "=====", 0x07), std::nullopt).find("\x1b[4b"), std::string::npos);
}

// The next line is begun with a carriage return and a line feed, also after
// a line's last cell, but never where the feed would scroll.
TEST(FrameEncoder, TheNextLineIsBegunWithALineFeedWhereItDoesNotScroll) {
  CellGrid three(3, 4, Cell{'.', 0x07});
  tk::FrameEncoder encoder(LeanCodes());
  EXPECT_EQ(encoder.Encode(three, std::nullopt), "\x1b[1;1H\x1b[0;37;40m....\r\n....\r\n....");
  // Where writing the last cell moves on at once, the feed would go too far.
  tk::FrameCodes wraps = LeanCodes();
  wraps.wrapsAtOnce = true;
  tk::FrameEncoder wrapping(wraps);
  EXPECT_EQ(wrapping.Encode(three, std::nullopt), "\x1b[1;1H\x1b[0;37;40m....\x1b[2;1H....\x1b[3;1H....");
}

// A window scrolling line by line: the region is set once, each step after
// is the move, the scroll and the new line.
TEST(FrameEncoder, AWindowScrollingLineByLineSetsItsRegionOnce) {
  std::mt19937 rng(3);
  tk::FrameEncoder encoder(LeanCodes());
  AnsiModel terminal;
  CellGrid frame = Chart(rng);
  terminal.Apply(encoder.Encode(frame, std::nullopt));
  EXPECT_FALSE(encoder.MayHaveScrollRegion());
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    CellGrid next = frame;
    for (int row = 1; row < 14; ++row)
      for (int col = 1; col <= 80; ++col) next.Set(col, row, frame.At(col, row + 1));
    for (int col = 1; col <= 80; ++col) next.Set(col, 14, Cell{static_cast<uint8_t>('a' + step), 0x0E});
    std::string bytes;
    encoder.Encode(next, std::nullopt, bytes, tk::ScrollHint{1, 14, true});
    terminal.Apply(bytes);
    ExpectShows(terminal.Cells(), next);
    const std::string line = std::string(1, static_cast<char>('a' + step)) + "\x1b[79b";
    if (step == 0) {
      EXPECT_EQ(bytes.substr(0, 15), "\x1b[1;14r\x1b[14;1H\n");
    } else {
      EXPECT_EQ(bytes, "\r\n" + line) << "the cursor is on line 14 still";
    }
    EXPECT_TRUE(encoder.MayHaveScrollRegion());
    frame = next;
  }
  // A hint that does not match what the terminal shows scrolls nothing.
  std::string bytes;
  encoder.Encode(frame, std::nullopt, bytes, tk::ScrollHint{1, 14, false});
  EXPECT_EQ(bytes, "");
}

}  // namespace
