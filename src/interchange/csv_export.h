// The whole dataset as one CSV table for spreadsheets.
#pragma once
#include <string>

#include "dataset/dataset.h"

namespace zr {

// UTF-8 with a byte order mark (so that spreadsheets read the accents
// right), CR LF line ends, one header row, then one row per person, event
// and category entry, the first column naming the row's table.
std::string DatasetCsv(const Dataset& dataset);

}  // namespace zr
