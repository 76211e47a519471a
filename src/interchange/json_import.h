// A dataset from the JSON form that DatasetJson writes.
#pragma once
#include <string_view>

#include "dataset/dataset.h"
#include "interchange/text_position.h"

namespace zr {

// Reads {"people": [...], "events": [...], "factions": [...], ...}; a table
// left out is empty. Every record and entry is an object of the fields
// DatasetJson writes; "name", "startYear" and "endYear" are needed, the
// rest have the entry forms' defaults. Returns false when anything is
// wrong, each fault in `diagnostics` with its line and column.
bool ReadJsonDataset(std::string_view bytes, Diagnostics& diagnostics, Dataset& dataset);

}  // namespace zr
