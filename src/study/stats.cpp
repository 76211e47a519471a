#include "study/stats.h"

namespace zr::study {

StudyStats ComputeStats(const std::vector<Card>&, const StudyFile& file, int64_t) {
  StudyStats stats;
  stats.studyFile = file.Path();
  return stats;
}

std::vector<int> DueByDay(const std::vector<Card>&, const std::unordered_map<std::string, CardState>&, int64_t,
                          int days) {
  return std::vector<int>(static_cast<size_t>(days), 0);
}

}  // namespace zr::study
