// The event commands of the menu: 10 Add, 11 Edit, 12 Delete.
#pragma once
#include <cstdint>
#include <memory>

#include "app/app_context.h"
#include "entry/entry_state.h"
#include "toolkit/entry_form.h"

namespace zr {

void EventEntryCommand(AppContext& ctx, int16_t code);

// Builds the event form over the working variables, with its group and
// nation pick lists; 0 on success, else the form's building status.
int BuildEventForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form);

// As for people: events ordered by start year, later ones moving up on removal.
void SortEventIntoPlace(Dataset& dataset, int n);
void RemoveEventAt(Dataset& dataset, int n);

}  // namespace zr
