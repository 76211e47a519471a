// The figures of a study history against a dataset's cards.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "study/cards.h"
#include "study/fsrs.h"
#include "study/study_file.h"

namespace zr::study {

struct StudyStats {
  std::string studyFile;
  int cards = 0;          // the dataset's cards
  int newCards = 0;       // never reviewed
  int dueToday = 0;       // due today or earlier
  int dueIn7Days = 0;     // due on or before the 7th day from today, today's included
  int reviews30Days = 0;  // reviews of the last 30 days (today and the 29 before)
  // The share of those reviews not graded Again, among the reviews of
  // cards that had been reviewed before (a card's first review does not
  // count); none when there were no such reviews.
  std::optional<double> retention;
};

StudyStats ComputeStats(const std::vector<Card>& cards, const StudyFile& file, int64_t now);

// The dataset's cards due on each of the days today+1 .. today+days.
std::vector<int> DueByDay(const std::vector<Card>& cards, const std::unordered_map<std::string, CardState>& states,
                          int64_t now, int days = 7);

}  // namespace zr::study
