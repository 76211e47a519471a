/*
 * Edits one letter in place, redrawing it before each wait; Enter and Esc both put back the cursor
 * found at entry.
 */
#include "toolkit/yes_no_field.h"

#include <cctype>

namespace tk {

std::optional<char> RunYesNoField(Ui& ui, Point at, uint8_t attr, char initial) {
  // The initial letter is not checked against Y and N: Enter at once returns it, upper-cased.
  char answer = static_cast<char>(std::toupper(static_cast<unsigned char>(initial)));
  const TextCursor before = ui.screen().cursor;
  std::optional<char> result;
  for (;;) {
    ui.cells().Set(at.col, at.row, Cell{static_cast<uint8_t>(answer), attr});
    ui.PlaceCursor(at.col, at.row);
    const Input in = ui.ReadInput();
    if (in.kind != InputKind::Key) continue;
    if (in.key == key::Enter) {
      result = answer;
      break;
    }
    if (in.key == key::Esc) break;
    const char c = static_cast<char>(std::toupper(in.Char()));
    if (c == 'Y' || c == 'N') answer = c;
  }
  ui.screen().cursor = before;
  return result;
}

}  // namespace tk
