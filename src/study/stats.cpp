/*
 * Computes the figures by walking the cards and the reviews, comparing whole days from DayOf
 * rather than seconds. Cards are matched to their history by key, and one with no state, or a
 * state that is still new, is left out of the due counts.
 */
#include "study/stats.h"

#include <algorithm>

#include "study/clock.h"

namespace zr::study {

StudyStats ComputeStats(const std::vector<Card>& cards, const StudyFile& file, int64_t now) {
  StudyStats stats;
  stats.studyFile = file.Path();
  const int64_t today = DayOf(now);
  stats.cards = static_cast<int>(cards.size());
  for (const Card& card : cards) {
    const auto found = file.States().find(card.key);
    if (found == file.States().end() || found->second.IsNew()) {
      ++stats.newCards;
      continue;
    }
    if (found->second.due <= today) ++stats.dueToday;
    if (found->second.due <= today + 7) ++stats.dueIn7Days;
  }
  int counted = 0;
  int remembered = 0;
  for (const Review& review : file.Reviews()) {
    const int64_t day = DayOf(review.time);
    // With today as day 100, days 71 to 100 count: 70 is too old, and a review dated after today
    // is left out.
    if (day <= today - 30 || day > today) continue;
    ++stats.reviews30Days;
    if (review.after.reps > 1) {
      ++counted;
      if (review.grade != Grade::Again) ++remembered;
    }
  }
  if (counted > 0) stats.retention = static_cast<double>(remembered) / counted;
  return stats;
}

std::vector<int> DueByDay(const std::vector<Card>& cards, const std::unordered_map<std::string, CardState>& states,
                          int64_t now, int days) {
  std::vector<int> counts(static_cast<size_t>(std::max(0, days)), 0);
  const int64_t today = DayOf(now);
  for (const Card& card : cards) {
    const auto found = states.find(card.key);
    if (found == states.end() || found->second.IsNew()) continue;
    const int64_t ahead = found->second.due - today;
    // Due tomorrow (ahead 1) goes to counts[0]; cards due today or overdue have ahead 0 or less
    // and are not counted.
    if (ahead >= 1 && ahead <= days) ++counts[static_cast<size_t>(ahead - 1)];
  }
  return counts;
}

}  // namespace zr::study
