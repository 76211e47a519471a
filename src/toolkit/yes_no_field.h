// A one-character answer field that takes Y or N in either case.
#pragma once
#include <optional>

#include "toolkit/ui.h"

namespace tk {

// Shows `initial` at `at` in `attr` and edits it until Enter (the field's
// letter, 'Y' or 'N') or Esc (nothing). Other keys are refused.
std::optional<char> RunYesNoField(Ui& ui, Point at, uint8_t attr, char initial = 'N');

}  // namespace tk
