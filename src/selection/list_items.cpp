/*
 * Builds the rows of the pick lists for people, events and the four category tables. ListItems
 * chooses the source by kind and pairs each row's shown text with a search text made from its
 * number. Rows follow number order with none left out, so the row at index k - 1 stands for number
 * k.
 */
#include "selection/list_items.h"

#include <algorithm>

namespace zr {

std::string RecordItemText(int16_t startYear, std::string_view name) {
  std::string text = std::to_string(startYear);
  text += ' ';
  text += name;
  return text;
}

std::string CategoryItemText(int k, std::string_view name) {
  std::string text = std::to_string(k);
  text += ' ';
  text += name;
  // Short names are padded to kNameLimit; a longer one is kept whole.
  if (name.size() < kNameLimit) text.append(kNameLimit - name.size(), ' ');
  return text;
}

// Only two digits are kept: 7 gives "7" and 123 gives "12", the same as 12 itself.
std::string ItemSearchText(int k) { return std::to_string(k).substr(0, 2); }

const CategoryTable* KindTable(const Dataset& dataset, TableKind kind) {
  switch (kind) {
    case table::Factions: return &dataset.factions;
    case table::Vocations: return &dataset.vocations;
    case table::Groups: return &dataset.groups;
    case table::Nations: return &dataset.nations;
    default: return nullptr;
  }
}

CategoryTable* KindTable(Dataset& dataset, TableKind kind) {
  // The cast is sound because the caller's dataset is not const; a null result passes through.
  return const_cast<CategoryTable*>(KindTable(static_cast<const Dataset&>(dataset), kind));
}

std::vector<tk::PickItem> CategoryItems(const CategoryTable& table) {
  std::vector<tk::PickItem> items;
  items.reserve(kCategoryEntries);
  for (int k = 1; k <= kCategoryEntries; ++k) {
    items.push_back({CategoryItemText(k, table[k].name), ItemSearchText(k)});
  }
  return items;
}

namespace {

// Keeps the loops inside the table: a negative count gives an empty list.
int BoundedCount(int16_t count) { return std::clamp<int>(count, 0, kMaxRecords); }

}  // namespace

std::vector<tk::PickItem> ListItems(const Dataset& dataset, TableKind kind) {
  std::vector<tk::PickItem> items;
  if (kind == table::People) {
    for (int k = 1; k <= BoundedCount(dataset.personCount); ++k) {
      const PersonRec& person = dataset.Person(k);
      items.push_back({RecordItemText(person.startYear, person.name), ItemSearchText(k)});
    }
  } else if (kind == table::Events) {
    for (int k = 1; k <= BoundedCount(dataset.eventCount); ++k) {
      const EventRec& event = dataset.Event(k);
      items.push_back({RecordItemText(event.startYear, event.name), ItemSearchText(k)});
    }
  } else if (const CategoryTable* table = KindTable(dataset, kind)) {
    // A kind without a table skips this and returns no items.
    items = CategoryItems(*table);
  }
  return items;
}

}  // namespace zr
