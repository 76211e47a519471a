// Renaming and recolouring category entries: codes 26 factions, 41 vocations,
// 30 groups, 42 nations.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

void CategoryEditCommand(AppContext& ctx, int16_t code);

}  // namespace zr
