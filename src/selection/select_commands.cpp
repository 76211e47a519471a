#include "selection/select_commands.h"

namespace zr {

void SelectCommand(AppContext&, int16_t) {}

}  // namespace zr
