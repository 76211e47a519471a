/*
 * Builds the setup of a pop-up window from the shell's window options; it keeps the address of the
 * colour set, which must outlive it.
 */
#include "app/pop_up.h"

namespace zr {

tk::WindowSetup PopUpSetup(const AppContext& ctx, tk::Rect interior, const tk::ColorSet& colors, tk::Frame frame) {
  const WindowOptions& options = ctx.shell.windowOptions;
  tk::WindowSetup setup;
  setup.interior = interior;
  setup.colors = &colors;
  setup.frame = options.framed ? frame : tk::Frame::None;
  setup.clearOnOpen = options.clearOnOpen;
  setup.restoreBeneath = options.restoreBeneath;
  return setup;
}

}  // namespace zr
