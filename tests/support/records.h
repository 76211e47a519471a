// Records added to a test's dataset one at a time, as reading a file adds
// them: a fresh record after the last one, its year range widened to take
// it in. The fixtures of each folder set whatever else their tests need.
#pragma once
#include <cstdint>
#include <string>

#include "dataset/dataset.h"

namespace zrtest {

inline zr::PersonRec& AppendPerson(zr::Dataset& d, std::string name, int16_t start, int16_t end) {
  zr::PersonRec& p = d.Person(++d.personCount);
  p = zr::PersonRec{};
  p.name = std::move(name);
  p.startYear = start;
  p.endYear = end;
  zr::WidenYearRange(d, start);
  zr::WidenYearRange(d, end);
  return p;
}

inline zr::EventRec& AppendEvent(zr::Dataset& d, std::string name, int16_t start, int16_t end) {
  zr::EventRec& e = d.Event(++d.eventCount);
  e = zr::EventRec{};
  e.name = std::move(name);
  e.startYear = start;
  e.endYear = end;
  zr::WidenYearRange(d, start);
  zr::WidenYearRange(d, end);
  return e;
}

}  // namespace zrtest
