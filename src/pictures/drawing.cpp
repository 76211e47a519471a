#include "pictures/drawing.h"

namespace zr {
namespace {

// What the module gives back, kept by the program's own runtime.
struct Answer {
  std::string bytes;
  bool lost = false;  // no memory for it
};

void Keep(void* context, const char* bytes, size_t size) {
  auto& answer = *static_cast<Answer*>(context);
  try {
    answer.bytes.append(bytes, size);
  } catch (...) {
    // Nothing may be thrown back into the module.
    answer.lost = true;
  }
}

}  // namespace

std::optional<std::string> Draw(const std::string& request, std::string& error) {
  const zr_drawing_module* module = Drawing(error);
  if (!module) return std::nullopt;
  Answer answer;
  const int drawn = module->draw(request.data(), request.size(), Keep, &answer);
  if (answer.lost) {
    error = "not enough memory for the drawing";
    return std::nullopt;
  }
  if (drawn != 1) {
    error = answer.bytes.empty() ? "the drawing failed" : answer.bytes;
    return std::nullopt;
  }
  return std::move(answer.bytes);
}

}  // namespace zr
