// Code page 437 and UTF-8: every storable byte has one character and comes
// back as itself; what the code page lacks gets its closest form.
#include "text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace {

bool Storable(int b) { return b != 10 && b != 13 && b != 26; }

TEST(UnicodeText, EveryStorableByteComesBackAsItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (!Storable(b)) continue;
    const std::string byte(1, static_cast<char>(b));
    const zr::Cp437Text back = zr::Utf8ToCp437Text(zr::Cp437ToUtf8Text(byte));
    EXPECT_EQ(back.bytes, byte) << "code " << b;
    EXPECT_FALSE(back.replaced) << "code " << b;
    all += byte;
  }
  const std::string utf8 = zr::Cp437ToUtf8Text(all);
  EXPECT_EQ(zr::FirstInvalidUtf8(utf8), std::string_view::npos);
  EXPECT_EQ(zr::Utf8ToCp437Text(utf8).bytes, all);
}

// The screen shows the same glyphs: one character set, two tables that
// must not drift apart. Code 0 is blank on the screen and U+0000 here.
TEST(UnicodeText, GlyphsAreThoseTheScreenShows) {
  for (int b = 1; b < 256; ++b) {
    const auto code = static_cast<uint8_t>(b);
    EXPECT_EQ(zr::Cp437ToUtf8Text(std::string(1, static_cast<char>(code))), zr::Cp437ToUtf8(code)) << "code " << b;
  }
  EXPECT_EQ(zr::Cp437ToUtf8Text(std::string(1, '\0')), std::string(1, '\0'));
}

struct Replacement {
  const char* utf8;
  const char* cp437;
  bool replaced;
};

TEST(UnicodeText, WhatTheCodePageLacksGetsItsClosestForm) {
  const Replacement cases[] = {
      {"Rome", "Rome", false},
      {"Dvo\u0159\u00e1k", "Dvor\xA0k", true},  // ř has no place; á has
      {"Caf\u00e9", "Caf\x82", false},
      {"Cafe\u0301", "Caf\x82", false},  // the accent typed apart joins its letter
      {"\u01d6", "\x81", true},          // ǖ keeps the diaeresis the code page has
      {"\u0141\u00f3d\u017a",
       "L\xA2"
       "dz",
       true},                                                                           // Łódź
      {"\u03a3\u03c9\u03ba\u03c1\u03ac\u03c4\u03b7\u03c2", "\xE4???\xE0\xE7??", true},  // Σωκράτης
      {"a\u2014b", "a-b", true},
      {"\u201cquoted\u201d", "\"quoted\"", true},
      {"5\u20ac", "5?", true},
      {"wait\u2026", "wait...", true},
      {"\ufb01ne", "fine", true},
      {"\u65e5\u672c", "??", true},
      {"a\tb", "a b", true},
      {"one\r\ntwo\nthree\rfour", "one two three four", true},
      {"\u0301a", "a", true},  // an accent before any letter
      {"\u266a", "?", true},   // the glyph of code 13, a line end
      {"\u2192", "?", true},   // the glyph of code 26, the end of a file
      {"\x01", "?", true},
      {"\x1a", "?", true},
      {"\u263a\u00a7", "\x01\x15", false},  // glyphs of the low codes are those codes
      {"", "", false},
  };
  for (const Replacement& c : cases) {
    const zr::Cp437Text got = zr::Utf8ToCp437Text(c.utf8);
    EXPECT_EQ(got.bytes, c.cp437) << c.utf8;
    EXPECT_EQ(got.replaced, c.replaced) << c.utf8;
  }
}

TEST(UnicodeText, FindsWhereTextStopsBeingUtf8) {
  const struct {
    std::string text;
    size_t bad;
  } cases[] = {
      {"plain", std::string::npos},
      {"\xC3\xA9t\xC3\xA9", std::string::npos},
      {"ab\xC3", 2},            // cut short
      {"\xC0\x80", 0},          // an overlong form of code 0
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"ok\x80", 2},            // a continuation byte alone
      {"\xFF", 0},
      {std::string("a\0b", 3), std::string::npos},
  };
  for (const auto& c : cases) EXPECT_EQ(zr::FirstInvalidUtf8(c.text), c.bad) << c.text;
}

TEST(UnicodeText, PrintableTextEscapesControlCharacters) {
  EXPECT_EQ(zr::PrintableText("R\u00f4me"), "R\u00f4me");
  EXPECT_EQ(zr::PrintableText("\x1b]2;x\x07"), "\\e]2;x\\x07");
  EXPECT_EQ(zr::PrintableText("a\tb\nc\x7f"), "a\\tb\\nc\\x7f");
  EXPECT_EQ(zr::PrintableText("\xC2\x9B"
                              "1m"),
            "\\x9b1m");
}

TEST(ValidUtf8, KeepsGoodTextAndReplacesTheRest) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::string bad = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"rome.zr1", "rome.zr1"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"caf\xE9", "caf" + bad},     // Latin-1
      {"a\x01z", "a" + bad + "z"},  // a control character
      {"\xC0\xAF", bad + bad},      // an overlong form
      {"\xE2\x82", bad + bad},      // cut short
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
      {"\xED\xA0\x80", bad + bad + bad},  // a surrogate
      {"a\x7F", "a" + bad},               // DEL
      {"\xC2\x85", bad + bad},             // a C1 control character
  };
  for (const Case& c : cases) EXPECT_EQ(zr::ValidUtf8(c.in), c.out) << c.in;
}

TEST(UnicodeText, AppendUtf8WritesEachLengthOfCharacter) {
  struct Case {
    char32_t ch;
    const char* utf8;
  };
  for (const Case& c : {Case{U'A', "A"}, Case{U'\u00E9', "\xC3\xA9"}, Case{U'\u2550', "\xE2\x95\x90"},
                        Case{U'\U0001F642', "\xF0\x9F\x99\x82"}}) {
    std::string out = "x";
    zr::AppendUtf8(out, c.ch);
    EXPECT_EQ(out, std::string("x") + c.utf8) << static_cast<uint32_t>(c.ch);
    EXPECT_EQ(zr::FirstInvalidUtf8(out), std::string_view::npos);
  }
}

// Bytes below 128 stay as they are, the others become their characters,
// and only that form reads back.
TEST(UnicodeText, AsciiKeptFormReadsBackExactly) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8;
  zr::AppendCp437AsUtf8AsciiKept(utf8, all);
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
  EXPECT_EQ(zr::FirstInvalidUtf8(utf8), std::string_view::npos);
  EXPECT_EQ(zr::Cp437FromUtf8AsciiKept(utf8), all);
  EXPECT_EQ(zr::Cp437FromUtf8AsciiKept("Ab\x01"), "Ab\x01");

  struct Refused {
    const char* utf8;
    const char* why;
  };
  const Refused refused[] = {
      {"\xC3", "cut short"},
      {"a\xC3(", "a lead byte without its follower"},
      {"\x82", "a follower without its lead byte"},
      {"\xE0\x83\xA9", "an overlong form of \"\xC3\xA9\""},
      {"\xC1\x81", "an overlong form of \"A\""},
      {"\xED\xA0\x80", "a surrogate"},
      {"\xE2\x98\xBA", "the glyph of code 1, which this form writes as the byte"},
      {"\xC5\x99", "a letter the code page lacks"},
  };
  for (const Refused& r : refused) EXPECT_EQ(zr::Cp437FromUtf8AsciiKept(r.utf8), std::nullopt) << r.why;
}

}  // namespace
