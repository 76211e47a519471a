// The main menu: the bar, its submenus and their items.
#pragma once
#include "toolkit/menu.h"

namespace zr {

// Fills `menu` with the program's menu tree. Returns 0, or an error number
// when a box would not fit on the screen.
int BuildMenuTree(tk::MenuBar& menu);

}  // namespace zr
