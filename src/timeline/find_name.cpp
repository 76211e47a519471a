#include "timeline/find_name.h"

#include <algorithm>
#include <vector>

#include "text/search_text.h"

namespace zr {
namespace {

int CountOf(const Dataset& d, Section section) {
  return std::clamp<int>(section == kPeopleSection ? d.personCount : d.eventCount, 0, kMaxRecords);
}

bool Drawn(const TimelineCharts& charts, Section section, int n) {
  return (section == kPeopleSection ? charts.PersonPlace(n) : charts.EventPlace(n)).line >= 1;
}

const std::string& NameOf(const Dataset& d, Section section, int n) {
  return section == kPeopleSection ? d.Person(n).name : d.Event(n).name;
}

Section Other(Section s) { return s == kPeopleSection ? kEventsSection : kPeopleSection; }

}  // namespace

std::optional<FoundRecord> FindName(const Dataset& dataset, const TimelineCharts& charts, Section section, int current,
                                    std::string_view text, FindDirection direction) {
  const std::string wanted = SearchFolded(text);
  if (wanted.empty()) return std::nullopt;
  // The order records are looked at going forward: after the current one to
  // the end of its section, the other section, the active one from its start
  // to the current record.
  std::vector<FoundRecord> order;
  const int count = CountOf(dataset, section);
  const int from = std::clamp(current, 0, count);
  for (int n = from + 1; n <= count; ++n) order.push_back({section, n});
  for (int n = 1; n <= CountOf(dataset, Other(section)); ++n) order.push_back({Other(section), n});
  for (int n = 1; n <= from; ++n) order.push_back({section, n});
  if (direction == FindDirection::Previous) {
    // Backwards: the current record stays the last one looked at.
    if (!order.empty() && from >= 1) {
      std::reverse(order.begin(), order.end() - 1);
    } else {
      std::reverse(order.begin(), order.end());
    }
  }
  for (const FoundRecord& r : order)
    if (Drawn(charts, r.section, r.record) && ContainsFolded(NameOf(dataset, r.section, r.record), wanted))
      return r;
  return std::nullopt;
}

}  // namespace zr
