// The Reports menu: listings and charts on the printer.
#pragma once
#include <cstdint>

#include "shell/app_context.h"

namespace zr {

void PrintReport(AppContext& ctx, int16_t code);

}  // namespace zr
