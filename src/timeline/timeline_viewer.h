// The scrolling timeline viewer: Display, the end of Open and of a quiz game.
#pragma once
#include "shell/app_context.h"

namespace zr {

void ShowTimeline(AppContext& ctx);

}  // namespace zr
