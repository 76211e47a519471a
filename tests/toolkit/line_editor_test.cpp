/*
 * Plays scripted keys to a line editor on a scripted terminal and checks the text it returns and
 * the screens it showed. The whole script is typed before the editor runs, since the call returns
 * once Enter, Esc or a leave key has been read. The terminal keeps the screen of each wait for
 * input, so the screen at index n is what stood there after n inputs.
 */
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace {

using namespace tk::key;

struct Fixture {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  tk::LineEditorSetup setup;
  Fixture() {
    // The label has 26 characters with its last space, so it fills columns 25 to 50, and the field
    // of 8 cells runs from 51 to 58.
    setup.at = {25, 16};
    setup.label = "File name (up to 8 char): ";
    setup.fieldWidth = 8;
    setup.maxLength = 8;
    setup.labelAttr = 0x1E;
    setup.fieldAttr = 0x3F;
  }
  std::optional<std::string> Run() { return tk::RunLineEditor(ui, setup); }
};

TEST(LineEditor, ShowsLabelAndFieldAndAcceptsWithEnter) {
  Fixture f;
  f.term.Type("ab").Key(Enter);
  EXPECT_EQ(f.Run(), "ab");
  const auto& waits = f.term.WaitScreens();
  // One wait each for a, b and Enter.
  ASSERT_EQ(waits.size(), 3u);
  const tk::Screen& first = waits[0];
  EXPECT_EQ(zrtest::TextAt(first, 25, 16, 34), "File name (up to 8 char):         ");
  EXPECT_TRUE(zrtest::AllAttr(first, {25, 16, 50, 16}, 0x1E));
  EXPECT_TRUE(zrtest::AllAttr(first, {51, 16, 58, 16}, 0x3F));
  EXPECT_EQ(zrtest::AttrAt(first, 59, 16), 0x07);  // nothing beyond the field
  EXPECT_TRUE(first.cursor.visible);
  EXPECT_EQ(first.cursor.at, (tk::Point{51, 16}));
  const tk::Screen& last = waits[2];
  EXPECT_EQ(zrtest::TextAt(last, 51, 16, 8), "ab      ");
  EXPECT_EQ(last.cursor.at, (tk::Point{53, 16}));
  EXPECT_FALSE(f.ui.screen().cursor.visible);  // the cursor is put back as it was
}

// A typed character that code page 437 cannot hold beeps and changes nothing.
TEST(LineEditor, AnUntypableCharacterBeeps) {
  Fixture f;
  f.term.Type("a").Untypable().Type("b").Untypable().Key(Enter);
  EXPECT_EQ(f.Run(), "ab");
  EXPECT_EQ(f.term.Beeps(), 2);
}

TEST(LineEditor, EscGivesNothing) {
  Fixture f;
  f.term.Type("abc").Key(Esc);
  // No value is told apart from an accepted empty text, which is an empty string.
  EXPECT_EQ(f.Run(), std::nullopt);
}

// A leave key ends the edit as Esc does and is told apart from Esc and Enter;
// any other key, even one typing a character, is typed as before.
TEST(LineEditor, ALeaveKeyEndsTheEditAndSaysWhichKeyDid) {
  struct Case {
    std::string typed;
    uint16_t last;
    std::optional<std::string> text;
    uint16_t key;
  };
  const std::vector<Case> cases = {
      {"48", ForChar('q'), std::nullopt, ForChar('q')},
      {"", Esc, std::nullopt, Esc},
      {"4Q", Enter, "4Q", Enter},  // Q is no leave key here: it is typed
      {"4", Enter, "4", Enter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fixture f;
    f.setup.leaveKeys = {ForChar('q')};
    f.term.Type(c.typed).Key(c.last);
    const tk::LineEdit edit = tk::EditLine(f.ui, f.setup);
    EXPECT_EQ(edit.text, c.text);
    EXPECT_EQ(edit.key, c.key);
    // The key that ended the edit was read as well; left behind, it would reach the next reader of
    // the terminal.
    EXPECT_EQ(f.term.PendingInputs(), 0u);
  }
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<tk::Input> inputs;
    std::string result;
  };
  auto K = [](uint16_t k) { return tk::Input::Key(k); };
  // The cast keeps a char above 127 from turning negative before it becomes a key word.
  auto T = [](char c) { return tk::Input::Key(ForChar(static_cast<uint8_t>(c))); };
  // The field takes 8 characters: of ten typed the last two are dropped, and inserting at the
  // start of a full field pushes nothing out. A word such as 0081 is kept as one byte, hence \x81
  // in the result.
  const std::vector<Case> cases = {
      {"at most 8", {T('a'), T('b'), T('c'), T('d'), T('e'), T('f'), T('g'), T('h'), T('i'), T('j')}, "abcdefgh"},
      {"backspace", {T('a'), T('b'), T('c'), K(Left), K(Backspace)}, "ac"},
      {"backspace at start", {T('a'), K(Home), K(Backspace)}, "a"},
      {"ctrl-h erases like backspace", {T('a'), T('b'), K(CtrlH)}, "a"},
      {"del", {T('a'), T('b'), T('c'), K(Home), K(Del)}, "bc"},
      {"del at end", {T('a'), K(Del)}, "a"},
      {"insert in the middle", {T('a'), T('c'), K(Left), T('b')}, "abc"},
      {"home and end", {T('b'), K(Home), T('a'), K(End), T('c')}, "abc"},
      {"right stops at the end", {T('a'), K(Left), K(Right), K(Right), T('b')}, "ab"},
      {"left stops at the start", {T('b'), K(Left), K(Left), T('a')}, "ab"},
      {"insert refused when full",
       {T('1'), T('2'), T('3'), T('4'), T('5'), T('6'), T('7'), T('8'), K(Home), T('x')}, "12345678"},
      {"control characters refused",
       {K(Tab), K(Ctrl('a')), K(0x0E7F), K(F1), K(CtrlZ), K(Up), tk::Input::Click(tk::MouseButton::Left, 51, 16)},
       ""},
      {"code page 437 letters", {K(0x0081), K(0x0082), T(':'), T('\\')}, "\x81\x82:\\"},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (const auto& in : c.inputs) f.term.Push(in);
    f.term.Key(Enter);
    EXPECT_EQ(f.Run(), c.result) << c.name;
  }
}

TEST(LineEditor, StartsWithItsInitialTextAndCursorAtItsEnd) {
  Fixture f;
  f.setup.initial = "old";
  f.term.Key(Backspace).Key(Enter);
  EXPECT_EQ(f.Run(), "ol");
  // Column 51 + 3 for the three letters of "old", seen before the first key is read.
  EXPECT_EQ(f.term.WaitScreens()[0].cursor.at, (tk::Point{54, 16}));
}

TEST(LineEditor, AFullFieldKeepsTheCursorOnItsLastCell) {
  Fixture f;
  f.term.Type("abcdefgh").Key(Enter);
  EXPECT_EQ(f.Run(), "abcdefgh");
  const tk::Screen& last = f.term.WaitScreens().back();
  EXPECT_EQ(zrtest::TextAt(last, 51, 16, 8), "abcdefgh");
  // Eight characters would put the cursor at 51 + 8 = 59, outside the field, so it stays at 58, on
  // the h.
  EXPECT_EQ(last.cursor.at, (tk::Point{58, 16}));
}

TEST(LineEditor, ANarrowFieldScrollsWithTheCursor) {
  Fixture f;
  f.setup.fieldWidth = 5;
  f.setup.maxLength = 12;
  f.term.Type("abcdefg");
  f.term.Key(Home).Key(Enter);
  EXPECT_EQ(f.Run(), "abcdefg");
  const auto& waits = f.term.WaitScreens();
  ASSERT_EQ(waits.size(), 9u);
  // After seven letters the cursor is at offset 7. The text may grow to 12, so the cursor needs a
  // cell behind the g: the 5 cells show offsets 3 to 7, and the cursor is in column 51 + 7 - 3 =
  // 55.
  EXPECT_EQ(zrtest::TextAt(waits[7], 51, 16, 5), "defg ");
  EXPECT_EQ(waits[7].cursor.at, (tk::Point{55, 16}));
  // Home scrolls offset 0 back into view.
  EXPECT_EQ(zrtest::TextAt(waits[8], 51, 16, 5), "abcde");
  EXPECT_EQ(waits[8].cursor.at, (tk::Point{51, 16}));
  EXPECT_EQ(zrtest::TextAt(waits[8], 56, 16, 1), " ");
  EXPECT_EQ(zrtest::AttrAt(waits[8], 56, 16), 0x07);
}

}  // namespace
