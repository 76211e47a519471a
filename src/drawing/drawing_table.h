// The drawing functions of this build as the C table the program takes
// them through (pictures/drawing_module_abi.h): a request's bytes in, the
// drawing's bytes out. A failure, even running out of memory, comes back as
// a message, never as an exception crossing the table.
#pragma once
#include "pictures/drawing_module_abi.h"

namespace zr {

const zr_drawing_module& DrawingModule();

}  // namespace zr
