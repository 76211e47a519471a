// The texts a list shows for people, events and category entries, shared by
// the marking lists and the entry forms' pick fields. A list's kind is the
// table it shows (TableKind, app/command_codes.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_codes.h"
#include "dataset/dataset.h"
#include "toolkit/pick_list.h"

namespace zr {

// "1900 Ann": the start year without leading blanks (minus sign when
// negative), a blank, the name.
std::string RecordItemText(int16_t startYear, std::string_view name);
// "7 Romans              ": the entry number, a blank, the name filled with
// blanks to 20 characters.
std::string CategoryItemText(int k, std::string_view name);
// The item number in decimal cut to its first two characters: "7", "12",
// and "12" again for 123.
std::string ItemSearchText(int k);

// Items of a kind: people 1..personCount, events 1..eventCount, category
// entries 1..20; empty for an unknown kind.
std::vector<tk::PickItem> ListItems(const Dataset& dataset, TableKind kind);
// The entries of one category table as list items.
std::vector<tk::PickItem> CategoryItems(const CategoryTable& table);
// The category table a kind stands for; null for people, events and unknown kinds.
CategoryTable* KindTable(Dataset& dataset, TableKind kind);
const CategoryTable* KindTable(const Dataset& dataset, TableKind kind);

}  // namespace zr
