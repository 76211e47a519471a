// The Select menu's commands and the derivation of people's and events'
// `selected` flags from the marked category entries.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "dataset/dataset.h"

namespace zr {

// Codes 19 All, 22 People, 23 Events, 25 Factions, 40 Vocations, 24 Groups,
// 39 Nations, 56 the F/V toggle and 58 the G/N toggle; others do nothing.
void SelectCommand(AppContext& ctx, int16_t code);

// Rebuilds every person's `selected` flag from the marked factions and
// vocations, by OR or AND as `peopleOrMode` says, and makes the first person
// marked current (0 when none). Returns how many people are selected.
int16_t DerivePeopleFlags(Dataset& dataset);
// The same for events, groups and nations (an event's nation1 or nation2).
int16_t DeriveEventFlags(Dataset& dataset);

// The derivations followed by "N people selected." / "N events selected.".
void DerivePeopleSelection(AppContext& ctx);
void DeriveEventSelection(AppContext& ctx);

}  // namespace zr
