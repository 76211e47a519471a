// The event commands of the menu: 10 Add, 11 Edit, 12 Delete.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

void EventEntryCommand(AppContext& ctx, int16_t code);

}  // namespace zr
