/*
 * Shows two fixed screens, the title and the About text. Each opens a window, writes its lines at
 * positions relative to that window and blocks in WaitForKey. The window is a local object, so it
 * lives until the key has come.
 */
#include "shell/info_screens.h"

#include <string>

#include "app/pop_up.h"
#include "toolkit/window.h"

namespace zr {
namespace {

// Pads `text` with blanks on both sides to `width`, the odd blank going right.
std::string Centred(std::string_view text, int width) {
  // Counts bytes, which equals cells only for text with one byte per cell, as in kEmblem. A
  // 38-cell emblem line in a width of 63 leaves 25 blanks: 12 go left and 13 right.
  const int len = static_cast<int>(text.size());
  // Text that is too long comes back uncut, so the caller must see that it fits.
  if (len >= width) return std::string(text);
  const int left = (width - len) / 2;
  return std::string(static_cast<size_t>(left), ' ') + std::string(text) +
         std::string(static_cast<size_t>(width - len - left), ' ');
}

tk::WindowSetup InfoWindow(const AppContext& ctx, tk::Rect interior) {
  return PopUpSetup(ctx, interior, tk::InfoColors, tk::Frame::Double);
}

// Waits for one key; a mouse button does not count.
void WaitForKey(tk::Ui& ui) {
  for (;;) {
    if (ui.ReadInput().kind == tk::InputKind::Key) return;
  }
}

// A timeline in miniature: bars of lives along an axis. Each line 38 cells.
constexpr const char* kEmblem[8] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4                         \xBA",
    "\xBA      \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4                 \xBA",
    "\xBA           ?\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4?   *          \xBA",
    "\xBA                R\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4R       \xBA",
    "\xBA                     \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4 \xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xB6",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

}  // namespace

void ShowTitleScreen(AppContext& ctx) {
  // The interior is 66 columns by 16 rows, which is where kWidth gets its 63; change both
  // together.
  tk::Window window(ctx.ui, InfoWindow(ctx, tk::Rect{8, 7, 73, 22}));
  constexpr int kWidth = 63;  // interior width less 3
  window.Write(1, 1, Centred("VARNESHOLDIKAR: Interactive Studies", kWidth));
  window.Write(1, 2, Centred("Designed and written by the zr developers", kWidth));
  window.Write(1, 3, Centred("Version 2.18", kWidth));
  window.Write(1, 5, Centred("Free to use, copy and change; it comes with no warranty.", kWidth));
  window.Write(1, 6, Centred("Press any key to begin.", kWidth));
  // Fills rows 8 to 15. It starts at column 2, one further right than the text above, and so ends
  // at column 64 of 66.
  for (int i = 0; i < 8; ++i) window.Write(2, 8 + i, Centred(kEmblem[i], kWidth));
  WaitForKey(ctx.ui);
}

void ShowAbout(AppContext& ctx) {
  // The interior is 56 columns wide and the lines are broken by hand to fit: the longest has 52
  // characters and, from column 2, ends at column 53.
  tk::Window window(ctx.ui, InfoWindow(ctx, tk::Rect{12, 6, 67, 21}));
  constexpr const char* kLines[8] = {
      "Who was alive when Rome fell? Could Bach have met",
      "Handel? Comparing life spans and dates answers such",
      "questions at a glance. Sorting and selecting people,",
      "events, groups and factions brings out patterns",
      "across eras and cultures: who overlapped, what came",
      "first, which movements ran side by side.",
      "Students, teachers and anyone who reads history will",
      "find it a quick way to see the shape of the past.",
  };
  // Takes rows 1 to 8, leaving row 9 blank before the closing lines; a longer text must move those
  // down too.
  for (int i = 0; i < 8; ++i) window.Write(2, 1 + i, kLines[i]);
  window.Write(2, 10, "VARNESHOLDIKAR comes with several datasets.");
  window.Write(2, 12, "You can modify these, or you can design your own. ");
  WaitForKey(ctx.ui);
}

}  // namespace zr
