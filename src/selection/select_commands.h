// The Select menu's commands.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

void SelectCommand(AppContext& ctx, int16_t code);

}  // namespace zr
