// Datasets for the picture tests, and a measure that needs no fonts.
#pragma once
#include <string>

#include "dataset/dataset.h"
#include "pictures/picture_layout.h"
#include "support/records.h"

namespace zrtest {

// Every character is 0.6 of the font size wide, as in a monospaced font.
class FixedMeasure : public zr::TextMeasure {
 public:
  double Width(std::string_view utf8, zr::FontSpec font) const override {
    size_t characters = 0;
    for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 0.6 * font.size * static_cast<double>(characters);
  }
};

// Four named tables whose entry k has colour k % 15 + 1.
inline void NameTables(zr::Dataset& d) {
  zr::CategoryTable* tables[] = {&d.factions, &d.vocations, &d.groups, &d.nations};
  const char* words[] = {"Faction", "Vocation", "Group", "Nation"};
  for (int t = 0; t < 4; ++t) {
    for (int k = 1; k <= zr::kCategoryEntries; ++k) {
      (*tables[t])[k].name = std::string(words[t]) + " " + std::to_string(k);
      (*tables[t])[k].color = static_cast<int16_t>(k % 15 + 1);
    }
  }
}

inline zr::PersonRec& Person(zr::Dataset& d, std::string name, int16_t start, int16_t end, int16_t faction = 1,
                             int16_t vocation = 1) {
  zr::PersonRec& p = zrtest::AppendPerson(d, std::move(name), start, end);
  p.faction = faction;
  p.vocation = vocation;
  p.selected = true;
  return p;
}

inline zr::EventRec& Event(zr::Dataset& d, std::string name, int16_t start, int16_t end, int16_t group = 1,
                           int16_t nation1 = 1, int16_t nation2 = 1) {
  zr::EventRec& e = zrtest::AppendEvent(d, std::move(name), start, end);
  e.group = group;
  e.nation1 = nation1;
  e.nation2 = nation2;
  e.selected = true;
  return e;
}

}  // namespace zrtest
