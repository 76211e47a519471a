// Framed pop-up windows as the program opens them: with its window options
// (framed, cleared on opening, restoring the screen beneath).
#pragma once
#include "app/app_context.h"
#include "toolkit/window.h"

namespace zr {

tk::WindowSetup PopUpSetup(const AppContext& ctx, tk::Rect interior, const tk::ColorSet& colors,
                           tk::Frame frame = tk::Frame::Single);

}  // namespace zr
