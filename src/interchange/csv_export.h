// The whole dataset as one CSV table for spreadsheets.
#pragma once
#include <cstddef>
#include <string>

#include "dataset/dataset.h"

namespace zr {

// UTF-8 with a byte order mark (so that spreadsheets read the accents
// right), CR LF line ends, one header row, then one row per person, event
// and category entry, the first column naming the row's table. An entry
// nobody has set (no name, colour 7) is left out: an import gives every
// entry it is not told of just that.
std::string DatasetCsv(const Dataset& dataset);

// The texts a spreadsheet would run as formulas: those beginning with =, +,
// - or @. They are written as they are; the export says how many there are
// (each record's and entry's own texts, not the category names repeated in
// the links) and names the record (or entry) of the first.
struct FormulaTexts {
  size_t count = 0;
  std::string firstName;  // UTF-8
};
FormulaTexts FormulaLikeTexts(const Dataset& dataset);

}  // namespace zr
