/*
 * Turns dataset records into five-choice questions by drawing at random and rejecting what does
 * not fit. BuildQuestion repeats TryBuildQuestion, which draws a kind and calls the builder for
 * it. A builder draws the record asked about, puts the right answer in a slot, lets
 * FillRemainingSlots find the wrong ones and then writes the texts; when its draws run out it
 * returns nullopt, and nothing carries over to the next attempt. Choices hold record numbers from
 * 1, and 0 marks an empty slot.
 */
#include "quiz/question_builder.h"

#include <algorithm>

namespace zr {
namespace {

// Clamped so that a count out of range cannot let a draw name a record beyond kMaxRecords.
int PersonTotal(const Dataset& d) { return std::clamp<int>(d.personCount, 0, kMaxRecords); }
int EventTotal(const Dataset& d) { return std::clamp<int>(d.eventCount, 0, kMaxRecords); }

bool Between(int16_t year, int16_t from, int16_t to) { return year >= from && year <= to; }
bool SingleYear(const EventRec& e) { return e.startYear == e.endYear; }

bool AlreadyChosen(const Question& q, int record) {
  return std::find(q.choices.begin(), q.choices.end(), record) != q.choices.end();
}

// The slot must be 1 to 5; 0 would become a huge index in the cast.
int16_t& Slot(Question& q, int slot) { return q.choices[static_cast<size_t>(slot - 1)]; }

// The title every attempt starts from: a blank and the question number.
std::string NumberTitle(int number) { return " " + std::to_string(number); }

// Fills every empty slot, in slot order, with the first of up to 100 draws
// that `fits`; false when a slot stays empty.
template <typename Fits>
bool FillRemainingSlots(Question& q, RandomSource& random, int total, Fits fits) {
  for (int slot = 1; slot <= kChoicesPerQuestion; ++slot) {
    if (Slot(q, slot) != 0) continue;
    for (int draw = 1; draw <= kDrawsPerChoice && Slot(q, slot) == 0; ++draw) {
      const int c = random.Next(total) + 1;
      // A record that is refused or already chosen uses up a draw, so a dataset of 3 records
      // spends all 100 draws on the first slot it cannot fill, and the attempt fails.
      if (fits(c) && !AlreadyChosen(q, c)) Slot(q, slot) = static_cast<int16_t>(c);
    }
    if (Slot(q, slot) == 0) return false;
  }
  return true;
}

std::string ChoiceText(const std::string& name, const std::string& description1) {
  return Bounded(name + " - " + description1, kChoiceTextLimit);
}

void CutTitles(Question& q) {
  q.title = Bounded(q.title, kTitleLimit);
  q.answerTitle = Bounded(q.answerTitle, kTitleLimit);
}

}  // namespace

// With a at 1800 to 1850, a b of 1850 to 1900 passes the first test, 1790 to 1860 the second and
// 1790 to 1800 the third; 1851 to 1900 passes none.
bool IsContemporary(const PersonRec& a, const PersonRec& b) {
  return Between(b.startYear, a.startYear, a.endYear) ||
         (b.startYear < a.startYear && b.endYear > a.endYear) || Between(b.endYear, a.startYear, a.endYear);
}

bool IsContemporary(const Dataset& dataset, int a, int b) {
  return IsContemporary(dataset.Person(a), dataset.Person(b));
}

std::optional<Question> BuildEventYearQuestion(const Dataset& dataset, RandomSource& random, int number) {
  const int total = EventTotal(dataset);
  if (total == 0) return std::nullopt;
  const int e = random.Next(total) + 1;
  const EventRec& asked = dataset.Event(e);
  // An event of several years has no one year to ask for, so the attempt ends here.
  if (!SingleYear(asked)) return std::nullopt;

  Question q;
  q.kind = QuestionKind::EventYear;
  q.title = NumberTitle(number) + ": Which of the following occurred in " + std::to_string(asked.startYear);
  q.answerTitle = q.title;
  q.correctSlot = random.Next(kChoicesPerQuestion) + 1;
  Slot(q, q.correctSlot) = static_cast<int16_t>(e);
  const bool filled = FillRemainingSlots(q, random, total, [&](int c) {
    const EventRec& other = dataset.Event(c);
    // Another event of the same year would be a second right answer; the year test also keeps out
    // the asked event itself.
    return SingleYear(other) && other.startYear != asked.startYear;
  });
  if (!filled) return std::nullopt;

  for (size_t i = 0; i < q.choices.size(); ++i) {
    const EventRec& choice = dataset.Event(q.choices[i]);
    q.choiceTexts[i] = ChoiceText(choice.name, choice.description1);
    // The year goes before a text already cut to 65, so "1815 " costs a full one 5 more
    // characters.
    q.answerTexts[i] = Bounded(std::to_string(choice.startYear) + " " + q.choiceTexts[i], kChoiceTextLimit);
  }
  CutTitles(q);
  return q;
}

std::optional<Question> BuildContemporaryQuestion(const Dataset& dataset, RandomSource& random, int number) {
  const int total = PersonTotal(dataset);
  if (total < 2) return std::nullopt;
  const int p = random.Next(total) + 1;
  const PersonRec& asked = dataset.Person(p);

  Question q;
  q.kind = QuestionKind::Contemporary;
  q.title = NumberTitle(number) + ": Who was not a contemporary of " + asked.name;
  q.answerTitle =
      asked.name + "  " + std::to_string(asked.startYear) + " - " + std::to_string(asked.endYear);

  for (int draw = 1; draw <= kNonContemporaryDraws; ++draw) {
    const int c = random.Next(total) + 1;
    if (c == p) continue;
    // Drawn before the test, so a rejected contemporary uses up two random numbers; moving this
    // would change the question a fixed sequence gives.
    const int slot = random.Next(kChoicesPerQuestion) + 1;
    if (!IsContemporary(dataset, p, c)) {
      Slot(q, slot) = static_cast<int16_t>(c);
      q.correctSlot = slot;
      break;
    }
  }
  if (q.correctSlot == 0) return std::nullopt;
  // The asked person overlaps their own years and would pass as a contemporary, hence the test
  // against p.
  const bool filled =
      FillRemainingSlots(q, random, total, [&](int c) { return c != p && IsContemporary(dataset, p, c); });
  if (!filled) return std::nullopt;

  for (size_t i = 0; i < q.choices.size(); ++i) {
    const PersonRec& choice = dataset.Person(q.choices[i]);
    q.choiceTexts[i] = ChoiceText(choice.name, choice.description1);
    q.answerTexts[i] = Bounded(std::to_string(choice.startYear) + " - " + std::to_string(choice.endYear) + "  " +
                                   choice.name + " ",
                               kChoiceTextLimit);
  }
  CutTitles(q);
  return q;
}

std::optional<Question> TryBuildQuestion(const Dataset& dataset, RandomSource& random, int number) {
  const int kind = random.Next(4) + 1;
  switch (kind) {
    case static_cast<int>(QuestionKind::EventYear): return BuildEventYearQuestion(dataset, random, number);
    case static_cast<int>(QuestionKind::Contemporary): return BuildContemporaryQuestion(dataset, random, number);
    default: return std::nullopt;  // kinds 1 and 4 ask nothing
  }
}

BuildOutcome BuildQuestion(const Dataset& dataset, RandomSource& random, int number) {
  BuildOutcome outcome;
  std::optional<Question> built;
  while (!built && outcome.attempts < kMaxAttempts) {
    built = TryBuildQuestion(dataset, random, number);
    ++outcome.attempts;
  }
  // Attempts 999 and 1000 still run, but what they build is dropped: success at 999 returns
  // attempts = 999 and no question.
  if (outcome.attempts <= kLastCountingAttempt) outcome.question = std::move(built);
  return outcome;
}

}  // namespace zr
