/*
 * Checks the question builders in two ways: scripted draws fix the exact order in which records
 * and slots are chosen, and seeded runs check rules that must hold whatever is drawn. A scripted
 * value counts from 0 while records and slots count from 1, so a 2 picks record 3 or slot 3.
 * Record numbers follow the order in which a test adds them, so moving an Add call changes what a
 * script means. Values left in a script afterwards show where the builder stopped drawing.
 */
#include "quiz/question_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "quiz/quiz_fixture.h"
#include "support/test_app.h"

namespace {

using zr::Dataset;
using zr::Question;
using quiztest::AddEvent;
using quiztest::AddPerson;

// The values are used from the front, one per draw, whether the draw is for a kind, a record or a
// slot. A builder that draws once more or once less therefore shifts the meaning of what follows.
zrtest::FixedRandom Sequence(std::initializer_list<int> values) {
  zrtest::FixedRandom random;
  random.sequence.assign(values.begin(), values.end());
  return random;
}

// Both ends of a life count, so one shared year is enough: 1850 to 1900 meets 1900 to 1950, while
// 1800 to 1899 misses it by a year.
TEST(IsContemporary, OverlapTableBothWays) {
  struct Case {
    const char* name;
    int16_t aStart, aEnd, bStart, bEnd;
    bool aToB, bToA;
  };
  const std::vector<Case> cases = {
      {"b inside a", 1900, 1950, 1910, 1920, true, true},
      {"b encloses a strictly", 1900, 1950, 1890, 1960, true, true},
      {"b ends exactly at a's start", 1900, 1950, 1850, 1900, true, true},
      {"b starts exactly at a's end", 1900, 1950, 1950, 1990, true, true},
      {"b starts before, ends at a's end", 1900, 1950, 1890, 1950, true, true},
      {"same years", 1900, 1950, 1900, 1950, true, true},
      {"b ends the year before a starts", 1900, 1950, 1800, 1899, false, false},
      {"b starts the year after a ends", 1900, 1950, 1951, 2000, false, false},
      {"single years apart", 1000, 1000, 1001, 1001, false, false},
      {"negative years overlapping", -500, -400, -450, -300, true, true},
  };
  for (const Case& c : cases) {
    zr::PersonRec a, b;
    a.startYear = c.aStart;
    a.endYear = c.aEnd;
    b.startYear = c.bStart;
    b.endYear = c.bEnd;
    EXPECT_EQ(zr::IsContemporary(a, b), c.aToB) << c.name;
    EXPECT_EQ(zr::IsContemporary(b, a), c.bToA) << c.name << " (reversed)";
  }
}

// A and B share just 1900. C ends in 1750, before either of them begins.
TEST(IsContemporary, ByPersonNumber) {
  Dataset d;
  AddPerson(d, "A", 1900, 1950);
  AddPerson(d, "B", 1850, 1900);
  AddPerson(d, "C", 1700, 1750);
  EXPECT_TRUE(zr::IsContemporary(d, 1, 2));
  EXPECT_FALSE(zr::IsContemporary(d, 1, 3));
  EXPECT_FALSE(zr::IsContemporary(d, 3, 2));
}

// Events: 1 and 2 share the year 1000, 3 spans a century, 4 to 7 are single
// years of which 6 and 7 share 1300.
Dataset EventFixture() {
  Dataset d;
  AddEvent(d, "Asked", 1000, 1000, "the one asked");
  AddEvent(d, "Same year", 1000, 1000, "also 1000");
  AddEvent(d, "Long", 1100, 1200, "spans years");
  AddEvent(d, "Eleven", 1100, 1100, "one one");
  AddEvent(d, "Twelve", 1200, 1200, "one two");
  AddEvent(d, "Thirteen A", 1300, 1300, "one three");
  AddEvent(d, "Thirteen B", 1300, 1300, "one three too");
  return d;
}

TEST(EventYearQuestion, DrawsInOrderAndRefusesTheAskedYear) {
  const Dataset d = EventFixture();
  // event 1; correct slot 3; slot 1 draws 1 (chosen), 2 (same year), 3 (not
  // single-year), 4; slot 2 draws 4 (chosen), 7; slot 4 draws 6 (shares 1300
  // with 7: allowed); slot 5 draws 5.
  auto random = Sequence({0, 2, 0, 1, 2, 3, 3, 6, 5, 4});
  // The script reads as event 1, slot 3, then events 1, 2, 3, 4 for slot 1, events 4, 7 for slot
  // 2, event 6 for slot 4 and event 5 for slot 5. The correct slot is passed over while the others
  // are filled.
  const auto q = zr::BuildEventYearQuestion(d, random, 7);
  ASSERT_TRUE(q);
  EXPECT_TRUE(random.sequence.empty());
  EXPECT_EQ(q->kind, zr::QuestionKind::EventYear);
  EXPECT_EQ(q->title, " 7: Which of the following occurred in 1000");
  EXPECT_EQ(q->answerTitle, q->title);
  EXPECT_EQ(q->correctSlot, 3);
  // The array counts from 0, so slot 3 is choices[2], which holds event 1.
  EXPECT_EQ(q->choices, (std::array<int16_t, 5>{4, 7, 1, 6, 5}));
  EXPECT_EQ(q->CorrectRecord(), 1);
  EXPECT_EQ(q->choiceTexts[0], "Eleven - one one");
  EXPECT_EQ(q->choiceTexts[2], "Asked - the one asked");
  // Answer texts put the year in front; the choice texts leave it out, as it would give the answer
  // away.
  EXPECT_EQ(q->answerTexts[1], "1300 Thirteen B - one three too");
  EXPECT_EQ(q->answerTexts[2], "1000 Asked - the one asked");
}

// The leftover values tell the two failures apart: event 3 is drawn and then refused for its span
// from 1100 to 1200, while an empty dataset is refused before the first draw.
TEST(EventYearQuestion, FailsOnAMultiYearEventOrWithoutEvents) {
  const Dataset d = EventFixture();
  auto longOne = Sequence({2});
  EXPECT_FALSE(zr::BuildEventYearQuestion(d, longOne, 1));
  EXPECT_TRUE(longOne.sequence.empty());  // nothing drawn after the event

  auto none = Sequence({0, 0});
  EXPECT_FALSE(zr::BuildEventYearQuestion(Dataset{}, none, 1));
  EXPECT_EQ(none.sequence.size(), 2u);  // no draw at all
}

TEST(EventYearQuestion, ASlotLeftEmptyAfterAHundredDrawsFails) {
  const Dataset d = EventFixture();
  zrtest::FixedRandom random = Sequence({0, 0});  // event 1 in slot 1, then only event 1 again
  // Event 1 already fills slot 1, so drawing it again can't fill slot 2. The limit on draws is
  // what ends the search.
  EXPECT_FALSE(zr::BuildEventYearQuestion(d, random, 1));
}

TEST(EventYearQuestion, ManyGamesNeverOfferASecondChoiceOfTheAskedYear) {
  const Dataset d = EventFixture();
  int built = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    zr::StdRandomSource random;
    random.Seed(seed);
    const auto q = zr::BuildEventYearQuestion(d, random, 1);
    // A game that asks about event 3 gives no question, as it spans several years.
    if (!q) continue;
    ++built;
    const int16_t year = d.Event(q->CorrectRecord()).startYear;
    // The set drops duplicates, so a size of 5 means five different events. If event 1 is asked,
    // event 2 shares its year and event 3 is too long, which leaves exactly 4, 5, 6 and 7 for the
    // other slots.
    std::set<int16_t> distinct(q->choices.begin(), q->choices.end());
    EXPECT_EQ(distinct.size(), 5u) << seed;
    for (int slot = 1; slot <= 5; ++slot) {
      const zr::EventRec& e = d.Event(q->choices[static_cast<size_t>(slot - 1)]);
      EXPECT_EQ(e.startYear, e.endYear) << seed;
      if (slot != q->correctSlot) {
        EXPECT_NE(e.startYear, year) << seed << " slot " << slot;
      }
    }
  }
  // Without this, the test would pass even if no question were ever built.
  EXPECT_GT(built, 100);
}

Dataset PeopleFixture() {
  Dataset d;
  quiztest::AddPeople(d);
  return d;
}

TEST(ContemporaryQuestion, DrawsInOrder) {
  const Dataset d = PeopleFixture();
  // person 1; search: 1 (the person, no slot drawn), 3 with slot 5
  // (contemporary, goes on), 2 with slot 2 (found); slot 1 draws 7 (not a
  // contemporary), 1 (the person), 3; slot 3 draws 3 (chosen), 4; slot 4
  // draws 5; slot 5 draws 6.
  auto random = Sequence({0, 0, 2, 4, 1, 1, 6, 0, 2, 2, 3, 4, 5});
  // In the search a slot is drawn along with the candidate, and is dropped if the candidate turns
  // out to be a contemporary. Slot 5 goes with person 3 that way, and slot 2 comes with person 2.
  const auto q = zr::BuildContemporaryQuestion(d, random, 4);
  ASSERT_TRUE(q);
  EXPECT_TRUE(random.sequence.empty());
  EXPECT_EQ(q->kind, zr::QuestionKind::Contemporary);
  EXPECT_EQ(q->title, " 4: Who was not a contemporary of Asked");
  EXPECT_EQ(q->answerTitle, "Asked  1900 - 1950");
  EXPECT_EQ(q->correctSlot, 2);
  EXPECT_EQ(q->choices, (std::array<int16_t, 5>{3, 2, 4, 5, 6}));
  EXPECT_EQ(q->choiceTexts[1], "Earlier - before");
  // The answer text has the years and name but not the description, and ends in a blank that the
  // comparison includes.
  EXPECT_EQ(q->answerTexts[1], "1800 - 1850  Earlier ");
  EXPECT_EQ(q->answerTexts[3], "1850 - 1900  Ends at start ");
}

TEST(ContemporaryQuestion, FailsWithoutANonContemporaryInFortyDrawsOrWithOnePerson) {
  const Dataset d = PeopleFixture();
  // person 1, then forty draws of person 3 (each with its slot draw)
  zrtest::FixedRandom random;
  random.sequence.push_back(0);
  // Each try uses two values, the person and the slot, so forty tries use eighty. A forty-first
  // would take the 1 added below and leave the script empty.
  for (int i = 0; i < 40; ++i) random.sequence.insert(random.sequence.end(), {2, 0});
  random.sequence.push_back(1);  // a non-contemporary that comes too late
  EXPECT_FALSE(zr::BuildContemporaryQuestion(d, random, 1));
  EXPECT_EQ(random.sequence.size(), 1u);

  Dataset one;
  AddPerson(one, "Alone", 1900, 1950);
  auto none = Sequence({0});
  EXPECT_FALSE(zr::BuildContemporaryQuestion(one, none, 1));
  EXPECT_EQ(none.sequence.size(), 1u);
}

TEST(ContemporaryQuestion, ManyGamesGiveOneNonContemporaryAndFourContemporaries) {
  const Dataset d = PeopleFixture();
  int built = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    zr::StdRandomSource random;
    random.Seed(seed);
    // the person asked about is the first draw: replay it to know who it is
    zr::StdRandomSource replay;
    replay.Seed(seed);
    // This must mirror the builder's first draw, with the same bound and the same + 1. The
    // question can't supply the number: its choices leave out the person asked about, and
    // CorrectRecord gives the person who fills the correct slot.
    const int p = replay.Next(d.personCount) + 1;
    const auto q = zr::BuildContemporaryQuestion(d, random, 1);
    if (!q) continue;
    ++built;
    std::set<int16_t> distinct(q->choices.begin(), q->choices.end());
    EXPECT_EQ(distinct.size(), 5u) << seed;
    EXPECT_EQ(distinct.count(static_cast<int16_t>(p)), 0u) << seed;
    for (int slot = 1; slot <= 5; ++slot) {
      const int c = q->choices[static_cast<size_t>(slot - 1)];
      // One comparison covers both rules: false is expected in the correct slot, true in the other
      // four.
      EXPECT_EQ(zr::IsContemporary(d, p, c), slot != q->correctSlot) << seed << " slot " << slot;
    }
  }
  EXPECT_GT(built, 20);
}

TEST(BuildQuestion, FiveSingleYearEventsNeedFiveYears) {
  Dataset oneYear, fiveYears;
  for (int i = 1; i <= 5; ++i) {
    AddEvent(oneYear, "E" + std::to_string(i), 1500, 1500);
    AddEvent(fiveYears, "E" + std::to_string(i), static_cast<int16_t>(1500 + i), static_cast<int16_t>(1500 + i));
  }
  zr::StdRandomSource random;
  random.Seed(42);
  // All five events fall in 1500, so no wrong choice exists for any of them and the attempts run
  // out.
  const zr::BuildOutcome none = zr::BuildQuestion(oneYear, random, 1);
  EXPECT_FALSE(none.question);
  EXPECT_EQ(none.attempts, 1000);

  for (int number = 1; number <= 10; ++number) {
    const zr::BuildOutcome some = zr::BuildQuestion(fiveYears, random, number);
    ASSERT_TRUE(some.question) << number;
    // Slots are filled in random order. Sorting shows that all five events were used, which is the
    // one possible set here.
    std::array<int16_t, 5> sorted = some.question->choices;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int16_t, 5>{1, 2, 3, 4, 5}));
  }
}

TEST(BuildQuestion, TooSmallADatasetFailsAfterAThousandAttempts) {
  Dataset d;
  AddPerson(d, "Alone", 1900, 1950);
  AddEvent(d, "Once", 1900, 1900);
  AddEvent(d, "Twice", 1901, 1901);
  zr::StdRandomSource random;
  random.Seed(7);
  // One person is too few for a contemporary question, and two events can't fill five slots.
  const zr::BuildOutcome outcome = zr::BuildQuestion(d, random, 3);
  EXPECT_FALSE(outcome.question);
  EXPECT_EQ(outcome.attempts, 1000);
}

// Attempts that draw kind 1 (a 0) fail at once; then a whole event question.
zrtest::FixedRandom FailingAttemptsThenAnEventQuestion(int failing) {
  zrtest::FixedRandom random;
  // One value per failed attempt is enough because the dataset of the test has no people: the kind
  // is drawn and the builder gives up before drawing a person. With people added, such attempts
  // would draw more and the script would slip.
  random.sequence.assign(static_cast<size_t>(failing), 0);
  random.sequence.insert(random.sequence.end(), {1, 0, 0, 1, 2, 3, 4});  // kind 2, event 1 in slot 1, then 2..5
  return random;
}

TEST(BuildQuestion, AQuestionCountsOnlyWithinTheFirst998Attempts) {
  Dataset d;
  for (int i = 1; i <= 5; ++i)
    AddEvent(d, "E" + std::to_string(i), static_cast<int16_t>(1500 + i), static_cast<int16_t>(1500 + i));

  auto at998 = FailingAttemptsThenAnEventQuestion(997);
  const zr::BuildOutcome counted = zr::BuildQuestion(d, at998, 1);
  EXPECT_EQ(counted.attempts, 998);
  ASSERT_TRUE(counted.question);
  EXPECT_EQ(counted.question->choices, (std::array<int16_t, 5>{1, 2, 3, 4, 5}));

  // The question is completed in attempt 998 + 1 = 999 and stops the attempts there, short of
  // 1000, yet it comes too late to be returned.
  auto at999 = FailingAttemptsThenAnEventQuestion(998);
  const zr::BuildOutcome late = zr::BuildQuestion(d, at999, 1);
  EXPECT_EQ(late.attempts, 999);
  EXPECT_FALSE(late.question);

  auto kind4 = Sequence({3, 1, 0, 0, 1, 2, 3, 4});  // kind 4 fails, then the question
  const zr::BuildOutcome second = zr::BuildQuestion(d, kind4, 1);
  EXPECT_EQ(second.attempts, 2);
  EXPECT_TRUE(second.question);
}

TEST(QuestionTexts, TitlesCutAt60AndTextsAt65) {
  Dataset d;
  const std::string longName(40, 'N');  // longer than any name the forms allow
  const std::string name20 = "Twenty characters!!!";
  const std::string desc50(50, 'd');
  AddPerson(d, longName, 1900, 1950, desc50);
  AddPerson(d, name20, 1800, 1810, desc50);
  for (int i = 3; i <= 6; ++i) AddPerson(d, name20, 1910, 1920, desc50);
  // person 1; person 2 in slot 1; then 3, 4, 5, 6
  auto random = Sequence({0, 1, 0, 2, 3, 4, 5});
  const auto q = zr::BuildContemporaryQuestion(d, random, 10);
  ASSERT_TRUE(q);
  // The text before the name has 35 characters, so with 40 more the title would have 75, and the
  // cut leaves 25 of the N's. The answer title has 40 + 13 = 53 and stays whole.
  const std::string fullTitle = " 10: Who was not a contemporary of " + longName;
  EXPECT_EQ(q->title, fullTitle.substr(0, 60));
  EXPECT_EQ(q->answerTitle, (longName + "  1900 - 1950").substr(0, 60));
  // Uncut, this would be 20 + 3 + 50 = 73 characters, so the last 8 are lost.
  EXPECT_EQ(q->choiceTexts[0], (name20 + " - " + desc50).substr(0, 65));
  EXPECT_EQ(q->choiceTexts[0].size(), 65u);

  Dataset events;
  for (int i = 1; i <= 5; ++i)
    AddEvent(events, name20, static_cast<int16_t>(-1000 - i), static_cast<int16_t>(-1000 - i), desc50);
  auto draws = Sequence({0, 0, 1, 2, 3, 4});
  const auto e = zr::BuildEventYearQuestion(events, draws, 2);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->title, " 2: Which of the following occurred in -1001");
  // the year goes before the already cut choice text, and the whole is cut again
  EXPECT_EQ(e->answerTexts[0], ("-1001 " + (name20 + " - " + desc50).substr(0, 65)).substr(0, 65));
  EXPECT_EQ(e->answerTexts[0].size(), 65u);
}

}  // namespace
