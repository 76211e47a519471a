/*
 * Input is read in loops that show the screen before each wait, so an event passed over brings a
 * fresh presentation, and a hangup leaves as an exception.
 */
#include "toolkit/ui.h"

namespace tk {

Input Ui::ReadInput() {
  for (;;) {
    const Input in = ReadTypedInput();
    if (in.kind != InputKind::Untypable) return in;
  }
}

Input Ui::ReadTypedInput() {
  for (;;) {
    Show();
    Input in = terminal_.WaitInput();
    if (in.kind == InputKind::Resize) continue;
    if (in.kind == InputKind::Hangup) throw HangupRequested();
    return in;
  }
}

Input Ui::ReadInputOrResize() {
  for (;;) {
    Show();
    const Input in = terminal_.WaitInput();
    if (in.kind == InputKind::Hangup) throw HangupRequested();
    if (in.kind != InputKind::Untypable) return in;
  }
}

}  // namespace tk
