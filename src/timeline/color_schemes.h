// Which category's colours the timeline draws people and events in.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "app/command_codes.h"

namespace zr {

ColorSchemes SchemesOf(const AppContext& ctx);

// The items of People > Colors and Event > Colors: the scheme becomes the
// one the charts use, and a message says which for two message units.
void SetPeopleScheme(AppContext& ctx, PeopleScheme scheme);
void SetEventScheme(AppContext& ctx, EventScheme scheme);
// The colour (0 to 15) of person or event n under the scheme of its kind.
uint8_t RecordColor(const Dataset& dataset, ColorSchemes schemes, TableKind kind, int n);
uint8_t RecordColor(const AppContext& ctx, TableKind kind, int n);

}  // namespace zr
