// A dataset from a CSV table: the full form DatasetCsv writes, or the plain
// form a person types into a spreadsheet.
#pragma once
#include <string_view>

#include "dataset/dataset.h"
#include "interchange/text_position.h"

namespace zr {

// A header row with a "table" column is the full form: every row one
// record or entry of the table it names, the columns those DatasetCsv
// writes; "table", "name", "start" and "end" are needed.
//
// Any other header is the plain form: columns "name", "start" and "end",
// and if wanted "type" (person or event; person when empty), "kind" (of both
// years), "description", and "category" (or "faction" for people and
// "group" for events), whose texts make the entries of the factions and
// groups in order of first appearance. An empty end is the start year.
// Other columns are not read (a warning says so).
//
// Returns false when anything is wrong, each fault in `diagnostics` with its
// line and column.
bool ReadCsvDataset(std::string_view bytes, Diagnostics& diagnostics, Dataset& dataset);

}  // namespace zr
