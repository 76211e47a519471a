// The fields of each record and category entry as the data formats write
// them: numbers in decimal, texts in UTF-8, kinds and colours as words.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dataset/dataset.h"
#include "export/record_fields.h"

namespace zr {

// One field as written: a text, or a number.
struct OutputValue {
  bool present = false;
  bool number = false;
  int64_t integer = 0;
  std::string text;  // UTF-8
};

struct OutputRow {
  TableKind table = TableKind::People;
  std::array<OutputValue, kFieldCount> values;
  OutputValue& operator[](Field f) { return values[static_cast<size_t>(f)]; }
  const OutputValue& operator[](Field f) const { return values[static_cast<size_t>(f)]; }
};

// Calls `emit` with every row of the dataset: people, events, then the
// factions, vocations, groups and nations, each entry 1 to 20. A kind the
// program does not know is written as its number; a link or colour outside
// its tables gets no name.
void ForEachOutputRow(const Dataset& dataset, const std::function<void(const OutputRow&)>& emit);

}  // namespace zr
