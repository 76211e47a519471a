// The scheduler of reviews: FSRS-6 with its default weights, without fuzz
// and without learning steps within a day. A card's memory is its stability
// S (the days after which recall falls to 90%) and its difficulty D (1..10).
#pragma once
#include <array>
#include <cstdint>

namespace zr::study {

// How well an answer was remembered.
enum class Grade : int8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// A grade from its number 1..4; false for any other number.
bool GradeFromNumber(int number, Grade& grade);

// FSRS-6's published default weights w0..w20.
inline constexpr std::array<double, 21> kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double kDefaultRetention = 0.90;
inline constexpr double kMinRetention = 0.70;
inline constexpr double kMaxRetention = 0.97;
inline constexpr int32_t kMaximumInterval = 36500;  // days
inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500.0;
inline constexpr double kMinDifficulty = 1.0;
inline constexpr double kMaxDifficulty = 10.0;

// Whether a requested retention is one the scheduler takes (0.70 to 0.97).
bool RetentionInRange(double retention);

// What the scheduler knows of a card after its reviews. A card never
// reviewed has reps 0 and nothing else that counts.
struct CardState {
  int64_t lastReview = 0;  // UTC seconds of the latest review
  int64_t due = 0;         // UTC day the next review is due
  double stability = 0;
  double difficulty = 0;
  int32_t reps = 0;    // reviews so far
  int32_t lapses = 0;  // Again given to a card that had been learnt
  bool IsNew() const { return reps == 0; }
};

class Fsrs {
 public:
  // `retention` must be RetentionInRange.
  explicit Fsrs(double retention = kDefaultRetention, const std::array<double, 21>& weights = kDefaultWeights,
                int32_t maximumInterval = kMaximumInterval);

  // The card after a review graded `grade` at `now` (UTC seconds). The time
  // since the last review counts in whole UTC calendar days.
  CardState Review(const CardState& card, Grade grade, int64_t now) const;

  // The probability of recall of a reviewed card at `now`; 0 for a new card.
  double Retrievability(const CardState& card, int64_t now) const;
  // R(t, S) for t days since the last review.
  double Retrievability(double elapsedDays, double stability) const;

  // The days until the next review for a stability, before the grades'
  // intervals are put in order: at least 1, at most the maximum interval.
  // Putting them in order may take Good and Easy a day or two past it.
  int32_t Interval(double stability) const;

  double InitialStability(Grade grade) const;
  double InitialDifficulty(Grade grade) const;  // kept in 1..10
  double NextDifficulty(double difficulty, Grade grade) const;
  double RecallStability(double difficulty, double stability, double retrievability, Grade grade) const;
  double ForgetStability(double difficulty, double stability, double retrievability) const;

  double retention() const { return retention_; }

 private:
  std::array<double, 21> w_;
  double retention_;
  int32_t maximumInterval_;
  double decay_;   // -w20
  double factor_;  // 0.9^(1/decay) - 1
};

}  // namespace zr::study
