/*
 * Turns links, colours and date kinds as read from a file into usable values, LinkedName and
 * LinkedColor both going through LinkedEntry.
 */
#include "dataset/category_lookup.h"

namespace zr {

const CategoryEntry* LinkedEntry(const CategoryTable& table, int link) {
  // The test must come first: the table's index operator subtracts 1 unchecked.
  return CategoryTable::IsLink(link) ? &table[link] : nullptr;
}

std::string_view LinkedName(const CategoryTable& table, int link) {
  const CategoryEntry* entry = LinkedEntry(table, link);
  return entry ? std::string_view(entry->name) : std::string_view();
}

uint8_t LinkedColor(const CategoryTable& table, int link) {
  const CategoryEntry* entry = LinkedEntry(table, link);
  if (!entry || entry->color < 0 || entry->color > 15) return 7;
  return static_cast<uint8_t>(entry->color);
}

DateKind ShownKind(DateKind kind) { return kind >= 0 && kind <= 2 ? kind : kNormal; }

}  // namespace zr
