// The event commands of the menu: Event > Add, Edit and Delete.
#pragma once
#include <cstdint>
#include <memory>

#include "app/app_context.h"
#include "entry/entry_state.h"
#include "toolkit/entry_form.h"

namespace zr {

void EventEntryCommand(AppContext& ctx, RecordAction action);

// Builds the event form over the working variables, with its group and
// nation pick lists; 0 on success, else the form's building status.
int BuildEventForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form);

// As for people: events ordered by start year, later ones moving up on removal.
void SortEventIntoPlace(Dataset& dataset, int n);
void RemoveEventAt(Dataset& dataset, int n);

}  // namespace zr
