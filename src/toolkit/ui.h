// The toolkit's handle on the screen: the cells being drawn, the terminal
// they are shown on and the clock. Every widget draws through one of these.
#pragma once
#include <array>
#include <stdexcept>

#include "toolkit/colors.h"
#include "toolkit/terminal.h"

namespace tk {

// Raised out of any input loop when the terminal reports a hangup, so that the
// program's entry can save what is unsaved and end.
struct HangupRequested : std::runtime_error {
  HangupRequested() : std::runtime_error("terminal hangup") {}
};

// Contexts in which mouse input can be switched on.
enum class MouseContext : int { PickLists = 1, EntryScreens = 2, Menus = 3 };

class Ui {
 public:
  Ui(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  Screen& screen() { return screen_; }
  CellGrid& cells() { return screen_.cells; }
  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }

  bool Monochrome() const { return terminal_.IsMonochrome(); }
  uint8_t Attr(const ColorPair& pair) const { return pair.Pick(Monochrome()); }

  // Shows the screen as drawn so far.
  void Show() {
    terminal_.Present(screen_);
    screen_.scrolled.reset();
    scrollsUnshown_ = 0;
  }
  // Lines `top` to `bottom` were drawn one line further on (`up`) or back
  // since the screen was last shown, as a window scrolls: a hint for the
  // terminal. Anything else drawn over them since or later is shown as usual.
  // Two scrolls before the screen is shown are no hint.
  void Scrolled(int top, int bottom, bool up) {
    if (++scrollsUnshown_ == 1) {
      screen_.scrolled = ScrollHint{top, bottom, up};
    } else {
      screen_.scrolled.reset();
    }
  }
  // Shows the screen, then waits for the next key or mouse button. A resize
  // only shows the screen again; a hangup raises HangupRequested; an
  // untypable character is passed over.
  Input ReadInput();
  // The same for text entry, which also takes untypable characters (to beep).
  Input ReadTypedInput();
  // As ReadInput, but a resize is returned too (InputKind::Resize), for a
  // window that takes another shape when the screen has a row fewer.
  Input ReadInputOrResize();
  void Delay(int milliseconds) { clock_.Delay(milliseconds); }
  void Beep() { terminal_.Beep(); }

  // Mouse: whether a mouse exists, the cell cursor, and the contexts whose
  // components take mouse input.
  bool HasMouse() const { return terminal_.HasMouse(); }
  void ShowMouseCursor(bool shown) { screen_.mouseCursorShown = shown && HasMouse(); }
  void EnableMouseFor(MouseContext context) { mouseOn_[Index(context)] = HasMouse(); }
  bool MouseOn(MouseContext context) const { return mouseOn_[Index(context)]; }

  // The row the terminal leaves out (kFoldedRow on 24 lines), else 0:
  // windows keep off it.
  int HiddenRow() const { return terminal_.HiddenRow(); }

  void HideCursor() { screen_.cursor.visible = false; }
  void PlaceCursor(int col, int row) { screen_.cursor = {true, {col, row}}; }

 private:
  static size_t Index(MouseContext c) { return static_cast<size_t>(static_cast<int>(c) - 1); }
  Screen screen_;
  Terminal& terminal_;
  Clock& clock_;
  std::array<bool, 3> mouseOn_{};
  int scrollsUnshown_ = 0;
};

}  // namespace tk
