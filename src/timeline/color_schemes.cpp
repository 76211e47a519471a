#include "timeline/color_schemes.h"

namespace zr {

void SetColorScheme(AppContext&, int16_t, int) {}
uint8_t RecordColor(const AppContext&, int, int) { return 7; }

}  // namespace zr
