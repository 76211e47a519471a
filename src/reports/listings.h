// The printed listings of the Reports menu: the whole file, the selected
// people or events, people by faction or vocation, events by group or nation,
// and the ages of the selected people at the current event.
#pragma once
#include <cstdint>

#include "dataset/dataset.h"
#include "reports/line_output.h"

namespace zr {

// A form-feed line, "File: " with the file name, and a line of one blank.
void PrintPageHeader(LineOutput& out, const Dataset& dataset);
// "k name": the entry's number and its name filled to 20.
void PrintCategoryLine(LineOutput& out, const CategoryTable& table, int k);
// The person's line, then each description line that is more than two blanks.
void PrintPersonLines(LineOutput& out, const Dataset& dataset, int i);
// The event's line, then each description line that is more than one blank.
void PrintEventLines(LineOutput& out, const Dataset& dataset, int i);

// Whether `currentEvent` names an event, as the ages listing needs.
bool HasCurrentEvent(const Dataset& dataset);

// The body of one listing (codes 34, 45, 4, 44, 46, 37, 43 and 36), printed
// after its page header. The ages listing prints nothing without a current
// event; other codes print nothing.
void PrintListing(LineOutput& out, const Dataset& dataset, int16_t code);

}  // namespace zr
