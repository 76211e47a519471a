/*
 * Copies the text so that its line end joins the same write; a failed result is thrown.
 */
#include "reports/line_output.h"

#include <string>

namespace zr {

void LineOutput::Line(std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  if (IoResult result = printer_.Write(bytes); !result.ok()) throw PrintStopped{std::move(result)};
}

void LineOutput::FormFeedLine() { Line("\f"); }

}  // namespace zr
