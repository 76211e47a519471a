// Which category's colours the timeline draws people and events in.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "app/command_codes.h"

namespace zr {

// The colour items chosen for people (49, 50) and for events (51 to 53).
struct ColorSchemes {
  int16_t people = 49;
  int16_t events = 51;
};
ColorSchemes SchemesOf(const AppContext& ctx);

// Codes 49-50 with kind table::People, 51-53 with kind table::Events.
void SetColorScheme(AppContext& ctx, int16_t code, int16_t kind);
// The colour (0 to 15) of person or event n under the scheme of its kind.
uint8_t RecordColor(const Dataset& dataset, ColorSchemes schemes, int16_t kind, int n);
uint8_t RecordColor(const AppContext& ctx, int16_t kind, int n);

}  // namespace zr
