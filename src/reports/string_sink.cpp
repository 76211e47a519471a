/*
 * Moves the text out, then clears the moved-from string, whose contents are otherwise unspecified.
 */
#include "reports/string_sink.h"

#include <utility>

namespace zr {

std::string StringSink::Take() {
  std::string taken = std::move(text_);
  text_.clear();
  return taken;
}

}  // namespace zr
