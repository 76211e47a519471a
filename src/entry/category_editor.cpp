#include "entry/category_editor.h"

namespace zr {

void CategoryEditCommand(AppContext&, int16_t) {}

}  // namespace zr
