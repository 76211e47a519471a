// Safe look-ups through category links and date kinds. A file may bring in a
// link outside 1 to 20 or a kind outside 0 to 2; they are kept as read, and
// every use goes through here, so no table is read outside its entries.
#pragma once
#include <string_view>

#include "dataset/dataset.h"

namespace zr {

// The entry a link names, or nothing for a link outside 1 to 20.
const CategoryEntry* LinkedEntry(const CategoryTable& table, int link);
// The entry's name; empty for a link outside 1 to 20.
std::string_view LinkedName(const CategoryTable& table, int link);
// The entry's colour as a text attribute (foreground on black); 7 for a link
// outside 1 to 20 or a colour outside 0 to 15.
uint8_t LinkedColor(const CategoryTable& table, int link);
// A date kind as the marks use it: values outside 0 to 2 count as exact.
DateKind ShownKind(DateKind kind);

}  // namespace zr
