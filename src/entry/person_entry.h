// The person commands of the menu: People > Add, Edit and Delete.
#pragma once
#include <cstdint>
#include <memory>

#include "app/app_context.h"
#include "entry/entry_state.h"
#include "toolkit/entry_form.h"

namespace zr {

void PersonEntryCommand(AppContext& ctx, RecordAction action);

// Builds the person form over the working variables, with its faction and
// vocation pick lists; 0 on success, else the form's building status.
int BuildPersonForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form);

// Moves person n towards the front until the people are ordered by start
// year again; it goes behind every person with the same start year.
void SortPersonIntoPlace(Dataset& dataset, int n);
// Removes person n; later people move up one place and currentPerson never
// exceeds the new count.
void RemovePersonAt(Dataset& dataset, int n);

}  // namespace zr
