// The viewer's frame painted on its own, as the benchmarks paint it, is the
// screen the viewer itself shows at the same position.
#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/test_app.h"
#include "timeline/chart_layout.h"
#include "timeline/timeline_fixture.h"
#include "timeline/timeline_viewer.h"

namespace {

using timelinetest::AddEvent;
using timelinetest::AddPerson;
namespace key = tk::key;

void FillDataset(zr::Dataset& d) {
  // The third argument runs 2 to 20, then 1, then 2 to 11, so P1 and P21 share the value 2.
  for (int k = 1; k <= 30; ++k)
    AddPerson(d, "P" + std::to_string(k), {static_cast<int16_t>(1000 + 7 * k), static_cast<int16_t>(1100 + 9 * k)},
              static_cast<int16_t>(k % 20 + 1));
  // Each event spans ten and starts eight after the one before, so neighbours overlap: E1 is 1018
  // to 1028, E2 1026 to 1036.
  for (int k = 1; k <= 25; ++k)
    AddEvent(d, "E" + std::to_string(k), {static_cast<int16_t>(1010 + 8 * k), static_cast<int16_t>(1020 + 8 * k)});
}

struct Case {
  const char* what;
  std::vector<uint16_t> keys;
  // Must be where the keys lead, kept in step by hand: from 1, three Rights give 4 and two Downs
  // give 3.
  zr::ViewerPosition position;
  bool atRightEnd = false;  // leftColumn as End leaves it
};

TEST(ViewerFrame, IsTheScreenTheViewerShows) {
  const std::vector<Case> cases = {
      {"entry", {}, {}},
      {"scrolled right and down", {key::Right, key::Right, key::Right, key::Down, key::Down},
       {zr::kPeopleSection, {3, 1}, 4}},
      {"events active and scrolled", {key::End, key::Del, key::Down, key::KeypadPlus},
       {zr::kEventsSection, {1, 2}, 1},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp app;
    FillDataset(app.dataset());
    for (uint16_t k : c.keys) app.term.Key(k);
    // Queued last so that the viewer returns; the final wait screen is then the one showing the
    // effect of all the case's keys.
    app.term.Key(key::Esc);
    zr::ShowTimeline(app.context());
    const tk::Screen& shown = app.term.WaitScreens().back();

    zrtest::TestApp painter;
    FillDataset(painter.dataset());
    // The keys acted on the other app's dataset, so its current event is carried over before
    // layout and painting.
    painter.dataset().currentEvent = app.dataset().currentEvent;
    std::optional<zr::TimelineCharts> charts = zr::LayOutCharts(painter.dataset(), zr::SchemesOf(painter.context())).charts;
    ASSERT_TRUE(charts);
    zr::ViewerPosition position = c.position;
    // The chart's width is known only after layout, so the table cannot hold this column; a width
    // of 300 would give 201.
    if (c.atRightEnd) position.leftColumn = static_cast<int16_t>(charts->chartWidth - 99);
    tk::Screen painted;  // blue, as the viewer clears it on entry
    painted.cells.Fill(tk::Cell{' ', zr::kViewerBackgroundAttr});
    zr::PaintViewerFrame(painted.cells, painter.dataset(), *charts, position);
    const tk::Rect whole{1, 1, tk::kScreenColumns, tk::kScreenRows};
    EXPECT_EQ(zrtest::RectText(painted, whole), zrtest::RectText(shown, whole));
    // The text comparison ignores colours, so attributes are compared cell by cell, and the first
    // mismatch ends the whole test.
    for (int row = 1; row <= tk::kScreenRows; ++row)
      for (int col = 1; col <= tk::kScreenColumns; ++col)
        ASSERT_EQ(painted.cells.At(col, row).attr, shown.cells.At(col, row).attr) << "column " << col << ", row " << row;
  }
}

}  // namespace
