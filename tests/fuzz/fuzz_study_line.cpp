// Any bytes as a line of a study file and as a typed year: no crash, and a
// line or a year that reads gives, written out again, the same line or year.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "study/answer.h"
#include "study/study_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zr::study::Review review;
  if (zr::study::ParseReviewLine(bytes, review)) {
    const std::string line = zr::study::ReviewLine(review);
    zr::study::Review again;
    if (!zr::study::ParseReviewLine(line, again)) std::abort();
    if (again.time != review.time || again.key != review.key || again.grade != review.grade ||
        again.after.due != review.after.due || again.after.stability != review.after.stability ||
        again.after.difficulty != review.after.difficulty || again.after.reps != review.after.reps ||
        again.after.lapses != review.after.lapses || zr::study::ReviewLine(again) != line) {
      std::abort();
    }
  }
  const zr::study::YearReading year = zr::study::ReadYear(bytes);
  if (year.ok) {
    const zr::study::YearReading back = zr::study::ReadYear(std::to_string(year.year));
    if (!back.ok || back.year != year.year) std::abort();
  } else if (year.error.empty()) {
    std::abort();
  }
  return 0;
}
