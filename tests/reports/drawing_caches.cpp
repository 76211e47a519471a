// Frees the font caches of the drawing libraries when the tests end, so the
// sanitizer's leak check sees only what the program itself leaks.
#include <gtest/gtest.h>

#include "export/cairo_handles.h"

namespace {

class DrawingCaches : public ::testing::Environment {
 public:
  void TearDown() override { zr::ReleaseDrawingCaches(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

}  // namespace
