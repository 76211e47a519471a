/*
 * Table-driven checks of the way from a typed answer to a grade: text is read to a signed year,
 * the year is judged against the right one within a band set by its date kind, and the verdict
 * becomes a grade. Years BC are negative, so 480 BC is -480. The last test takes the same way
 * through a card, where text that is no year counts as Wrong.
 */
#include "study/answer.h"

#include <gtest/gtest.h>

namespace zr::study {
namespace {

TEST(StudyAnswer, ReadsYearsInEveryForm) {
  struct Case {
    const char* text;
    int16_t year;
  };
  // The era may stand on either side, in either case, with dots or blanks among its letters. 32768
  // BC is accepted because -32768 still fits int16_t, though 32768 without an era does not.
  const Case cases[] = {
      {"-480", -480},     {"480", 480},       {"+12", 12},          {"  -480 ", -480}, {"- 480", -480},
      {"480 BC", -480},   {"480 bce", -480},  {"480BC", -480},      {"bc 480", -480},  {" 480   B C ", -480},
      {"AD 9", 9},        {"ad9", 9},         {"9 AD", 9},          {"9 ce", 9},       {"0", 0},
      {"32767", 32767},   {"-32768", -32768}, {"32768 BC", -32768}, {"1066", 1066},    {"0001 AD", 1},
      {"480 B.C.", -480}, {"a.d. 9", 9},      {"480 B.C.E.", -480},
  };
  for (const Case& c : cases) {
    const YearReading r = ReadYear(c.text);
    EXPECT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(r.year, c.year) << c.text;
  }
}

TEST(StudyAnswer, RefusesWhatIsNotAYear) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The message quotes the text as typed. A minus sign together with an era is refused, and so is
  // year 0 with an era, while a plain 0 is a year.
  const Case cases[] = {
      {"", "no year typed"},
      {"   ", "no year typed"},
      {"4 80", "not a year: 4 80"},
      {"480 BCX", "not a year: 480 BCX"},
      {"AD 9 AD", "not a year: AD 9 AD"},
      {"-480 BC", "not a year: -480 BC"},
      {"0 BC", "no year 0 with an era: 0 BC"},
      {"AD 0", "no year 0 with an era: AD 0"},
      {"32768", "year out of range: 32768"},
      {"32769 BC", "year out of range: 32769 BC"},
      {"99999999", "year out of range: 99999999"},
      {"BC", "not a year: BC"},
      {"12a", "not a year: 12a"},
      {"1,066", "not a year: 1,066"},
      {"4.80", "not a year: 4.80"},
      {"480 .BC", "not a year: 480 .BC"},
      {"--4", "not a year: --4"},
  };
  for (const Case& c : cases) {
    const YearReading r = ReadYear(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(StudyAnswer, CloseBandGrowsWithTheYearsKind) {
  struct Case {
    int16_t typed;
    int16_t right;
    DateKind kind;
    Verdict verdict;
  };
  // The band includes its edges: around an approximate -480, -490 is Close and -491 Wrong. Kind 7
  // is none of the named kinds and gets the normal band of 2. 32767 and -32768 lie 65535 apart;
  // held in an int16_t that distance would wrap to -1 and pass as Close.
  const Case cases[] = {
      {-480, -480, kNormal, Verdict::Right},
      {-478, -480, kNormal, Verdict::Close},
      {-482, -480, kNormal, Verdict::Close},
      {-477, -480, kNormal, Verdict::Wrong},
      {-490, -480, kApproximate, Verdict::Close},
      {-470, -480, kApproximate, Verdict::Close},
      {-491, -480, kApproximate, Verdict::Wrong},
      {-480, -480, kApproximate, Verdict::Right},
      {-485, -480, kReign, Verdict::Close},
      {-486, -480, kReign, Verdict::Wrong},
      {-482, -480, 7, Verdict::Close},
      {-483, -480, 7, Verdict::Wrong},
      {32767, -32768, kApproximate, Verdict::Wrong},
      {480, -480, kNormal, Verdict::Wrong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeYear(c.typed, c.right, c.kind), c.verdict) << c.typed << " for " << c.right << " kind " << c.kind;
  }
  EXPECT_EQ(CloseTolerance(kNormal), 2);
  EXPECT_EQ(CloseTolerance(kApproximate), 10);
  EXPECT_EQ(CloseTolerance(kReign), 5);
}

TEST(StudyAnswer, CardsJudgeTypedTextAndChoices) {
  Card year;
  year.kind = CardKind::EventYear;
  year.answerYear = -490;
  year.answerKind = kNormal;
  EXPECT_EQ(JudgeYearText(year, "490 BC"), Verdict::Right);
  EXPECT_EQ(JudgeYearText(year, "-491"), Verdict::Close);
  // Without an era 490 is a positive year, 980 years away from -490.
  EXPECT_EQ(JudgeYearText(year, "490"), Verdict::Wrong);
  EXPECT_EQ(JudgeYearText(year, "soon"), Verdict::Wrong);
  Card choice;
  choice.kind = CardKind::Contemporary;
  choice.rightChoice = 3;
  EXPECT_EQ(JudgeChoice(choice, 3), Verdict::Right);
  EXPECT_EQ(JudgeChoice(choice, 1), Verdict::Wrong);
  EXPECT_EQ(GradeOf(Verdict::Right), Grade::Good);
  EXPECT_EQ(GradeOf(Verdict::Close), Grade::Hard);
  EXPECT_EQ(GradeOf(Verdict::Wrong), Grade::Again);
}

}  // namespace
}  // namespace zr::study
