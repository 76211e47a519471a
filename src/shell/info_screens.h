// The title screen shown once at start and the About screen of the File menu.
#pragma once
#include "app/app_context.h"

namespace zr {

void ShowTitleScreen(AppContext& ctx);
void ShowAbout(AppContext& ctx);

}  // namespace zr
