// Datasets for the timeline tests, built record by record as the reader
// would: every record selected and the year range widened with its years.
#pragma once
#include <string>

#include "dataset/dataset.h"
#include "support/records.h"
#include "toolkit/chart_screen.h"
#include "text/cp437.h"

namespace timelinetest {

struct Years {
  int16_t start;
  int16_t end;
  zr::DateKind startKind = zr::kNormal;
  zr::DateKind endKind = zr::kNormal;
};

inline zr::PersonRec& AddPerson(zr::Dataset& d, const std::string& name, Years y, int16_t faction = 1,
                                int16_t vocation = 1) {
  zr::PersonRec& p = zrtest::AppendPerson(d, name, y.start, y.end);
  p.startKind = y.startKind;
  p.endKind = y.endKind;
  p.faction = faction;
  p.vocation = vocation;
  p.selected = true;
  return p;
}

inline zr::EventRec& AddEvent(zr::Dataset& d, const std::string& name, Years y, int16_t group = 1,
                              int16_t nation1 = 1, int16_t nation2 = 1) {
  zr::EventRec& e = zrtest::AppendEvent(d, name, y.start, y.end);
  e.startKind = y.startKind;
  e.endKind = y.endKind;
  e.group = group;
  e.nation1 = nation1;
  e.nation2 = nation2;
  e.selected = true;
  return e;
}

// Code-page-437 bytes as UTF-8, so that "├──┤" reads as it looks.
inline std::string Utf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) out += zr::Cp437ToUtf8(static_cast<uint8_t>(c));
  return out;
}

// `len` cells of a chart line from `column`, as UTF-8.
inline std::string ChartText(const tk::ChartScreen& chart, int line, int column, int len) {
  std::string out;
  for (int c = column; c < column + len; ++c) out += zr::Cp437ToUtf8(chart.At(c, line).ch);
  return out;
}

}  // namespace timelinetest
