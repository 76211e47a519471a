// One study session: the cards to ask and in which order, and what each
// answer does to the schedule.
//
// First the cards due today or earlier, the lowest probability of recall
// first; then up to `newLimit` new cards in timeline order, earliest first.
// A card answered Again is asked once more at the end of the session; only
// its first answer counts for the schedule.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "study/answer.h"
#include "study/cards.h"
#include "study/fsrs.h"
#include "study/study_file.h"

namespace zr::study {

inline constexpr int kDefaultNewCards = 20;

struct SessionTally {
  int answered = 0;  // first answers
  int right = 0;
  int close = 0;
  int wrong = 0;
  int reviewsAnswered = 0;    // first answers of cards that were not new
  int reviewsRemembered = 0;  // ... of which not Again
};

class Session {
 public:
  // `cards` and `fsrs` must outlive the session.
  Session(const std::vector<Card>& cards, const std::unordered_map<std::string, CardState>& states, const Fsrs& fsrs,
          int64_t now, int newLimit = kDefaultNewCards);

  bool Finished() const { return position_ >= queue_.size(); }
  // The card to ask now (Finished: none).
  const Card& Current() const { return cards_[queue_[position_].card]; }
  // Whether the current card is asked again after an Again.
  bool CurrentIsRepeat() const { return queue_[position_].repeat; }
  // Whether the current card had never been reviewed.
  bool CurrentIsNew() const { return queue_[position_].isNew; }

  // Answers the current card and moves on. For a first answer the result
  // is the review to keep (the caller appends it to the study file); a
  // repeat changes nothing and gives none. `verdict` is what the answer
  // was, `grade` the grade finally given (the verdict's, or another chosen).
  std::optional<Review> Answer(Verdict verdict, Grade grade, int64_t now);

  int DueLeft() const;  // cards due today not asked yet
  int NewLeft() const;  // new cards not asked yet
  int Done() const { return static_cast<int>(position_); }
  const SessionTally& Tally() const { return tally_; }

 private:
  struct Item {
    size_t card;
    bool isNew;
    bool repeat;
  };
  const std::vector<Card>& cards_;
  const Fsrs& fsrs_;
  std::unordered_map<std::string, CardState> states_;  // the due cards of this session, as they stand
  std::vector<Item> queue_;
  size_t position_ = 0;
  SessionTally tally_;
};

}  // namespace zr::study
