// The drawing functions of this build as the table the program takes them
// through (export/drawing.h). A failure, even running out of memory, comes
// back as an error, never as an exception crossing the table.
#pragma once
#include "pictures/drawing.h"

namespace zr {

const DrawingFunctions& DrawingTable();

}  // namespace zr
