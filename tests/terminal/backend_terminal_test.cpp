// The ncurses backend on its own, through the probe program: the PC key word
// of every key a terminal sends, mouse buttons and pointer, the glyphs of all
// 256 codes and the colours of every attribute, under real terminal types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using zrterm::TermCell;
using zrterm::TmuxSession;

zrterm::SessionOptions Probe(const std::string& term, const std::string& locale = "C.UTF-8") {
  zrterm::SessionOptions options = zrterm::ForTerminal(term, locale);
  options.program = PROBE_BINARY;
  return options;
}

std::string CaseName(std::string name) {
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Reads the probe's counters: "last: #N what" on row 2, "before: what" on row 3.
struct ProbeState {
  int count = -1;
  std::string last;
  std::string before;
};

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

ProbeState Read(TmuxSession& s) {
  const std::vector<std::string> rows = s.Text();
  ProbeState state;
  const std::string& last = rows[1];
  if (last.rfind("last: #", 0) != 0) return state;
  const size_t space = last.find(' ', 7);
  state.count = std::atoi(last.substr(7, space - 7).c_str());
  state.last = Trimmed(last.substr(space + 1));
  if (rows[2].rfind("before: ", 0) == 0) state.before = Trimmed(rows[2].substr(8));
  return state;
}

ProbeState WaitForCount(TmuxSession& s, int count) {
  ProbeState state;
  s.WaitUntil([&] {
    state = Read(s);
    return state.count >= count;
  });
  return state;
}

// A key that nothing else here sends, typed after each case so that a case
// giving no input, or more than one, shows.
const std::vector<std::string> kMarkerKey = {"`"};
const std::string kMarker = "KEY 2960";

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;  // tmux key names, or
  std::string text;               // text typed literally, or
  std::string bytes;              // raw bytes from the terminal
  const char* expected;           // "" when the input must be ignored
};

void Send(TmuxSession& s, const KeyCase& c) {
  if (!c.keys.empty()) s.SendKeys(c.keys);
  if (!c.text.empty()) s.SendText(c.text);
  if (!c.bytes.empty()) s.SendBytes(c.bytes);
}

// A few keys end to end, as tmux sends them under each terminal type: the
// cursor and function keys in the terminal's own form, the description's
// Backspace, the keypad, a control key, typed UTF-8, an untypable character,
// modifyOtherKeys. The decoder's unit test has the whole table of sequences.
const std::vector<KeyCase> kKeyCases = {
    {"Up", {"Up"}, "", "", "KEY 4800"},
    {"PgDn", {"NPage"}, "", "", "KEY 5100"},
    {"F1", {"F1"}, "", "", "KEY 3B00"},
    {"F10", {"F10"}, "", "", "KEY 4400"},
    {"Backspace", {"BSpace"}, "", "", "KEY 0E08"},
    // Ctrl-H is its own key where Backspace sends DEL; under vt220, whose
    // Backspace sends ^H, the two are one key (see ExpectedFor).
    {"CtrlH", {"C-h"}, "", "", "KEY 2308"},
    {"Enter", {"Enter"}, "", "", "KEY 1C0D"},
    {"Esc", {"Escape"}, "", "", "KEY 011B"},
    {"KeypadPlus", {"KP+"}, "", "", "KEY 4E2B"},
    {"MainPlus", {"+"}, "", "", "KEY 0D2B"},
    {"CtrlC", {"C-c"}, "", "", "KEY 2E03"},
    {"EAcute", {}, "é", "", "KEY 0082"},
    {"EuroNotInCodePage", {}, "€", "", "UNTYPABLE"},
    {"CtrlEnterFromTmux", {"C-Enter"}, "", "", "KEY 1C0A"},
    {"AltLetter", {}, "", "\x1bx", ""},
};

struct KeyTypeCase {
  const char* term;
};

class TerminalKeys : public testing::TestWithParam<KeyTypeCase> {};

// What a case gives under a terminal type.
std::string ExpectedFor(const KeyCase& c, const std::string& term) {
  if (std::string(c.name) == "CtrlH" && term == "vt220") return "KEY 0E08";
  return c.expected;
}

TEST_P(TerminalKeys, EveryKeyGivesItsPcKeyWordAndNothingElse) {
  TmuxSession s(Probe(GetParam().term));
  ASSERT_TRUE(s.WaitForText("last: #0 -")) << s.Dump();
  int count = 0;
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const std::string expected = ExpectedFor(c, GetParam().term);
    Send(s, c);
    if (!expected.empty()) {
      const ProbeState got = WaitForCount(s, count + 1);
      EXPECT_EQ(got.last, expected) << s.Dump();
      ++count;
    }
    s.SendKeys(kMarkerKey);
    ++count;
    const ProbeState after = WaitForCount(s, count);
    EXPECT_EQ(after.count, count) << s.Dump();
    EXPECT_EQ(after.last, kMarker);
    if (!expected.empty()) {
      EXPECT_EQ(after.before, expected);
    }
    count = after.count;
  }
}

// Bytes that are not UTF-8 never come through as characters. (A byte sent
// along with them may be lost too, as ncurses drops the whole broken
// sequence; a terminal in a UTF-8 locale never sends such bytes.)
TEST_P(TerminalKeys, InvalidUtf8GivesNoInput) {
  TmuxSession s(Probe(GetParam().term));
  ASSERT_TRUE(s.WaitForText("last: #0 -")) << s.Dump();
  s.SendBytes("\xc3\x28");
  s.SendBytes("\x9b");
  s.SendBytes("\xff\xfe");
  // Markers until one comes through; whatever came in is a marker.
  ProbeState got;
  for (int attempt = 0; attempt < 20 && got.count < 1; ++attempt) {
    s.SendKeys(kMarkerKey);
    s.WaitUntil([&] { return (got = Read(s)).count >= 1; }, zrterm::milliseconds(500));
  }
  ASSERT_GE(got.count, 1) << s.Dump();
  EXPECT_EQ(got.last, kMarker) << s.Dump();
  if (got.count > 1) {
    EXPECT_EQ(got.before, kMarker) << s.Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalKeys,
                         testing::Values(KeyTypeCase{"xterm-256color"}, KeyTypeCase{"screen-256color"},
                                         KeyTypeCase{"vt220"}),
                         [](const testing::TestParamInfo<KeyTypeCase>& p) { return CaseName(p.param.term); });

// Code-page-437 glyphs of the probe's table: code 16*r+c at column 5+c, row 5+r.
const std::vector<std::string> kGlyphRows = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    " !\"#$%&'()*+,-./",
    "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmno",
    "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ",
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
    "áíóúñÑªº¿⌐¬½¼¡«»",
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    "αßΓπΣσµτΦΘΩδ∞φε∩",
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
};

// The UTF-8 text of cells from..to of a row.
std::string CellText(const std::vector<TermCell>& row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col) text += row[static_cast<size_t>(col - 1)].ch;
  return text;
}

// No control character other than ESC (which starts an SGR sequence) and the
// line-drawing shifts ever reaches the pane.
void ExpectNoControlCharacters(TmuxSession& s) {
  for (int row = 1; row <= 25; ++row)
    for (unsigned char c : s.Row(row)) EXPECT_FALSE(c < 0x20 && c != 0x0e && c != 0x0f) << "row " << row;
}

TEST(TerminalGlyphs, All256CodesShowTheirUnicodeGlyphs) {
  TmuxSession s(Probe("xterm-256color"));
  ASSERT_TRUE(s.WaitForText("end of probe screen")) << s.Dump();
  const auto cells = s.Cells();
  for (int r = 0; r < 16; ++r) {
    const size_t index = static_cast<size_t>(r);
    EXPECT_EQ(CellText(cells[4 + index], 5, 20), kGlyphRows[index]) << "codes from " << r * 16;
  }
  ExpectNoControlCharacters(s);
  EXPECT_EQ(cells[0][79].ch, "Y");
  EXPECT_EQ(cells[24][79].ch, "Z");  // the bottom right cell is drawn too
}

TEST(TerminalGlyphs, WithoutUtf8LocaleBoxesUseLineDrawingAndOthersQuestionMarks) {
  TmuxSession s(Probe("xterm-256color", "C"));
  ASSERT_TRUE(s.WaitForText("end of probe screen")) << s.Dump();
  const auto cells = s.Cells();
  const auto cell = [&](int code) { return cells[static_cast<size_t>(4 + code / 16)][static_cast<size_t>(4 + code % 16)]; };
  struct Expect {
    int code;
    const char* ch;
    bool lineDrawing;
  };
  const Expect expectations[] = {
      {0xC4, "q", true},  {0xCD, "q", true},  {0xB3, "x", true},  {0xBA, "x", true}, {0xDA, "l", true},
      {0xC9, "l", true},  {0xD5, "l", true},  {0xBF, "k", true},  {0xC0, "m", true}, {0xD9, "j", true},
      {0xC3, "t", true},  {0xB4, "u", true},  {0xC2, "w", true},  {0xC1, "v", true}, {0xC5, "n", true},
      {0xB0, "a", true},  {0x04, "`", true},  {'A', "A", false}, {'~', "~", false},
      {0x82, "?", false}, {0x01, "?", false}, {0x7F, "?", false}, {0x00, " ", false},
  };
  for (const Expect& e : expectations) {
    SCOPED_TRACE(e.code);
    EXPECT_EQ(cell(e.code).ch, e.ch);
    EXPECT_EQ(cell(e.code).lineDrawing, e.lineDrawing);
  }
  ExpectNoControlCharacters(s);
}

// The attribute rows of the probe: row 22 foregrounds 0-15 on black, row 23
// backgrounds 0-7 under bright white.
enum class Palette { Sixteen, Eight, Monochrome };
struct ColorCase {
  const char* term;
  Palette palette;
};

class TerminalColors : public testing::TestWithParam<ColorCase> {};

TEST_P(TerminalColors, PcAttributesBecomeTheTerminalsColours) {
  TmuxSession s(Probe(GetParam().term));
  ASSERT_TRUE(s.WaitForText("end of probe screen")) << s.Dump();
  const auto cells = s.Cells();
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const Palette palette = GetParam().palette;
  for (int fg = 0; fg < 16; ++fg) {
    SCOPED_TRACE("foreground " + std::to_string(fg));
    const TermCell& c = cells[21][static_cast<size_t>(fg)];
    switch (palette) {
      case Palette::Sixteen:
        EXPECT_EQ(c.ch, "X");
        EXPECT_EQ(c.fg, ansi[fg & 7] + (fg & 8));
        EXPECT_EQ(c.bg, 0);
        EXPECT_FALSE(c.bold);
        break;
      case Palette::Eight:
        EXPECT_EQ(c.ch, "X");
        EXPECT_EQ(c.fg, ansi[fg & 7]);
        EXPECT_EQ(c.bg, 0);
        EXPECT_EQ(c.bold, fg >= 8);
        break;
      case Palette::Monochrome:
        EXPECT_EQ(c.ch, fg == 0 ? " " : "X");  // black on black shows nothing
        EXPECT_EQ(c.fg, -1);
        EXPECT_EQ(c.bg, -1);
        EXPECT_EQ(c.bold, fg >= 8);
        EXPECT_EQ(c.underline, (fg & 7) == 1);
        EXPECT_FALSE(c.reverse);
        break;
    }
  }
  for (int bg = 0; bg < 8; ++bg) {
    SCOPED_TRACE("background " + std::to_string(bg));
    const TermCell& c = cells[22][static_cast<size_t>(bg)];
    EXPECT_EQ(c.ch, "X");
    switch (palette) {
      case Palette::Sixteen:
        EXPECT_EQ(c.fg, 15);
        EXPECT_EQ(c.bg, ansi[bg]);
        break;
      case Palette::Eight:
        EXPECT_EQ(c.fg, 7);
        EXPECT_TRUE(c.bold);
        EXPECT_EQ(c.bg, ansi[bg]);
        break;
      case Palette::Monochrome:
        EXPECT_TRUE(c.bold);
        EXPECT_EQ(c.reverse, bg != 0);
        break;
    }
  }
  EXPECT_TRUE(s.WaitForText(palette == Palette::Monochrome ? "mono=1" : "mono=0"));
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalColors,
                         testing::Values(ColorCase{"xterm-256color", Palette::Sixteen},
                                         ColorCase{"screen-256color", Palette::Sixteen},
                                         ColorCase{"xterm", Palette::Eight}, ColorCase{"screen", Palette::Eight},
                                         ColorCase{"xterm-mono", Palette::Monochrome},
                                         ColorCase{"vt100", Palette::Monochrome}),
                         [](const testing::TestParamInfo<ColorCase>& p) { return CaseName(p.param.term); });

}  // namespace

namespace {

// Mouse reports as the terminal sends them: SGR form (xterm-256color's
// description) or the old X10 form (screen-256color's). Columns and rows
// 1-based; button 0 left, 2 right, 35 motion with no button, 32 motion with
// the left button held.
std::string MouseReport(bool sgr, int button, int col, int row, bool release) {
  if (sgr) return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + (release ? "m" : "M");
  const int code = release ? 3 : button;
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) + static_cast<char>(32 + row);
}

struct MouseCase {
  const char* term;
  bool sgr;
  bool monochrome;
};

class TerminalMouse : public testing::TestWithParam<MouseCase> {};

TEST_P(TerminalMouse, ButtonsPointerAndCellCursor) {
  const MouseCase c = GetParam();
  TmuxSession s(Probe(c.term));
  ASSERT_TRUE(s.WaitForText("mouse=1")) << s.Dump();
  EXPECT_EQ(s.Format("#{mouse_all_flag}"), "1");  // every motion is reported

  // Moving the pointer draws the cell cursor there, no input is given.
  s.SendBytes(MouseReport(c.sgr, 35, 10, 5, false));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Cells()[4][9].ch == "♦"; })) << s.Dump();
  const TermCell cursor = s.Cells()[4][9];
  if (c.monochrome) {
    EXPECT_TRUE(cursor.reverse);
  } else {
    EXPECT_EQ(cursor.fg, 15);
    EXPECT_EQ(cursor.bg, 1);
  }
  EXPECT_EQ(s.Cells()[4][8].ch, "♦");  // code 4 itself, one cell to the left
  EXPECT_EQ(Read(s).count, 0);

  int count = 0;
  const auto expectInput = [&](const std::string& bytes, const std::string& expected) {
    s.SendBytes(bytes);
    const ProbeState got = WaitForCount(s, count + 1);
    EXPECT_EQ(got.last, expected) << s.Dump();
    count = got.count;
  };
  expectInput(MouseReport(c.sgr, 0, 20, 7, false), "MOUSE Left 20,7");
  expectInput(MouseReport(c.sgr, 2, 20, 7, false), "MOUSE Both 20,7");  // right while left is held
  s.SendBytes(MouseReport(c.sgr, 2, 20, 7, true));
  s.SendBytes(MouseReport(c.sgr, 0, 20, 7, true));
  // A press and its release in one read still give the press.
  expectInput(MouseReport(c.sgr, 2, 30, 8, false) + MouseReport(c.sgr, 2, 30, 8, true), "MOUSE Right 30,8");
  // Dragging with the left button held gives one press, not one per cell.
  expectInput(MouseReport(c.sgr, 0, 5, 3, false), "MOUSE Left 5,3");
  s.SendBytes(MouseReport(c.sgr, 32, 6, 3, false));
  s.SendBytes(MouseReport(c.sgr, 32, 7, 4, false));
  s.SendBytes(MouseReport(c.sgr, 0, 7, 4, true));
  expectInput("`", kMarker);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(s.WaitForText("pointer=7,4")) << s.Dump();
  // The pointer cell cursor follows; the cell it left shows its own glyph again.
  EXPECT_EQ(s.Cells()[3][6].ch, "♦");
  EXPECT_EQ(s.Cells()[4][9].ch, "♣");
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalMouse,
                         testing::Values(MouseCase{"xterm-256color", true, false},
                                         MouseCase{"screen-256color", false, false},
                                         MouseCase{"xterm-mono", false, true}),
                         [](const testing::TestParamInfo<MouseCase>& p) { return CaseName(p.param.term); });

// A terminal type without mouse reporting has no mouse: no cell cursor, and
// mouse reports sent anyway give no input.
TEST(TerminalMouseAbsent, NoMouseWithoutReporting) {
  TmuxSession s(Probe("vt220"));
  ASSERT_TRUE(s.WaitForText("mouse=0")) << s.Dump();
  EXPECT_EQ(s.Format("#{mouse_any_flag}"), "0");
  s.SendBytes(MouseReport(true, 35, 10, 5, false));
  s.SendBytes(MouseReport(true, 0, 10, 5, false));
  s.SendKeys(kMarkerKey);
  const ProbeState got = WaitForCount(s, 1);
  EXPECT_EQ(got.count, 1) << s.Dump();
  EXPECT_EQ(got.last, kMarker);
  EXPECT_EQ(s.Cells()[4][9].ch, "♣");
}

}  // namespace
