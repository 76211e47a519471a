// Which category's colours the timeline draws people and events in.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

inline constexpr int kPersonKind = 2;
inline constexpr int kEventKind = 3;

// Codes 49-50 with kind 2 (people), 51-53 with kind 3 (events).
void SetColorScheme(AppContext& ctx, int16_t code, int kind);
// The colour (0 to 15) of person or event n under the scheme of its kind.
uint8_t RecordColor(const AppContext& ctx, int kind, int n);

}  // namespace zr
