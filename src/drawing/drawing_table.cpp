/*
 * Answers a drawing request across a C interface: the bytes are read into a request, drawn as
 * printed pages or as a picture, and passed to the caller's sink. The return value tells what the
 * sink was given, 1 for a drawing and 0 for an error message.
 */
#include "drawing/drawing_table.h"

#include <exception>
#include <optional>
#include <string>

#include "drawing/picture_drawing.h"
#include "drawing/printed_pages_drawing.h"
#include "pictures/drawing_request.h"

namespace zr {
namespace {

std::optional<std::string> Drawn(const DrawingRequest& request, std::string& error) {
  if (request.kind == DrawingRequest::Kind::Pages) return DrawPrintedPages(request.pages, request.paper, error);
  return DrawPicture(*request.dataset, request.options, request.format, error);
}

int DrawRequest(const char* bytes, size_t size, zr_drawing_sink sink, void* context) {
  std::string error;
  try {
    DrawingRequest request;
    if (ReadDrawingRequest(std::string_view(bytes, size), request, error)) {
      if (const std::optional<std::string> drawing = Drawn(request, error)) {
        // The bytes belong to `drawing` and go with it, so the sink must use or copy them during
        // the call.
        sink(context, drawing->data(), drawing->size());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    error = std::string("drawing failed: ") + e.what();
  } catch (...) {
    error = "drawing failed";
  }
  // A failure that left no message still gives the sink some words.
  if (error.empty()) error = "drawing failed";
  sink(context, error.data(), error.size());
  return 0;
}

}  // namespace

const zr_drawing_module& DrawingModule() {
  static const zr_drawing_module table{ZR_DRAWING_INTERFACE, DrawRequest};
  return table;
}

}  // namespace zr
