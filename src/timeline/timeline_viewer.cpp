#include "timeline/timeline_viewer.h"

namespace zr {

void ShowTimeline(AppContext&) {}

}  // namespace zr
