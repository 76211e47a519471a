#include "toolkit/entry_form.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace {

using tk::key::ForChar;
namespace key = tk::key;

TEST(FieldValidators, PicturesTakeTheirCharacters) {
  struct Case {
    char picture;
    uint8_t ch;
    bool accepted;
  };
  const Case cases[] = {
      {'X', 'a', true}, {'X', 0x81, true}, {'X', ' ', true},  {'#', '7', true},  {'#', '-', true},
      {'#', '.', true}, {'#', ' ', true},  {'#', 'a', false}, {'#', '+', false}, {'9', '0', true},
      {'9', ' ', true}, {'9', '-', false}, {'9', '.', false}, {'9', 'x', false}, {'?', 'a', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tk::PictureAccepts(c.picture, c.ch), c.accepted) << c.picture << " with " << int(c.ch);
  const tk::PictureValidator year("#####");
  EXPECT_TRUE(year.AcceptsTyping("-1.2 "));
  EXPECT_FALSE(year.AcceptsTyping("123456"));  // longer than the picture
  EXPECT_FALSE(year.AcceptsTyping("12a"));
}

TEST(FieldValidators, RangeTakesOnlyWholeNumbersWithinItsEnds) {
  const tk::RangeValidator year("#####", -6666, 2399);
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"1900", true},  {" 1900", true},  {"1900 ", true}, {"-6666", true}, {"2399", true},
      {"2400", false}, {"-6667", false}, {"", false},     {"   ", false},  {"-", false},
      {"19-0", false}, {"1.5", false},   {"19 0", false}, {"--1", false},  {"0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(year.Valid(c.text), c.valid) << '"' << c.text << '"';
  EXPECT_FALSE(year.Valid("123456"));  // too long for the picture, even if it were in range
  EXPECT_EQ(tk::ParseFieldInteger(" -42 "), -42);
  EXPECT_FALSE(tk::ParseFieldInteger("9999999999").has_value());
}

TEST(FieldValidators, PickFindsTheEntryWhoseValueEqualsTheText) {
  const tk::PickValidator pick({" 1", " 2", "12"});
  EXPECT_EQ(pick.Find(" 2"), 2);
  EXPECT_EQ(pick.Find("12"), 3);
  EXPECT_EQ(pick.Find("2"), 0);  // exact text only
  EXPECT_FALSE(pick.AcceptsTyping("1"));
  EXPECT_TRUE(pick.Valid("anything"));
}

// A form at interior columns 11-60, rows 6-10:
//   row 1: Name   (col 12, width 10, replaces)   prompt col 2
//   row 2: Year   (col 12, width 5, -6666..2399)
//   row 2: Number (col 30, width 2, display only)
//   row 2: Kind   (col 40, width 1, 0..2)
//   row 3: Note   (col 12, width 8, edits instead of replacing)
struct Form {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  std::string name = "Bob";
  int16_t year = 1900;
  int16_t number = 7;
  int16_t kind = 0;
  std::string note = "abc";
  std::string pick = "2";
  tk::EntryForm form{ui, Setup()};
  static constexpr tk::Rect kInterior{11, 6, 60, 10};

  static tk::WindowSetup Setup() {
    tk::WindowSetup w;
    w.interior = kInterior;
    w.colors = &tk::MainColors;
    w.frame = tk::Frame::Single;
    w.shadow = tk::Shadow::SeeThrough;
    w.explodeMs = 15;
    return w;
  }
  Form() {
    form.AddTextField({1, 12, 10, "Name"}, name, std::string(10, 'X'));
    form.AddIntegerField({2, 12, 5, "Year"}, year, "#####", -6666, 2399);
    form.AddIntegerField({2, 30, 2, "No", 25}, number, "99", 0, 20, {true, true});
    form.AddIntegerField({2, 40, 1, "Kind", 35}, kind, "9", 0, 2);
    form.AddTextField({3, 12, 8, "Note"}, note, std::string(8, 'X'), {false, false});
  }
  // Adds row 4: a pick field over three choices whose values are "1", "2", "3".
  void AddPick(bool escapeMovesOn = false) {
    tk::PickFieldList list;
    list.setup.interior = {30, 2, 56, 4};
    list.setup.itemWidth = 26;
    list.setup.colors = &tk::MainColors;
    list.setup.scrollBar = false;
    list.escapeMovesOn = escapeMovesOn;
    for (int k = 1; k <= 3; ++k)
      list.choices.push_back({std::to_string(k) + " choice", std::to_string(k), std::to_string(k)});
    form.AddPickField({4, 12, 2, "Pick"}, pick, std::move(list));
  }
  tk::FormEnd Run(std::initializer_list<uint16_t> keys) {
    term.Keys(keys);
    return form.Run();
  }
  // The screen cell of a field's first character.
  static tk::Point FieldAt(int row, int col) { return {kInterior.left + col - 1, kInterior.top + row - 1}; }
  // Where the text cursor stood at each input read.
  std::vector<tk::Point> CursorAtReads() const {
    std::vector<tk::Point> at;
    for (const auto& s : term.WaitScreens()) at.push_back(s.cursor.at);
    return at;
  }
};

TEST(EntryForm, DrawsPromptsAndFieldsInTheWindowColours) {
  Form f;
  f.term.Key(key::Esc);
  f.form.Run();
  const tk::Screen& s = f.term.WaitScreens().at(0);
  EXPECT_EQ(zrtest::TextAt(s, 12, 6, 15), "Name      Bob  ");
  EXPECT_EQ(zrtest::TextAt(s, 12, 7, 40), "Year      1900         No   7    Kind 0 ");
  EXPECT_EQ(zrtest::TextAt(s, 10, 5, 3), "┌──");
  EXPECT_EQ(zrtest::TextAt(s, 61, 11, 1), "┘");
  EXPECT_EQ(zrtest::AttrAt(s, 12, 6), 0x5E);  // prompt: window text
  EXPECT_EQ(zrtest::AttrAt(s, 22, 6), 0x3F);  // the field with the cursor
  EXPECT_EQ(zrtest::AttrAt(s, 22, 7), 0x1F);  // another field
  EXPECT_EQ(zrtest::AttrAt(s, 40, 7), 0x5E);  // display only: window text
  EXPECT_EQ(zrtest::AttrAt(s, 62, 8), tk::kShadowAttr);
  EXPECT_EQ(s.cursor.at, (tk::Point{25, 6}));  // after "Bob"
  EXPECT_TRUE(s.cursor.visible);
  for (const auto& d : f.term.Delays()) EXPECT_EQ(d.milliseconds, 15);
  EXPECT_GT(f.term.Delays().size(), 2u);
}

TEST(EntryForm, FirstCharacterReplacesUnlessTheFieldEdits) {
  Form f;
  f.Run({ForChar('A'), ForChar('n'), key::Enter, key::Enter, key::Enter, ForChar('d'), key::CtrlEnter});
  EXPECT_EQ(f.name, "An");
  EXPECT_EQ(f.note, "abcd");  // the note field edits: typing goes on after its text
}

TEST(EntryForm, EditingKeysWorkWithinTheField) {
  Form f;  // Home leaves the replacing behaviour: typing then inserts
  f.Run({key::Home, ForChar('X'), key::End, key::Backspace, key::Left, key::Del, ForChar('y'), key::CtrlEnter});
  EXPECT_EQ(f.name, "XBy");
  Form h;  // Ctrl-H is a backspace too
  h.Run({key::CtrlH, key::CtrlEnter});
  EXPECT_EQ(h.name, "Bo");
  Form g;  // Right past the end stays at the end
  g.Run({key::Left, key::Right, key::Right, ForChar('!'), key::Esc});
  EXPECT_EQ(g.name, "Bob!");
}

TEST(EntryForm, FieldKeepsAtMostItsWidthAndRefusesControlCharacters) {
  Form f;
  f.term.Type("abcdefghijklmnopqrstuvwxyz");
  f.Run({key::Ctrl('a'), 0x0007, key::CtrlEnter});
  EXPECT_EQ(f.name, "abcdefghij");
}

// A typed character that code page 437 cannot hold beeps; the field stays.
TEST(EntryForm, AnUntypableCharacterBeepsAndChangesNothing) {
  Form f;
  f.term.Key(key::End).Untypable().Type("!");
  f.Run({key::CtrlEnter});
  EXPECT_EQ(f.name, "Bob!");
  EXPECT_EQ(f.term.Beeps(), 1);
}

TEST(EntryForm, CodePage437CharactersAreTakenByteForByte) {
  Form f;
  f.term.Type("Ren\x82 \x9B");  // é and ¢
  f.Run({key::CtrlEnter});
  EXPECT_EQ(f.name, "Ren\x82 \x9B");
}

TEST(EntryForm, OutOfRangeIntegerIsRefusedSilentlyAndTheCursorStays) {
  struct Case {
    const char* typed;
    int16_t stored;
  };
  for (const Case c : {Case{"2400", 1950}, Case{"-6667", 1950}, Case{"1.5", 1950}, Case{" ", 1950}}) {
    Form f;
    bool handlerCalled = false;
    f.form.SetErrorHandler([&] { handlerCalled = true; });
    f.term.Key(key::Enter).Type(c.typed);
    f.term.Keys({key::Enter, key::Tab});
    // The cursor is still in the year field: typing replaces nothing, it edits.
    f.term.Keys({key::Home, key::Del, key::Del, key::Del, key::Del, key::Del}).Type("1950");
    f.Run({key::Enter, key::CtrlEnter});
    EXPECT_EQ(f.year, c.stored) << c.typed;
    EXPECT_TRUE(handlerCalled) << c.typed;
    EXPECT_EQ(f.term.Beeps(), 0);
    const auto at = f.CursorAtReads();
    // Reads: 0 name, then in the year field while typing, Enter and Tab refused.
    const size_t afterTyping = 1 + std::string(c.typed).size();
    EXPECT_EQ(at.at(afterTyping).row, 7) << c.typed;
    EXPECT_EQ(at.at(afterTyping + 1).row, 7) << c.typed;
    EXPECT_EQ(at.at(afterTyping + 2).row, 7) << c.typed;
    EXPECT_LE(at.at(afterTyping + 2).col, 26) << c.typed;
  }
}

TEST(EntryForm, CursorWrapsBothWaysAndSkipsTheDisplayOnlyField) {
  Form f;  // Name, Year, (Number skipped), Kind, Note: rows/cols of each stop
  f.Run({key::Enter, key::Tab, key::Enter, key::Enter, key::ShiftTab, key::ShiftTab, key::Up, key::Down, key::Esc});
  const auto at = f.CursorAtReads();
  const std::vector<int> rows = {6, 7, 7, 8, 6, 8, 7, 7, 7};
  ASSERT_EQ(at.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(at[i].row, rows[i]) << "read " << i;
  EXPECT_EQ(at[2].col, 50);  // the kind field at window column 40
  EXPECT_EQ(at[6].col, 50);
  EXPECT_EQ(f.number, 7);
}

TEST(EntryForm, FinishingValidatesEveryFieldAndGoesToTheFirstThatFails) {
  Form f;
  f.year = 3000;  // arrives invalid, e.g. from a file
  f.kind = 5;
  f.term.Key(key::CtrlEnter);       // refused: to the year field
  f.term.Type("1999");              // first character replaces
  f.term.Key(key::CtrlEnter);       // refused again: to the kind field
  f.term.Type("2");
  EXPECT_EQ(f.Run({key::CtrlEnter}), tk::FormEnd::Finished);
  EXPECT_EQ(f.year, 1999);
  EXPECT_EQ(f.kind, 2);
  const auto at = f.CursorAtReads();
  EXPECT_EQ(at.at(1), Form::FieldAt(2, 12 + 4));  // on the year field, after "3000"
  EXPECT_EQ(at.at(6), Form::FieldAt(2, 40));     // on the kind field
}

TEST(EntryForm, CtrlKDAndCtrlKQFinishAndEscapeLeaves) {
  for (uint16_t second : {ForChar('d'), ForChar('Q'), key::Ctrl('d'), key::Ctrl('q')}) {
    Form f;
    EXPECT_EQ(f.Run({ForChar('Z'), key::CtrlK, second}), tk::FormEnd::Finished) << second;
    EXPECT_EQ(f.name, "Z");
  }
  Form g;  // Ctrl-K followed by another key finishes nothing
  g.term.Keys({key::CtrlK, ForChar('x')});
  EXPECT_EQ(g.Run({key::Esc}), tk::FormEnd::Escaped);
  EXPECT_EQ(g.name, "Bob");
}

TEST(EntryForm, EscapeKeepsAValidTextAndDropsAnInvalidOne) {
  Form f;
  f.Run({ForChar('Z'), key::Enter, ForChar('1'), ForChar('2'), key::Esc});
  EXPECT_EQ(f.name, "Z");
  EXPECT_EQ(f.year, 12);
  Form g;
  g.Run({key::Enter, ForChar('9'), ForChar('9'), ForChar('9'), ForChar('9'), key::Esc});
  EXPECT_EQ(g.year, 1900);
}

TEST(EntryForm, PickFieldOpensAtOnceOnTheMatchingEntryAndTakesIt) {
  Form f;
  f.AddPick();
  f.term.Keys({key::Enter, key::Enter, key::Enter, key::Enter});  // to the pick field
  f.term.Keys({key::Down, key::Enter});                            // entry 3 taken
  const tk::FormEnd end = f.Run({key::Esc});                       // back at the name field
  EXPECT_EQ(end, tk::FormEnd::Escaped);
  EXPECT_EQ(f.pick, "3");
  const auto& screens = f.term.WaitScreens();
  const tk::Screen& open = screens.at(4);
  EXPECT_EQ(zrtest::TextAt(open, 30, 2, 10), "1 choice  ");
  EXPECT_EQ(zrtest::AttrAt(open, 30, 2), 0x5E);
  EXPECT_EQ(zrtest::AttrAt(open, 30, 3), 0x3F);  // the cursor on the matching entry
  const tk::Screen& moved = screens.at(5);
  EXPECT_EQ(zrtest::AttrAt(moved, 30, 3), 0x5A);  // the field's value in the alternate colours
  EXPECT_EQ(zrtest::AttrAt(moved, 30, 4), 0x3F);
  EXPECT_EQ(screens.at(6).cursor.at, Form::FieldAt(1, 12 + 3));  // wrapped to the name
  EXPECT_EQ(zrtest::TextAt(screens.at(6), 22, 9, 2), "3 ");
}

TEST(EntryForm, PickFieldWithoutAMatchStartsOnTheFirstEntryNotMarked) {
  Form f;
  f.AddPick();
  f.pick = "0";
  f.term.Keys({key::ShiftTab, key::Down});  // backwards onto the pick field
  f.Run({key::Esc});
  const tk::Screen& moved = f.term.WaitScreens().at(2);
  EXPECT_EQ(zrtest::AttrAt(moved, 30, 2), 0x5E);
  EXPECT_EQ(zrtest::AttrAt(moved, 30, 3), 0x3F);
  EXPECT_EQ(f.pick, "0");  // Escape in the list leaves the form, nothing taken
  EXPECT_EQ(f.term.PendingInputs(), 0u);
}

TEST(EntryForm, EscapeInAPickListCanKeepTheValueAndMoveOn) {
  Form f;
  f.AddPick(true);
  f.term.Keys({key::ShiftTab, key::Down, key::Esc});  // kept; moves on backwards to the note
  f.Run({ForChar('x'), key::CtrlEnter});
  EXPECT_EQ(f.pick, "2");
  EXPECT_EQ(f.note, "abcx");
}

TEST(EntryForm, EnterInAListReachedBackwardsMovesOnBackwards) {
  Form f;
  f.AddPick();
  f.term.Keys({key::ShiftTab, key::Enter});  // the list takes "2" and the cursor goes on to the note
  f.Run({key::Esc});
  EXPECT_EQ(f.CursorAtReads().back().row, 8);
}

TEST(EntryForm, ClickMovesTheCursorToAFieldOnceTheCurrentIsValid) {
  Form f;
  f.ui.EnableMouseFor(tk::MouseContext::EntryScreens);
  const tk::Point note = Form::FieldAt(3, 12);
  f.term.Click(tk::MouseButton::Left, note.col + 1, note.row);  // between "a" and "bc"
  f.term.Type("Z");
  f.term.Click(tk::MouseButton::Left, Form::FieldAt(2, 12).col, Form::FieldAt(2, 12).row);
  f.term.Type("9");  // the click edits: 91900 is out of range
  f.term.Click(tk::MouseButton::Left, note.col, note.row);  // refused
  f.Run({key::Esc});
  EXPECT_EQ(f.note, "aZbc");
  EXPECT_EQ(f.year, 1900);
  EXPECT_EQ(f.CursorAtReads().back().row, 7);
}

TEST(EntryForm, ClickOnAPickFieldOpensItsListWhichTakesClicksToo) {
  Form f;
  f.AddPick();
  f.ui.EnableMouseFor(tk::MouseContext::EntryScreens);
  const tk::Point pick = Form::FieldAt(4, 12);
  f.term.Click(tk::MouseButton::Left, pick.col, pick.row);
  f.term.Click(tk::MouseButton::Left, 31, 4);  // entry 3: the cursor goes there
  f.term.Click(tk::MouseButton::Left, 31, 4);  // clicked again: taken
  f.Run({key::Esc});
  EXPECT_EQ(f.pick, "3");
  EXPECT_EQ(f.CursorAtReads().back().row, 6);  // on to the name, by wrapping
}

TEST(EntryForm, ClicksDoNothingWhileMouseInputIsOff) {
  Form f;
  f.term.Click(tk::MouseButton::Left, Form::FieldAt(3, 12).col, Form::FieldAt(3, 12).row);
  f.Run({ForChar('Q'), key::Esc});
  EXPECT_EQ(f.name, "Q");
  EXPECT_EQ(f.note, "abc");
}

TEST(EntryForm, FieldOutsideTheWindowFailsTheBuilding) {
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  tk::WindowSetup w;
  w.interior = {5, 5, 14, 6};  // ten columns, two rows
  tk::EntryForm form(ui, w);
  std::string text;
  EXPECT_EQ(form.AddTextField({1, 5, 6, "A"}, text, "XXXXXX"), tk::kFormOk);
  EXPECT_EQ(form.AddTextField({1, 6, 6, "B"}, text, "XXXXXX"), tk::kFormFieldOutside);
  EXPECT_EQ(form.AddTextField({3, 1, 1, "C"}, text, "X"), tk::kFormFieldOutside);
  EXPECT_EQ(form.Status(), tk::kFormFieldOutside);
}

TEST(EntryForm, ClosingRestoresTheScreenBeneath) {
  Form f;
  f.ui.cells().Write(1, 1, "underneath", 0x70);
  f.ui.cells().FillRect({1, 2, 80, 25}, tk::Cell{'.', 0x70});
  const tk::CellGrid before = f.ui.cells();
  f.Run({key::Esc});
  EXPECT_EQ(f.ui.cells(), before);
}

}  // namespace
