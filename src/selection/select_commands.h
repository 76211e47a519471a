// The Select menu's commands and the derivation of people's and events'
// `selected` flags from the marked category entries.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "app/command_codes.h"
#include "dataset/dataset.h"

namespace zr {

// Rebuilds every person's `selected` flag from the marked factions and
// vocations, by OR or AND as `peopleOrMode` says, and makes the first person
// marked current (0 when none). Returns how many people are selected.
int16_t DerivePeopleFlags(Dataset& dataset);
// The same for events, groups and nations (an event's nation1 or nation2).
int16_t DeriveEventFlags(Dataset& dataset);

// The derivations followed by "N people selected." / "N events selected.".
void DerivePeopleSelection(AppContext& ctx);
void DeriveEventSelection(AppContext& ctx);

// Select All: every person, event and category entry selected.
void SelectAll(AppContext& ctx);
// Select People, Select Events: the list marks the records by hand, and the
// first one marked becomes current (0 when none).
void SelectPeople(AppContext& ctx);
void SelectEvents(AppContext& ctx);

// A Select command over a category table: the list that marks its entries,
// the dataset's current entry of the table (cleared), and the derivation that
// follows the new marks.
struct CategorySelection {
  TableKind list;
  int16_t Dataset::*current;
  void (*derive)(AppContext& ctx);
};
inline constexpr CategorySelection kSelectFactions{TableKind::Factions, &Dataset::currentFaction,
                                                   DerivePeopleSelection};
inline constexpr CategorySelection kSelectVocations{TableKind::Vocations, &Dataset::currentVocation,
                                                    DerivePeopleSelection};
inline constexpr CategorySelection kSelectGroups{TableKind::Groups, &Dataset::currentGroup, DeriveEventSelection};
inline constexpr CategorySelection kSelectNations{TableKind::Nations, &Dataset::currentNation, DeriveEventSelection};
void SelectByCategory(AppContext& ctx, const CategorySelection& selection);

// The F/V and G/N toggles: OR becomes AND and back, said in a message, and
// the flags derived again.
void ToggleFactionVocationMode(AppContext& ctx);
void ToggleGroupNationMode(AppContext& ctx);

}  // namespace zr
