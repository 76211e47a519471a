/*
 * Walks a table's records from number 1 up to its clamped count and collects the numbers of those
 * flagged as selected, so a negative count gives an empty list.
 */
#include "reports/selected_records.h"

#include <algorithm>

namespace zr {
namespace {

int InUse(int16_t count) { return std::clamp<int>(count, 0, kMaxRecords); }

}  // namespace

std::vector<int> SelectedPeople(const Dataset& dataset) {
  std::vector<int> numbers;
  for (int i = 1; i <= InUse(dataset.personCount); ++i)
    if (dataset.Person(i).selected) numbers.push_back(i);
  return numbers;
}

std::vector<int> SelectedEvents(const Dataset& dataset) {
  std::vector<int> numbers;
  for (int i = 1; i <= InUse(dataset.eventCount); ++i)
    if (dataset.Event(i).selected) numbers.push_back(i);
  return numbers;
}

}  // namespace zr
