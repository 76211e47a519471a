/*
 * The constructor sorts the cards into one queue and copies the states of the due ones; Answer
 * walks that queue by position_, has Fsrs compute each new state and returns it as a Review.
 * Nothing is written to disk here, so the caller must keep what Answer returns.
 */
#include "study/session.h"

#include <algorithm>

#include "study/clock.h"

namespace zr::study {

Session::Session(const std::vector<Card>& cards, const std::unordered_map<std::string, CardState>& states,
                 const Fsrs& fsrs, int64_t now, int newLimit)
    : cards_(cards), fsrs_(fsrs) {
  const int64_t today = DayOf(now);
  struct Due {
    double retrievability;
    int64_t due;
    size_t card;
  };
  std::vector<Due> due;
  std::vector<size_t> fresh;
  for (size_t i = 0; i < cards.size(); ++i) {
    const auto found = states.find(cards[i].key);
    if (found == states.end() || found->second.IsNew()) {
      fresh.push_back(i);
    } else if (found->second.due <= today) {
      due.push_back({fsrs.Retrievability(found->second, now), found->second.due, i});
      states_.emplace(cards[i].key, found->second);
    }
  }
  // Ties fall through to the due day and then the key, so equal probabilities still give a
  // repeatable order.
  std::sort(due.begin(), due.end(), [&](const Due& a, const Due& b) {
    if (a.retrievability != b.retrievability) return a.retrievability < b.retrievability;
    if (a.due != b.due) return a.due < b.due;
    return cards[a.card].key < cards[b.card].key;
  });
  std::sort(fresh.begin(), fresh.end(), [&](size_t a, size_t b) {
    if (cards[a].timelineYear != cards[b].timelineYear) return cards[a].timelineYear < cards[b].timelineYear;
    return a < b;  // the cards come in the records' order: within a year, as the timeline shows them
  });
  // A negative limit counts as 0; cast straight to size_t it would become huge and let every new
  // card in.
  if (fresh.size() > static_cast<size_t>(std::max(0, newLimit)))
    fresh.resize(static_cast<size_t>(std::max(0, newLimit)));
  queue_.reserve(due.size() + fresh.size() + 8);
  for (const Due& d : due) queue_.push_back({d.card, false, false});
  for (size_t i : fresh) queue_.push_back({i, true, false});
}

std::optional<Review> Session::Answer(Verdict verdict, Grade grade, int64_t now) {
  if (Finished()) return std::nullopt;
  // A copy, since the push_back below may move the queue's storage.
  const Item item = queue_[position_++];
  // Leaves before the tally, the schedule and the push_back, so a card failed again as a repeat is
  // not queued a third time.
  if (item.repeat) return std::nullopt;
  const Card& card = cards_[item.card];
  ++tally_.answered;
  switch (verdict) {
    case Verdict::Right: ++tally_.right; break;
    case Verdict::Close: ++tally_.close; break;
    case Verdict::Wrong: ++tally_.wrong; break;
  }
  if (!item.isNew) {
    ++tally_.reviewsAnswered;
    if (grade != Grade::Again) ++tally_.reviewsRemembered;
  }
  const auto found = states_.find(card.key);
  // states_ starts with the due cards only, so a new card begins from a default CardState.
  const CardState before = found == states_.end() ? CardState{} : found->second;
  Review review;
  review.time = now;
  review.key = card.key;
  review.grade = grade;
  review.after = fsrs_.Review(before, grade, now);
  states_[card.key] = review.after;
  if (grade == Grade::Again) queue_.push_back({item.card, item.isNew, true});
  return review;
}

int Session::DueLeft() const {
  int n = 0;
  // With due A and B and new C, answering A Again makes the queue A, B, C, A with position_ 1: one
  // due left, one new, the repeat in neither count.
  for (size_t i = position_; i < queue_.size(); ++i) n += !queue_[i].isNew && !queue_[i].repeat ? 1 : 0;
  return n;
}

int Session::NewLeft() const {
  int n = 0;
  for (size_t i = position_; i < queue_.size(); ++i) n += queue_[i].isNew && !queue_[i].repeat ? 1 : 0;
  return n;
}

}  // namespace zr::study
