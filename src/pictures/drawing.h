// The drawing of pictures and printed pages, which needs Cairo and Pango.
//
// Those libraries take longer to load than the whole rest of the program
// takes to start, and most runs never draw: the program loads them only
// when it first draws, from the module zr-drawing.so. The tests and the
// benchmarks link the same code directly. Either way the drawing comes
// through the C table of drawing_module_abi.h, a request of bytes in and the
// drawing's bytes out.
#pragma once
#include <optional>
#include <string>

#include "pictures/drawing_module_abi.h"

namespace zr {

// The drawing module, or nothing with `error` saying why it cannot be had
// (missing, refused, of another build). Loaded once; later calls give the
// same answer.
const zr_drawing_module* Drawing(std::string& error);

// The drawing a request asks for (drawing_request.h), or nothing with
// `error` saying why.
std::optional<std::string> Draw(const std::string& request, std::string& error);

}  // namespace zr
