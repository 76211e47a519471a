#include "pictures/drawing.h"

namespace zr {

uint32_t DrawingInterface() {
  // The interface's number, then the sizes of what crosses it: a change to
  // one of these types changes the value without anyone remembering to.
  constexpr uint32_t kNumber = 1;
  constexpr uint32_t kSizes = static_cast<uint32_t>(sizeof(Dataset) + sizeof(PictureOptions) * 7 +
                                                    sizeof(std::string) * 31 + sizeof(DrawingFunctions) * 127);
  return kNumber << 24 ^ kSizes;
}

}  // namespace zr
