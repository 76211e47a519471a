/*
 * Feeds byte strings to a KeyDecoder and compares what comes out, put into words by Describe, with
 * expected text. Feed gives the inputs that are complete and keeps an unfinished tail; Flush
 * stands for the passing of the Esc delay and settles that tail as a key or as nothing. The rows
 * of two tables, keys and mouse reports, are decoded in one piece and again cut in two at each
 * possible place. Single tests cover key strings, single-byte character sets and the terminal's
 * size.
 */
#include "toolkit/term/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using tk::MouseButton;
using tk::Point;
using tk::term::DecodedInput;
using tk::term::KeyDecoder;
using tk::term::KeyDecoderOptions;
namespace key = tk::key;
using Kind = DecodedInput::Kind;

// The key strings of xterm's description that matter here (the cursor keys
// in application mode, Home and End, the F keys, Backspace as DEL).
KeyDecoderOptions Xterm() {
  KeyDecoderOptions o;
  // ESC [23~ and ESC [24~ carry the word 0: the table expects nothing from them, not a key of word
  // 0. The arrows' normal forms, such as ESC [A, are not listed, so the rows that use them test
  // what the decoder knows without a description.
  o.keyStrings = {{"\x1bOA", key::Up},   {"\x1bOB", key::Down},   {"\x1bOD", key::Left},   {"\x1bOC", key::Right},
                  {"\x1bOH", key::Home}, {"\x1bOF", key::End},    {"\x1b[5~", key::PgUp},  {"\x1b[6~", key::PgDn},
                  {"\x1b[2~", key::Ins}, {"\x1b[3~", key::Del},   {"\x1bOP", key::F1},     {"\x1bOQ", key::F2},
                  {"\x1bOR", key::F3},   {"\x1bOS", key::F4},     {"\x1b[15~", key::F5},   {"\x1b[17~", key::F6},
                  {"\x1b[18~", key::F7}, {"\x1b[19~", key::F8},   {"\x1b[20~", key::F9},   {"\x1b[21~", key::F10},
                  {"\x1b[23~", 0},       {"\x1b[24~", 0},         {"\x7f", key::Backspace}, {"\x1bOM", key::Enter},
                  {"\x1b[Z", key::ShiftTab}};
  return o;
}

// vt220's: Backspace sends ^H, Home and End are "1 ~" and "4 ~".
KeyDecoderOptions Vt220() {
  KeyDecoderOptions o;
  o.keyStrings = {{"\b", key::Backspace}, {"\x1b[1~", key::Home}, {"\x1b[4~", key::End}, {"\x1b[A", key::Up}};
  return o;
}

std::vector<DecodedInput> Decode(const std::string& bytes, KeyDecoderOptions options = Xterm()) {
  // A new decoder for each call, so nothing held from one string can reach the next. Flush follows
  // because a string may end unfinished: for a lone ESC it brings out the Esc key, for ESC O it
  // drops both bytes.
  KeyDecoder decoder(std::move(options));
  std::vector<DecodedInput> out;
  decoder.Feed(bytes, out);
  decoder.Flush(out);
  return out;
}

// Inputs are joined in their order with a comma and a space, and an empty list reads "nothing";
// the literal expectations in the tables depend on this exact spelling.
std::string Describe(const std::vector<DecodedInput>& inputs) {
  std::string text;
  for (const DecodedInput& in : inputs) {
    char part[48];
    switch (in.kind) {
      // Four upper-case hex digits, so a reads 1E61. The low byte is the character in code page
      // 437: 61 for a, 82 for é, whose word is 0082.
      case Kind::Key: std::snprintf(part, sizeof part, "key %04X", in.key); break;
      case Kind::Untypable: std::snprintf(part, sizeof part, "untypable"); break;
      case Kind::Press: case Kind::Release: case Kind::Motion:
        std::snprintf(part, sizeof part, "%s %s %d,%d",
                      in.kind == Kind::Press ? "press" : in.kind == Kind::Release ? "release" : "motion",
                      in.button == MouseButton::Left ? "left" : in.button == MouseButton::Right ? "right" : "-",
                      in.at.col, in.at.row);
        break;
      case Kind::Wheel: {
        const tk::WheelTurn w = in.wheel;
        std::snprintf(part, sizeof part, "wheel %s %d,%d",
                      w == tk::WheelTurn::Up     ? "up"
                      : w == tk::WheelTurn::Down ? "down"
                      : w == tk::WheelTurn::Left ? "left"
                      : w == tk::WheelTurn::Right ? "right"
                                                  : "-",
                      in.at.col, in.at.row);
        break;
      }
    }
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text.empty() ? "nothing" : text;
}

// Expected text passes through the same Describe as the decoded inputs, so a new key format
// changes both sides alike; rows that spell out "key 00E4" have to be changed by hand.
std::string Keys(std::initializer_list<uint16_t> words) {
  std::vector<DecodedInput> inputs;
  for (uint16_t w : words) inputs.push_back(DecodedInput::Key(w));
  return Describe(inputs);
}

struct KeyCase {
  // Becomes part of a test's name, so it must be unique in its table and made of letters, digits
  // and underscores.
  const char* name;
  // A row may hold a zero byte, at which a plain literal would end, so CtrlSpaceIsNoKey builds its
  // string with a count. A hex escape swallows the hex digits after it: a byte followed by 0-9 or
  // a-f needs a split literal.
  std::string bytes;
  std::string expected;  // as Describe writes it
};

// Every sequence a terminal sends for the program's keys, as xterm (and
// tmux, screen and most emulators) send them.
const std::vector<KeyCase> kKeyCases = {
    {"UpApplication", "\x1bOA", Keys({key::Up})},
    {"DownApplication", "\x1bOB", Keys({key::Down})},
    {"LeftApplication", "\x1bOD", Keys({key::Left})},
    {"RightApplication", "\x1bOC", Keys({key::Right})},
    {"UpNormal", "\x1b[A", Keys({key::Up})},
    {"DownNormal", "\x1b[B", Keys({key::Down})},
    {"LeftNormal", "\x1b[D", Keys({key::Left})},
    {"RightNormal", "\x1b[C", Keys({key::Right})},
    {"HomeApplication", "\x1bOH", Keys({key::Home})},
    {"EndApplication", "\x1bOF", Keys({key::End})},
    {"HomeNormal", "\x1b[H", Keys({key::Home})},
    {"EndNormal", "\x1b[F", Keys({key::End})},
    {"HomeVt220", "\x1b[1~", Keys({key::Home})},
    {"EndVt220", "\x1b[4~", Keys({key::End})},
    {"HomeRxvt", "\x1b[7~", Keys({key::Home})},
    {"EndRxvt", "\x1b[8~", Keys({key::End})},
    {"PgUp", "\x1b[5~", Keys({key::PgUp})},
    {"PgDn", "\x1b[6~", Keys({key::PgDn})},
    {"Ins", "\x1b[2~", Keys({key::Ins})},
    {"Del", "\x1b[3~", Keys({key::Del})},
    {"F1", "\x1bOP", Keys({key::F1})},
    {"F2", "\x1bOQ", Keys({key::F2})},
    {"F3", "\x1bOR", Keys({key::F3})},
    {"F4", "\x1bOS", Keys({key::F4})},
    {"F1Vt", "\x1b[11~", Keys({key::F1})},
    {"F2Vt", "\x1b[12~", Keys({key::F2})},
    {"F3Vt", "\x1b[13~", Keys({key::F3})},
    {"F4Vt", "\x1b[14~", Keys({key::F4})},
    {"F1Csi", "\x1b[P", Keys({key::F1})},
    {"F5", "\x1b[15~", Keys({key::F5})},
    {"F6", "\x1b[17~", Keys({key::F6})},
    {"F7", "\x1b[18~", Keys({key::F7})},
    {"F8", "\x1b[19~", Keys({key::F8})},
    {"F9", "\x1b[20~", Keys({key::F9})},
    {"F10", "\x1b[21~", Keys({key::F10})},
    {"F11IsNoKeyHere", "\x1b[23~", "nothing"},
    {"F12IsNoKeyHere", "\x1b[24~", "nothing"},
    {"Tab", "\t", Keys({key::Tab})},
    {"ShiftTab", "\x1b[Z", Keys({key::ShiftTab})},
    {"BackspaceAsDel", "\x7f", Keys({key::Backspace})},
    {"CtrlHWhereBackspaceIsDel", "\b", Keys({key::CtrlH})},
    {"EnterCr", "\r", Keys({key::Enter})},
    {"EnterLf", "\n", Keys({key::Enter})},
    {"LoneEsc", "\x1b", Keys({key::Esc})},
    {"EscEsc", "\x1b\x1b", Keys({key::Esc, key::Esc})},
    {"EscThenArrow", "\x1b\x1b[A", Keys({key::Esc, key::Up})},
    {"KeypadPlus", "\x1bOk", Keys({key::KeypadPlus})},
    {"KeypadMinus", "\x1bOm", Keys({key::KeypadMinus})},
    {"KeypadEnter", "\x1bOM", Keys({key::Enter})},
    {"KeypadStar", "\x1bOj", Keys({key::ForChar('*')})},
    {"KeypadSlash", "\x1bOo", Keys({key::ForChar('/')})},
    {"KeypadDot", "\x1bOn", Keys({key::ForChar('.')})},
    {"KeypadDigits", "\x1bOp\x1bOy", Keys({key::ForChar('0'), key::ForChar('9')})},
    {"MainPlus", "+", Keys({key::Plus})},
    {"MainMinus", "-", Keys({key::Minus})},
    {"CtrlA", "\x01", Keys({key::Ctrl('a')})},
    {"CtrlB", "\x02", Keys({key::CtrlB})},
    {"CtrlC", "\x03", Keys({key::CtrlC})},
    {"CtrlD", "\x04", Keys({key::CtrlD})},
    {"CtrlK", "\x0b", Keys({key::CtrlK})},
    {"CtrlQ", "\x11", Keys({key::CtrlQ})},
    {"CtrlS", "\x13", Keys({key::CtrlS})},
    {"CtrlZ", "\x1a", Keys({key::CtrlZ})},
    {"CtrlBackslash", "\x1c", Keys({0x2B1C})},
    {"CtrlRightBracket", "\x1d", Keys({0x1B1D})},
    {"CtrlCaret", "\x1e", Keys({0x071E})},
    {"CtrlUnderscore", "\x1f", Keys({0x0C1F})},
    {"CtrlSpaceIsNoKey", std::string(1, '\0'), "nothing"},
    {"LetterA", "a", Keys({0x1E61})},
    {"CapitalA", "A", Keys({0x1E41})},
    {"Space", " ", Keys({key::Space})},
    {"Tilde", "~", Keys({0x297E})},
    {"Letters", "zR", Keys({key::ForChar('z'), key::ForChar('R')})},
    {"EAcute", "\xc3\xa9", Keys({0x0082})},
    {"UUmlaut", "\xc3\xbc", Keys({0x0081})},
    {"OneHalf", "\xc2\xbd", Keys({0x00AB})},
    {"BoxCharacter", "\xe2\x94\x80", Keys({0x00C4})},
    {"EuroIsUntypable", "\xe2\x82\xac", "untypable"},
    {"SigmaThenEmDash", "\xce\xa3\xe2\x80\x94", "key 00E4, untypable"},
    {"FourByteCharacterIsUntypable", "\xf0\x9f\x98\x80", "untypable"},
    {"CtrlEnterModifyOtherKeys", "\x1b[27;5;13~", Keys({key::CtrlEnter})},
    {"CtrlEnterCsiU", "\x1b[13;5u", Keys({key::CtrlEnter})},
    {"EnterCsiU", "\x1b[13u", Keys({key::Enter})},
    {"ShiftTabModifyOtherKeys", "\x1b[27;2;9~", Keys({key::ShiftTab})},
    {"CtrlLetterModifyOtherKeys", "\x1b[27;5;100~", Keys({key::CtrlD})},
    {"CtrlLetterCsiU", "\x1b[107;5u", Keys({key::CtrlK})},
    {"ShiftLetterCsiU", "\x1b[65;2u", Keys({key::ForChar('A')})},
    {"AltLetterCsiUIsNoKey", "\x1b[97;3u", "nothing"},
    {"CtrlDigitCsiUIsNoKey", "\x1b[49;5u", "nothing"},
    {"EscCsiU", "\x1b[27u", Keys({key::Esc})},
    {"BackspaceCsiU", "\x1b[127u", Keys({key::Backspace})},
    {"AccentCsiU", "\x1b[233u", Keys({0x0082})},
    {"EuroCsiUIsUntypable", "\x1b[8364u", "untypable"},
    {"ModifiedArrow", "\x1b[1;5A", Keys({key::Up})},
    {"ModifiedDel", "\x1b[3;2~", Keys({key::Del})},
    {"ModifiedEnd", "\x1b[1;2F", Keys({key::End})},
    {"UnknownCsi", "\x1b[99;9~", "nothing"},
    {"UnknownPrivateCsi", "\x1b[?2004;1$y", "nothing"},
    {"DeviceAttributesReply", "\x1b[?64;1;2c", "nothing"},
    {"BracketedPasteStart", "\x1b[200~", "nothing"},
    {"FocusIn", "\x1b[I", "nothing"},
    {"AltLetter", "\x1bx", "nothing"},
    {"AltLetterThenLetter", "\x1bxy", Keys({key::ForChar('y')})},
    {"UnknownSs3", "\x1bOz", "nothing"},
    {"CsiBrokenByControl", "\x1b[1\r", Keys({key::Enter})},
    {"CsiBrokenByEsc", "\x1b[1\x1b[B", Keys({key::Down})},
    {"OverlongCsiDropped", "\x1b[" + std::string(40, '1') + "~a", Keys({key::ForChar('a')})},
    {"IncompleteCsiDroppedAfterDelay", "\x1b[1;5", "nothing"},
    {"IncompleteSs3DroppedAfterDelay", "\x1bO", "nothing"},
    {"KeysInOneBurst", "\x1bOB\x1bOB\x1b[6~q", Keys({key::Down, key::Down, key::PgDn, key::ForChar('q')})},
    {"InvalidUtf8Pair", "\xc3\x28", "nothing"},
    {"LoneContinuationByte", "\x9b", "nothing"},
    {"BytesNoCharacterStarts", "\xff\xfe\xc0\xc1", "nothing"},
    {"OverlongSlash", "\xe0\x80\xaf", "nothing"},
    {"Surrogate", "\xed\xa0\x80", "nothing"},
    {"BeyondUnicode", "\xf4\x90\x80\x80", "nothing"},
    {"BrokenCharacterThenArrow", "\xc3\x1b[A", Keys({key::Up})},
    {"BrokenCharacterThenCharacter", "\xe2\x82\xc3\xa9", Keys({0x0082})},
    {"IncompleteUtf8DroppedAfterDelay", "\xe2\x82", "nothing"},
};

// The test library finds this through KeyCase's namespace and then shows a failing parameter by
// its name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTable, GivesTheKeysOfTheBytes) {
  const KeyCase& c = GetParam();
  // In the modified forms the modifier is one more than a sum of shift 1, alt 2 and ctrl 4. ESC
  // [27;5;13~ and ESC [13;5u both carry character 13 and 5 - 1 = 4, so both are Ctrl-Enter; ESC
  // [97;3u has 3 - 1 = 2, Alt, and gives nothing. When an ESC breaks into an unfinished character
  // or sequence, what came before is dropped and the ESC is kept: C3 followed by ESC [A still
  // gives Up.
  EXPECT_EQ(Describe(Decode(c.bytes)), c.expected) << c.name;
}

// The inputs of `bytes` that arrive in two reads, cut after `cut` bytes.
std::vector<DecodedInput> DecodeInTwoReads(const std::string& bytes, size_t cut) {
  KeyDecoder decoder(Xterm());
  std::vector<DecodedInput> out;
  // There is no Flush between the two feeds: it would turn ESC O A, cut after its first byte, into
  // Esc, O and A instead of Up.
  decoder.Feed(bytes.substr(0, cut), out);
  decoder.Feed(bytes.substr(cut), out);
  decoder.Flush(out);
  return out;
}

// Cut anywhere, the same bytes give the same keys: what is incomplete at the
// end of one read is held for the next.
TEST_P(KeyDecoderTable, SameKeysWhenTheBytesArriveInTwoReads) {
  const KeyCase& c = GetParam();
  // Both parts hold at least one byte: the three bytes of ESC O A are cut after 1 and after 2. A
  // row of one byte has no cut and passes here without a check.
  for (size_t cut = 1; cut < c.bytes.size(); ++cut)
    EXPECT_EQ(Describe(DecodeInTwoReads(c.bytes, cut)), c.expected) << c.name << " cut after " << cut;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST(KeyDecoder, HoldsAnIncompleteSequenceUntilTheDelayOrTheRest) {
  KeyDecoder decoder(Xterm());
  std::vector<DecodedInput> out;
  decoder.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Holding());
  decoder.Feed("O", out);
  EXPECT_TRUE(out.empty());
  decoder.Feed("B", out);
  EXPECT_EQ(Describe(out), Keys({key::Down}));
  EXPECT_FALSE(decoder.Holding());

  out.clear();
  // Just the tail is held: a comes out at once and the ESC behind it waits.
  decoder.Feed("a\x1b", out);
  EXPECT_EQ(Describe(out), Keys({key::ForChar('a')}));
  EXPECT_TRUE(decoder.Holding());
  decoder.Flush(out);
  EXPECT_EQ(Describe(out), Keys({key::ForChar('a'), key::Esc}));
  EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, TheDescriptionsKeyStringsComeFirst) {
  // vt220: ^H is Backspace; its Home string is also a CSI "1 ~".
  EXPECT_EQ(Describe(Decode("\b", Vt220())), Keys({key::Backspace}));
  // DEL is not among the vt220 strings; without an entry the decoder still takes it for Backspace.
  EXPECT_EQ(Describe(Decode("\x7f", Vt220())), Keys({key::Backspace}));
  EXPECT_EQ(Describe(Decode("\x1b[1~\x1b[4~", Vt220())), Keys({key::Home, key::End}));
  // A description's own string, not in any standard form, and the longest of
  // two strings that begin alike.
  KeyDecoderOptions odd;
  odd.keyStrings = {{"\x1b!", key::F5}, {"\x1b!!", key::F6}, {"\x05x", key::Del}};
  // At the first ESC !! both strings fit and the longer one wins, F6. In ESC ! a the third byte
  // rules out ESC !!, so ESC ! gives F5 and a is typed by itself.
  EXPECT_EQ(Describe(Decode("\x1b!!\x1b!a", odd)), Keys({key::F6, key::F5, key::ForChar('a')}));
  // The last 05 begins the string for Del but nothing follows it, so it falls back to its meaning
  // as a control character, Ctrl-E.
  EXPECT_EQ(Describe(Decode("\x05x\x05", odd)), Keys({key::Del, key::Ctrl('e')}));
}

// Key strings are found whatever their order in the description: long ones
// that share their first eight bytes, one that begins another, and of two
// equal strings the one listed first.
TEST(KeyDecoder, KeyStringsInAnyOrderAndOfAnyLength) {
  KeyDecoderOptions o;
  // ESC [12345; is eight bytes long, so the strings for F3, F4 and F5 differ from the ninth byte
  // on, and F2's string is exactly those eight.
  o.keyStrings = {{"\x1b[12345;9z", key::F4},  {"\x1b[12345;8z", key::F3}, {"\x1b[12345;", key::F2},
                  {"\x1b[12345;80z", key::F5}, {"\x1b[12", key::F1},       {"\x1b[9y", key::Del},
                  {"\x1b[9y", key::Ins},       {"\x1b[8y", key::Home}};
  // The fourth string is followed by an ESC, which fits none of the longer strings, so it gives
  // F2. The final ESC [12 has nothing after it and gives F1, although four longer strings begin
  // with it.
  EXPECT_EQ(Describe(Decode("\x1b[12345;9z\x1b[12345;8z\x1b[12345;80z\x1b[12345;\x1b[12", o)),
            Keys({key::F4, key::F3, key::F5, key::F2, key::F1}));
  EXPECT_EQ(Describe(Decode("\x1b[9y\x1b[8y", o)), Keys({key::Del, key::Home}));
}

TEST(KeyDecoder, LocaleSingleByteCharacters) {
  KeyDecoderOptions latin1;
  latin1.utf8 = false;
  // Entry b stands for the byte 0x80 + b. In Latin-1 a byte equals its Unicode value, so E9 maps
  // to U+00E9, é, which is 82 in code page 437.
  for (int b = 0; b < 128; ++b) latin1.highBytes[static_cast<size_t>(b)] = static_cast<char32_t>(0x80 + b);
  // é, then the currency sign, which code page 437 lacks, then NBSP.
  EXPECT_EQ(Describe(Decode("\xe9\xa4\xa0", latin1)), "key 0082, untypable, key 00FF");
  KeyDecoderOptions ascii;
  ascii.utf8 = false;  // a locale whose upper half is no character
  // A byte without a character is dropped silently, not given as untypable, and the z behind it is
  // still read.
  EXPECT_EQ(Describe(Decode("\xe9z", ascii)), Keys({key::ForChar('z')}));
}

struct MouseCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

// Each value travels as one byte, 32 above itself: X10(0, 20, 7) ends in the bytes 32, 52 and 39.
// The largest value that fits is 255 - 32 = 223.
std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// The first number is a set of bits: 0, 1 and 2 are the left, middle and right button, 4 is Shift,
// 16 Ctrl, 32 motion and 64 the wheel. So 35 = 32 + 3 is motion with no button, 69 = 64 + 4 + 1 is
// wheel down with Shift, taken as right, and 80 = 64 + 16 stays up. SGR ends a press in M and a
// release in m; X10 releases with code 3, which names no button, so both are reported up.
const std::vector<MouseCase> kMouseCases = {
    {"SgrLeftPress", "\x1b[<0;20;7M", "press left 20,7"},
    {"SgrLeftRelease", "\x1b[<0;20;7m", "release left 20,7"},
    {"SgrRightPress", "\x1b[<2;30;8M", "press right 30,8"},
    {"SgrRightRelease", "\x1b[<2;30;8m", "release right 30,8"},
    {"SgrMotion", "\x1b[<35;10;5M", "motion - 10,5"},
    {"SgrDragLeft", "\x1b[<32;6;3M", "motion - 6,3"},
    {"SgrMiddleIsOnlyThePointer", "\x1b[<1;4;4M", "motion - 4,4"},
    {"SgrWheelUp", "\x1b[<64;4;4M", "wheel up 4,4"},
    {"SgrWheelDown", "\x1b[<65;4;5M", "wheel down 4,5"},
    {"SgrShiftWheelUpIsLeft", "\x1b[<68;4;4M", "wheel left 4,4"},
    {"SgrShiftWheelDownIsRight", "\x1b[<69;4;4M", "wheel right 4,4"},
    {"SgrWheelTiltedLeft", "\x1b[<66;7;3M", "wheel left 7,3"},
    {"SgrWheelTiltedRight", "\x1b[<67;7;3M", "wheel right 7,3"},
    {"SgrWheelWithCtrlStaysVertical", "\x1b[<80;4;4M", "wheel up 4,4"},
    {"SgrWheelReleaseIsNothing", "\x1b[<64;4;4m", "nothing"},
    {"SgrWheelOutsideTheTerminal", "\x1b[<64;81;4M", "nothing"},
    {"SgrTwoNotchesInOneRead", "\x1b[<65;9;9M\x1b[<65;9;9M", "wheel down 9,9, wheel down 9,9"},
    {"SgrWithModifier", "\x1b[<4;9;9M", "press left 9,9"},
    {"SgrLastCell", "\x1b[<0;80;25M", "press left 80,25"},
    {"SgrOutsideTheTerminal", "\x1b[<0;81;5M\x1b[<0;5;26M\x1b[<0;0;5M", "nothing"},
    {"SgrMissingNumber", "\x1b[<0;5M", "nothing"},
    {"SgrPressAndReleaseInOneRead", "\x1b[<2;30;8M\x1b[<2;30;8m", "press right 30,8, release right 30,8"},
    {"X10LeftPress", X10(0, 20, 7), "press left 20,7"},
    {"X10RightPress", X10(2, 30, 8), "press right 30,8"},
    {"X10ReleaseIsBothUp", X10(3, 30, 8), "release left 30,8, release right 30,8"},
    {"X10Motion", X10(35, 10, 5), "motion - 10,5"},
    {"X10WheelUp", X10(64, 10, 5), "wheel up 10,5"},
    {"X10WheelDown", X10(65, 10, 5), "wheel down 10,5"},
    {"X10ShiftWheelDownIsRight", X10(69, 10, 5), "wheel right 10,5"},
    {"X10WheelTiltedRight", X10(67, 10, 5), "wheel right 10,5"},
    {"X10ColumnZeroDropped", std::string("\x1b[M\x20\x20\x25"), "nothing"},
    {"X10ThenKey", X10(0, 70, 20) + "a", "press left 70,20, key 1E61"},
    {"X10Incomplete", "\x1b[M !", "nothing"},
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderMouse : public testing::TestWithParam<MouseCase> {};

// No size is set, so the decoder's default applies: 80,25 is still a cell, while column 81, row 26
// and column 0 are dropped.
TEST_P(KeyDecoderMouse, GivesTheReport) {
  const MouseCase& c = GetParam();
  EXPECT_EQ(Describe(Decode(c.bytes)), c.expected) << c.name;
  // The hard cut for X10 is the one after ESC [M: M could end a sequence, yet three more bytes
  // belong to the report.
  for (size_t cut = 1; cut < c.bytes.size(); ++cut)
    EXPECT_EQ(Describe(DecodeInTwoReads(c.bytes, cut)), c.expected) << c.name << " cut after " << cut;
}

INSTANTIATE_TEST_SUITE_P(Reports, KeyDecoderMouse, testing::ValuesIn(kMouseCases),
                         [](const testing::TestParamInfo<MouseCase>& p) { return std::string(p.param.name); });

TEST(KeyDecoder, MouseReportsFollowTheTerminalsSize) {
  KeyDecoder decoder(Xterm());
  decoder.SetTerminalSize(120, 40);
  std::vector<DecodedInput> out;
  // The X10 column is sent as 110 + 32 = 142, a byte above 127, and has to be taken as a number
  // although the decoder reads UTF-8.
  decoder.Feed("\x1b[<0;120;40M\x1b[<0;121;40M" + X10(0, 110, 39), out);
  EXPECT_EQ(Describe(out), "press left 120,40, press left 110,39");
}

// On a terminal wider than X10 reports reach (column 223), SGR reports give
// any column.
TEST(KeyDecoder, SgrReportsReachEveryColumnOfAWideTerminal) {
  KeyDecoder decoder(Xterm());
  decoder.SetTerminalSize(320, 25);
  std::vector<DecodedInput> out;
  // Column 320 is the last one here, so the wheel at 320,25 counts and the press at 321 is
  // dropped.
  decoder.Feed("\x1b[<0;300;5M\x1b[<0;300;5m\x1b[<65;320;25M\x1b[<0;321;5M", out);
  EXPECT_EQ(Describe(out), "press left 300,5, release left 300,5, wheel down 320,25");
}

}  // namespace
