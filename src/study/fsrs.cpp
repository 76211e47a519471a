/*
 * Works out a card's memory and next due day from a grade. Review is the centre: it finds the
 * stability each of the four grades would give, from the weights for a new card and from
 * ForgetStability and RecallStability for others, turns them into intervals and keeps the one for
 * the grade given. Its methods change neither the scheduler nor the card passed in, so the caller
 * has to keep the returned state.
 */
#include "study/fsrs.h"

#include <algorithm>
#include <cmath>

#include "study/clock.h"

namespace zr::study {
namespace {

int G(Grade grade) { return static_cast<int>(grade); }

double ClampDifficulty(double d) { return std::clamp(d, kMinDifficulty, kMaxDifficulty); }
// The lower bound keeps stability above 0, as Retrievability divides by it and RecallStability
// raises it to a negative power.
double ClampStability(double s) { return std::clamp(s, kMinStability, kMaxStability); }

}  // namespace

bool GradeFromNumber(int number, Grade& grade) {
  if (number < 1 || number > 4) return false;
  grade = static_cast<Grade>(number);
  return true;
}

bool RetentionInRange(double retention) { return retention >= kMinRetention && retention <= kMaxRetention; }

// factor_ is chosen so that recall after S days is 0.9 for any w20 above 0: (1 + factor_)^decay_ =
// 0.9.
Fsrs::Fsrs(double retention, const std::array<double, 21>& weights, int32_t maximumInterval)
    : w_(weights),
      retention_(retention),
      maximumInterval_(maximumInterval),
      decay_(-weights[20]),
      factor_(std::pow(0.9, 1.0 / -weights[20]) - 1.0) {}

double Fsrs::Retrievability(double elapsedDays, double stability) const {
  return std::pow(1.0 + factor_ * elapsedDays / stability, decay_);
}

double Fsrs::Retrievability(const CardState& card, int64_t now) const {
  if (card.IsNew()) return 0.0;
  // A clock set back counts as no time passed.
  const double elapsed = static_cast<double>(std::max<int64_t>(0, DayOf(now) - DayOf(card.lastReview)));
  return Retrievability(elapsed, card.stability);
}

int32_t Fsrs::Interval(double stability) const {
  // Solves Retrievability for the day on which recall falls to retention_. At 0.9 that is the
  // stability itself; at 0.8, with the default weights, about 3.3 times it.
  const double days = stability / factor_ * (std::pow(retention_, 1.0 / decay_) - 1.0);
  const double rounded = std::round(days);
  // Written with ! so that a NaN gives 1 too. The upper bound is tested before the cast, which
  // could overflow otherwise.
  if (!(rounded >= 1.0)) return 1;
  if (rounded >= static_cast<double>(maximumInterval_)) return maximumInterval_;
  return static_cast<int32_t>(rounded);
}

double Fsrs::InitialStability(Grade grade) const { return ClampStability(w_[static_cast<size_t>(G(grade) - 1)]); }

double Fsrs::InitialDifficulty(Grade grade) const {
  return ClampDifficulty(w_[4] - std::exp(w_[5] * (G(grade) - 1)) + 1.0);
}

double Fsrs::NextDifficulty(double difficulty, Grade grade) const {
  const double delta = -w_[6] * (G(grade) - 3);
  // Good leaves delta at 0. Steps shrink as difficulty nears 10: by the default weights, Again at
  // 5 adds 6.04 * 5 / 9 = 3.35, and the slight pull towards easiest, which is not clamped, makes
  // it about 8.34.
  const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
  const double easiest = w_[4] - std::exp(w_[5] * 3) + 1.0;
  return ClampDifficulty(w_[7] * easiest + (1.0 - w_[7]) * damped);
}

double Fsrs::RecallStability(double difficulty, double stability, double retrievability, Grade grade) const {
  const double hardPenalty = grade == Grade::Hard ? w_[15] : 1.0;
  const double easyBonus = grade == Grade::Easy ? w_[16] : 1.0;
  // On the day of the last review retrievability is 1, so the exponential term is 0 and stability
  // stays as it was; the later the review, the larger the gain.
  const double growth = std::exp(w_[8]) * (11.0 - difficulty) * std::pow(stability, -w_[9]) *
                        (std::exp(w_[10] * (1.0 - retrievability)) - 1.0) * hardPenalty * easyBonus;
  return ClampStability(stability * (1.0 + growth));
}

double Fsrs::ForgetStability(double difficulty, double stability, double retrievability) const {
  const double forgot = w_[11] * std::pow(difficulty, -w_[12]) * (std::pow(stability + 1.0, w_[13]) - 1.0) *
                        std::exp(w_[14] * (1.0 - retrievability));
  // A lapse never makes the memory stronger than it was. (With learning
  // steps within a day the bound would be lower by exp(w17 * w18); they
  // are not used.)
  return ClampStability(std::min(forgot, stability));
}

CardState Fsrs::Review(const CardState& card, Grade grade, int64_t now) const {
  CardState next = card;
  next.lastReview = now;
  next.reps = card.reps + 1;
  std::array<double, 4> stability{};
  if (card.IsNew()) {
    for (int g = 1; g <= 4; ++g) stability[static_cast<size_t>(g - 1)] = InitialStability(static_cast<Grade>(g));
    next.difficulty = InitialDifficulty(grade);
  } else {
    const double elapsed = static_cast<double>(std::max<int64_t>(0, DayOf(now) - DayOf(card.lastReview)));
    const double r = Retrievability(elapsed, card.stability);
    stability[0] = ForgetStability(card.difficulty, card.stability, r);
    for (int g = 2; g <= 4; ++g) {
      stability[static_cast<size_t>(g - 1)] =
          RecallStability(card.difficulty, card.stability, r, static_cast<Grade>(g));
    }
    next.difficulty = NextDifficulty(card.difficulty, grade);
    if (grade == Grade::Again) ++next.lapses;
  }
  // The grades' intervals in order: Hard, Good and Easy each at least a day
  // past the grade below it. (Again's is never longer than Hard's: its
  // stability is below the card's, Hard's not.)
  std::array<int32_t, 4> interval{};
  for (size_t g = 0; g < 4; ++g) interval[g] = Interval(stability[g]);
  // Runs upwards because each grade builds on the raised interval below it. By default a new
  // card's intervals 1, 1, 2, 8 become 1, 2, 3, 8.
  for (size_t g = 1; g < 4; ++g) interval[g] = std::max(interval[g], interval[g - 1] + 1);
  // Stability is stored as computed; putting the intervals in order moves the due day alone.
  next.stability = stability[static_cast<size_t>(G(grade) - 1)];
  next.due = DayOf(now) + interval[static_cast<size_t>(G(grade) - 1)];
  return next;
}

}  // namespace zr::study
