// Building quiz questions from the dataset: pure logic over a Dataset and a
// RandomSource, with no screen. Every draw is made in a fixed order, so a
// fixed sequence of numbers gives a known question.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/random_source.h"
#include "dataset/dataset.h"

namespace zr {

inline constexpr int kQuestionsPerGame = 10;
inline constexpr int kChoicesPerQuestion = 5;
inline constexpr int kMaxAttempts = 1000;
// A question built after this many attempts does not count.
inline constexpr int kLastCountingAttempt = 998;
inline constexpr int kNonContemporaryDraws = 40;
inline constexpr int kDrawsPerChoice = 100;
inline constexpr size_t kTitleLimit = 60;
inline constexpr size_t kChoiceTextLimit = 65;

// The kind drawn for an attempt: random(4) + 1. Kinds 1 and 4 ask nothing.
enum class QuestionKind : int16_t { EventYear = 2, Contemporary = 3 };

struct Question {
  QuestionKind kind = QuestionKind::EventYear;
  std::string title;        // of the question list, at most 60 characters
  std::string answerTitle;  // of the answer list, at most 60 characters
  // Record numbers (events or people) in slot order; slot k is index k - 1.
  std::array<int16_t, kChoicesPerQuestion> choices{};
  int correctSlot = 0;  // 1 to 5
  std::array<std::string, kChoicesPerQuestion> choiceTexts;  // at most 65 characters each
  std::array<std::string, kChoicesPerQuestion> answerTexts;  // at most 65 characters each

  int16_t CorrectRecord() const { return choices[static_cast<size_t>(correctSlot - 1)]; }
};

// True when the years of person b overlap those of person a: b starts within
// a's years, or b ends within them, or b starts strictly before and ends
// strictly after them. All bounds inclusive.
bool IsContemporary(const PersonRec& a, const PersonRec& b);
bool IsContemporary(const Dataset& dataset, int a, int b);

// One attempt at an event-year question ("which of these single-year events
// occurred in YEAR"), drawing after the kind has been drawn. Fails when the
// drawn event spans more than a year or four other single-year events of
// other years are not found.
std::optional<Question> BuildEventYearQuestion(const Dataset& dataset, RandomSource& random, int number);

// One attempt at a contemporary question ("who was not a contemporary of
// NAME"): one non-contemporary and four contemporaries of the drawn person.
std::optional<Question> BuildContemporaryQuestion(const Dataset& dataset, RandomSource& random, int number);

// One attempt: draws the kind, then builds a question of that kind.
std::optional<Question> TryBuildQuestion(const Dataset& dataset, RandomSource& random, int number);

struct BuildOutcome {
  std::optional<Question> question;  // empty when no question counts
  int attempts = 0;                  // attempts made, at most 1000
};

// Repeats attempts until one succeeds or 1000 have been made; a question
// built after the 998th attempt does not count.
BuildOutcome BuildQuestion(const Dataset& dataset, RandomSource& random, int number);

}  // namespace zr
