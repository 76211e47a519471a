// The drawing functions linked into the program itself (the tests and the
// benchmarks): nothing to load.
#include "drawing/drawing_table.h"

namespace zr {

const DrawingFunctions* Drawing(std::string&) { return &DrawingTable(); }

}  // namespace zr
