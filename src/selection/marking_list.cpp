#include "selection/marking_list.h"

namespace zr {

int16_t RunMarkingList(AppContext&, int16_t, int16_t) { return 0; }

}  // namespace zr
