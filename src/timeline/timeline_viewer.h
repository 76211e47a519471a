// The scrolling timeline viewer: Display, the end of Open and of a quiz game.
// The people chart fills screen lines 1 to 14, the year ruler line 15, the
// events chart lines 16 to 24 and the status line line 25; on a terminal of
// 24 lines the events chart has lines 16 to 23.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "app/app_context.h"
#include "timeline/chart_layout.h"
#include "toolkit/geometry.h"

namespace zr {

// Lays out the charts, lets the user scroll them and look at details until
// Esc or both mouse buttons, then gives the screen back to the menu. Returns
// at once, after the layout's messages, when the charts cannot be built.
void ShowTimeline(AppContext& ctx);
// The charts in the user's colour schemes; when they cannot be built, the two
// messages that say why (2 and 3 message units) and nothing.
std::optional<TimelineCharts> LayOutChartsOrSayWhy(AppContext& ctx);

// The two windows of the viewer, each showing one chart.
enum class Section : uint8_t { People, Events };
inline constexpr Section kPeopleSection = Section::People;
inline constexpr Section kEventsSection = Section::Events;

// The viewer on one record for a study session (its T key): every record is
// drawn whatever the selection, the record is the current item of its
// section, active and scrolled into view; Esc gives back the screen as it
// was, with the menu still hidden. The selection is left as it was; the
// current item stays the record shown.
void ShowRecordInTimeline(AppContext& ctx, Section section, int item);
inline constexpr tk::Rect kPeopleWindow{1, 1, 80, 14};
inline constexpr tk::Rect kEventsWindow{1, 16, 80, 24};
inline constexpr int kRulerLine = 15;
inline constexpr int kStatusLine = 25;
inline constexpr uint8_t kRulerAttr = 0x70;
inline constexpr uint8_t kViewerBackgroundAttr = 0x17;
inline constexpr uint8_t kPeopleStatusAttr = 0x1F;
inline constexpr uint8_t kEventsStatusAttr = 0x1E;
inline constexpr int kDetailsMs = 4800;

// Where a visit of the viewer stands: the section the keys act on and the
// scroll positions (the chart line on top of each window, one shared column).
struct ViewerPosition {
  Section activeSection = kPeopleSection;
  std::array<int16_t, 2> topRow{1, 1};  // people, events
  int16_t leftColumn = 1;
  tk::Rect eventsWindow = kEventsWindow;  // a line shorter on a 24-line terminal
};

// The events window on a screen whose row `hiddenRow` is not shown (0: all are).
tk::Rect EventsWindowFor(int hiddenRow);

// One frame of the viewer into `cells`: the year ruler, the status line
// (naming the active section's current item, or record 1 while it names none)
// and both windows from their charts, blue where a chart ends before its window.
void PaintViewerFrame(tk::CellGrid& cells, const Dataset& dataset, const TimelineCharts& charts,
                      const ViewerPosition& position);
// One section's window of the frame (kPeopleSection or kEventsSection).
void PaintChartWindow(tk::CellGrid& cells, const TimelineCharts& charts, const ViewerPosition& position,
                      Section section);

// The year ruler on line 15: the years at both ends of the windows and a
// scale of the chart's width on which ═ marks the part shown.
void DrawYearRuler(tk::CellGrid& cells, int16_t minYear, int16_t chartWidth, int16_t leftColumn);
// Makes the record drawn on chart line t (cut to the section's count) the
// current item of the section; nothing changes when no record is on it.
void SelectByRow(Dataset& dataset, const TimelineCharts& charts, Section section, int t);
// The details of the section's current item for 4.8 seconds; with the age of
// the current person at the start of the current event when it applies.
void ShowDetails(AppContext& ctx, Section section);
// The key help of the viewer, until a key is pressed.
void ShowViewerHelp(AppContext& ctx);

}  // namespace zr
