// The list window that marks (mode 1) or picks (mode 0) people, events or
// category entries. Kinds: 2 people, 3 events, 26 factions, 41 vocations,
// 30 groups, 42 nations.
#pragma once
#include <cstdint>

#include "app/app_context.h"

namespace zr {

inline constexpr int16_t kPickingMode = 0;
inline constexpr int16_t kMarkingMode = 1;

// Picking: the chosen item's number, 0 when left with Escape. Marking: 0; the
// marks replace the table's `selected` flags when ended with Enter.
int16_t RunMarkingList(AppContext& ctx, int16_t kind, int16_t mode);

}  // namespace zr
