// The people and events a report prints: those whose `selected` flag is set,
// in number order.
#pragma once
#include <vector>

#include "dataset/dataset.h"

namespace zr {

// Numbers (from 1) of the selected people; a count outside 0 to 600 is read
// as the nearest of the two, so no record past the table is touched.
std::vector<int> SelectedPeople(const Dataset& dataset);
std::vector<int> SelectedEvents(const Dataset& dataset);

}  // namespace zr
