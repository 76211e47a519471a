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

// The body of a listing, printed after its page header.
using ListingBody = void (*)(LineOutput& out, const Dataset& dataset);

// The whole file: the four category tables, the selected people and events.
void PrintAllListing(LineOutput& out, const Dataset& dataset);
// The selected people or events, then a line of one blank.
void PrintPeopleListing(LineOutput& out, const Dataset& dataset);
void PrintEventsListing(LineOutput& out, const Dataset& dataset);
// The selected people under each marked faction or vocation, the selected
// events under each marked group or nation (an event under each of its two
// nations once); a form feed at the end.
void PrintFactionsListing(LineOutput& out, const Dataset& dataset);
void PrintVocationsListing(LineOutput& out, const Dataset& dataset);
void PrintGroupsListing(LineOutput& out, const Dataset& dataset);
void PrintNationsListing(LineOutput& out, const Dataset& dataset);
// The ages of the selected people at the current event; nothing without one.
void PrintAgesListing(LineOutput& out, const Dataset& dataset);

}  // namespace zr
