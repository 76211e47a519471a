#include "study/study_file.h"

#include <unistd.h>

namespace zr::study {

uint32_t Fnv1a32(std::string_view) { return 0; }
std::string DefaultStudyFilePath(std::string_view, std::string_view, std::string_view) { return {}; }
std::string ReviewLine(const Review&) { return {}; }
bool ParseReviewLine(std::string_view, Review&) { return false; }
std::string HeaderLine(std::string_view) { return {}; }

StudyFileOpening StudyFile::Open(const std::string&, const std::string&, bool, bool) { return {}; }
StudyFile::~StudyFile() {
  if (fd_ >= 0) ::close(fd_);
}
CardState StudyFile::StateOf(const std::string& key) const {
  const auto found = states_.find(key);
  return found == states_.end() ? CardState{} : found->second;
}
std::string StudyFile::Append(const Review&) { return "not yet"; }

}  // namespace zr::study
