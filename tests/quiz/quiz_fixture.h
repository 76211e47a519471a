// Small datasets for the quiz tests, built record by record. Records start
// unselected (the quiz draws on every record) and widen the year range as
// reading a file would, so the timeline can show them after a game.
#pragma once
#include <string>

#include "dataset/dataset.h"
#include "support/records.h"

namespace quiztest {

inline void AddPerson(zr::Dataset& d, const std::string& name, int16_t start, int16_t end,
                      const std::string& desc = "") {
  zrtest::AppendPerson(d, name, start, end).description1 = desc;
}

inline void AddEvent(zr::Dataset& d, const std::string& name, int16_t start, int16_t end,
                     const std::string& desc = "") {
  zrtest::AppendEvent(d, name, start, end).description1 = desc;
}

// Person 1 is the one asked about; 2 and 7 lived before, 3 to 6 overlap 1.
inline void AddPeople(zr::Dataset& d) {
  AddPerson(d, "Asked", 1900, 1950, "the one asked");
  AddPerson(d, "Earlier", 1800, 1850, "before");
  AddPerson(d, "Inside", 1920, 1930, "within");
  AddPerson(d, "Around", 1890, 1960, "enclosing");
  AddPerson(d, "Ends at start", 1850, 1900, "touching");
  AddPerson(d, "Starts at end", 1950, 1990, "touching too");
  AddPerson(d, "Much earlier", 1700, 1750, "long before");
}

}  // namespace quiztest
