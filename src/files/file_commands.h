// The File menu's dataset commands: Open, New, Save and WriteAs.
#pragma once
#include <cstdint>

#include "app/app_context.h"

namespace zr {

void OpenDataset(AppContext& ctx);
void NewDataset(AppContext& ctx);
// Save (code 17) and WriteAs (code 21).
void StoreDataset(AppContext& ctx, int16_t code);

}  // namespace zr
