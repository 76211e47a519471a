// Finding a drawn record by a part of its name, for the viewer's `/`, `n`
// and `N`: the next (or previous) record after the current one whose name
// holds the text, ignoring case and accents; the rest of the active section,
// then the other section, then round to the start of the active one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "timeline/chart_layout.h"
#include "timeline/timeline_viewer.h"

namespace zr {

struct FoundRecord {
  Section section;
  int record;  // the person's or the event's number
  friend bool operator==(const FoundRecord&, const FoundRecord&) = default;
};

enum class FindDirection : uint8_t { Next, Previous };

// The record found for `text` (code page 437, as typed) from record
// `current` of `section`: only records the charts draw count, the current
// one last of all. Nothing when no drawn name holds the text, or the text is
// empty.
std::optional<FoundRecord> FindName(const Dataset& dataset, const TimelineCharts& charts, Section section, int current,
                                    std::string_view text, FindDirection direction);

}  // namespace zr
