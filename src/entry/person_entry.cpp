#include "entry/person_entry.h"

namespace zr {

void PersonEntryCommand(AppContext&, int16_t) {}

}  // namespace zr
