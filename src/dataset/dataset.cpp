/*
 * Widens a dataset's year range and cuts texts to a number of bytes.
 */
#include "dataset/dataset.h"

namespace zr {

void WidenYearRange(Dataset& dataset, int16_t year) {
  // Not an else-if: from the starting range of 9999 to -9999, one year must set both ends.
  if (year < dataset.minYear) dataset.minYear = year;
  if (year > dataset.maxYear) dataset.maxYear = year;
}

std::string Bounded(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace zr
