// A program context for the entry commands: the menu tree built, a dataset
// present, and records added as a file would bring them.
#pragma once
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "shell/command_table.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace entrytest {

struct EntryApp : zrtest::TestApp {
  EntryApp() {
    zr::BuildMenuTree(ctx->menu);
    dataset().loaded = true;
  }
  zr::Dataset& d() { return dataset(); }
  zr::PersonRec& AddPerson(const std::string& name, int16_t start, int16_t end = 1950, int16_t faction = 1) {
    zr::PersonRec& p = d().Person(++d().personCount);
    p = zr::PersonRec{};
    p.name = name;
    p.startYear = start;
    p.endYear = end;
    p.faction = faction;
    p.vocation = 1;
    p.selected = true;
    return p;
  }
  zr::EventRec& AddEvent(const std::string& name, int16_t start, int16_t end = 1950) {
    zr::EventRec& e = d().Event(++d().eventCount);
    e = zr::EventRec{};
    e.name = name;
    e.startYear = start;
    e.endYear = end;
    e.selected = true;
    return e;
  }
  std::vector<std::string> PeopleNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= d().personCount; ++n) names.push_back(d().Person(n).name);
    return names;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= d().eventCount; ++n) names.push_back(d().Event(n).name);
    return names;
  }
  // The texts of the timed messages shown for `ms` milliseconds, from the
  // message window on row 16.
  std::vector<std::string> Messages(int ms = 1000) const {
    std::vector<std::string> out;
    for (const auto& delay : term.Delays()) {
      if (delay.milliseconds != ms) continue;
      std::string row = zrtest::RowText(delay.shown, 16);
      const std::string side = "│";
      const size_t a = row.find(side), b = row.rfind(side);
      if (a == std::string::npos || a == b) continue;
      std::string inner = row.substr(a + side.size(), b - a - side.size());
      const size_t first = inner.find_first_not_of(' '), last = inner.find_last_not_of(' ');
      out.push_back(first == std::string::npos ? "" : inner.substr(first, last - first + 1));
    }
    return out;
  }
  // Whether any screen shown at an input read had `text` somewhere.
  bool AskedOrShown(const std::string& text) const {
    for (const auto& s : term.WaitScreens())
      if (zrtest::ScreenContains(s, text)) return true;
    return false;
  }
};

}  // namespace entrytest
