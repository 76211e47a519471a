// The drawing table linked into the program itself (the tests and the
// benchmarks): nothing to load.
#include "drawing/drawing_table.h"
#include "pictures/drawing.h"

namespace zr {

const zr_drawing_module* Drawing(std::string&) { return &DrawingModule(); }

}  // namespace zr
