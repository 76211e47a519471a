// The list window that marks or picks people, events or category entries.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "app/command_codes.h"

namespace zr {

// Picking chooses one item; marking sets and clears marks on any number.
enum class ListMode : uint8_t { Picking, Marking };
inline constexpr ListMode kPickingMode = ListMode::Picking;
inline constexpr ListMode kMarkingMode = ListMode::Marking;

// Picking: the chosen item's number, 0 when left with Escape. Marking: 0; the
// marks replace the table's `selected` flags when ended with Enter.
int16_t RunMarkingList(AppContext& ctx, TableKind kind, ListMode mode);

}  // namespace zr
