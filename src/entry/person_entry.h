// The person commands of the menu: 7 Add, 8 Edit, 9 Delete.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

void PersonEntryCommand(AppContext& ctx, int16_t code);

}  // namespace zr
