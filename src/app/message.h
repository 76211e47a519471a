// The one message and Y/N window of the program.
#pragma once
#include <cstdint>
#include <string_view>

#include "app/app_context.h"

namespace zr {

// seconds > 0: shows `text` for that many seconds (a fixed delay that leaves
// typed keys queued) and returns false. seconds <= 0: asks it as a Y/N
// question with the default N and returns true for Y.
bool ShowMessage(AppContext& ctx, std::string_view text, int16_t seconds);
// Asks `question` as a Y/N question: true for Y.
bool AskYesNo(AppContext& ctx, std::string_view question);
// Before unsaved changes would be dropped: asks `question` and, on anything
// but Y, says to use Save. True when there is nothing unsaved or the user said Y.
bool MayDropChanges(AppContext& ctx, std::string_view question);

// The message window's interior for a text of n characters.
tk::Rect MessageInterior(int n);

}  // namespace zr
