#include "entry/event_entry.h"

namespace zr {

void EventEntryCommand(AppContext&, int16_t) {}

}  // namespace zr
