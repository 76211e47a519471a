/*
 * Pins down the text helpers that lay out report lines and the sink that collects written text.
 * Widths are minimums throughout: padding is added up to the width, text that is too long stays
 * whole, and zero or negative widths add nothing. The sink joins its writes until they are taken,
 * which leaves it empty for the next round.
 */
#include "reports/output_conventions.h"

#include <gtest/gtest.h>

#include "reports/string_sink.h"

namespace zr {
namespace {

TEST(OutputConventions, NumbersInDecimalAndRightAligned) {
  EXPECT_EQ(InDecimal(0), "0");
  EXPECT_EQ(InDecimal(-1500), "-1500");
  EXPECT_EQ(InDecimal(-32768), "-32768");
  struct Case {
    int value, width;
    const char* expected;
  };
  for (const Case& c : {Case{900, 4, " 900"}, Case{-1500, 4, "-1500"}, Case{1066, 4, "1066"}, Case{7, 3, "  7"},
                        Case{51, 3, " 51"}, Case{1234, 3, "1234"}, Case{5, 0, "5"}, Case{-5, -2, "-5"}}) {
    EXPECT_EQ(RightAligned(c.value, c.width), c.expected) << c.value << " in " << c.width;
  }
}

TEST(OutputConventions, FilledNeverCuts) {
  EXPECT_EQ(FilledTo("Ann", 6), "Ann   ");
  EXPECT_EQ(FilledTo("", 3), "   ");
  EXPECT_EQ(FilledTo("Bartholomew Crompton", 20), "Bartholomew Crompton");
  EXPECT_EQ(FilledTo("longer than four", 4), "longer than four");
  EXPECT_EQ(FilledTo("-990", 4), "-990");
  EXPECT_EQ(FilledTo("x", -3), "x");
}

// Blanks raises any count below one to a single blank, whereas RunOf gives an empty string for
// zero or less, so the two are not interchangeable.
TEST(OutputConventions, BlanksAreAtLeastOneAndRunsCanBeNone) {
  for (int n : {-300, -1, 0, 1}) EXPECT_EQ(Blanks(n), " ") << n;
  EXPECT_EQ(Blanks(4), "    ");
  EXPECT_EQ(RunOf('-', 3), "---");
  EXPECT_EQ(RunOf('-', 0), "");
  EXPECT_EQ(RunOf('-', -7), "");
}

// An odd spare character goes to the right: "abc" in 6 has three to share, one before and two
// after.
TEST(OutputConventions, CentredInAFieldOfTheCharacter) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  for (const Case& c : {Case{"ab", 6, "--ab--"}, Case{"abc", 6, "-abc--"}, Case{"ab", 7, "--ab---"},
                        Case{"", 3, "---"}, Case{"abc", 3, "abc"}, Case{"abcd", 3, "abcd"}, Case{"a", 0, "a"},
                        Case{"name", -2, "name"}, Case{"", 0, ""}}) {
    EXPECT_EQ(Centred(c.text, c.width, '-'), c.expected) << c.text << " in " << c.width;
  }
  EXPECT_EQ(Centred("x", 4, '*'), "*x**");
}

// Codes compare as unsigned, so \x82 ranks above a blank while a tab ranks below it. When one text
// begins with the other, the longer is greater, which is why three blanks exceed two.
TEST(OutputConventions, ComparesGreaterByCharacterCodes) {
  struct Case {
    std::string a, b;
    bool greater;
  };
  for (const Case& c : {Case{"  ", "  ", false}, Case{"   ", "  ", true}, Case{" ", "  ", false},
                        Case{"", " ", false}, Case{" x", "  ", true}, Case{"!", "  ", true},
                        Case{"\t text", " ", false}, Case{"\x82t\xE9", " ", true}, Case{"a", "a", false},
                        Case{"ab", "a", true}, Case{"a", "ab", false}}) {
    EXPECT_EQ(ComparesGreater(c.a, c.b), c.greater) << "'" << c.a << "' > '" << c.b << "'";
  }
}

TEST(StringSink, TakeReturnsEverythingSinceTheLastTakeAndEmpties) {
  StringSink sink;
  EXPECT_EQ(sink.Take(), "");
  sink.Write("ab");
  sink.Write("");
  sink.Write("cd");
  EXPECT_EQ(sink.Take(), "abcd");
  EXPECT_EQ(sink.Size(), 0u);
  EXPECT_EQ(sink.Take(), "");
  sink.Write("e");
  EXPECT_EQ(sink.Take(), "e");
}

// The two writes make 200 + 203 = 403 characters; the last five show that the end survived.
TEST(StringSink, KeepsTextLongerThanAPrinterLine) {
  StringSink sink;
  const std::string part(200, 'x');
  sink.Write(part);
  sink.Write(part + "end");
  const std::string taken = sink.Take();
  EXPECT_EQ(taken.size(), 403u);
  EXPECT_EQ(taken.substr(398), "xxend");
}

}  // namespace
}  // namespace zr
