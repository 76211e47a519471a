// The words the data formats (CSV, JSON) use for the dataset's tables, the
// fields of their rows, the kinds of a year and the colours.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dataset/dataset.h"
#include "text/words.h"

namespace zr {

enum class TableKind : uint8_t { People, Events, Factions, Vocations, Groups, Nations };
inline constexpr std::array<TableKind, 6> kAllTables = {TableKind::People,    TableKind::Events,
                                                        TableKind::Factions,  TableKind::Vocations,
                                                        TableKind::Groups,    TableKind::Nations};

bool IsCategoryTable(TableKind table);
// "person", "event", "faction", "vocation", "group", "nation": one row's table.
std::string_view TableWord(TableKind table);
// "people", "events", "factions", ...: the whole table.
std::string_view TablePlural(TableKind table);
// A table from its word or plural, in any case, blanks around it ignored.
std::optional<TableKind> TableFromWord(std::string_view word);

CategoryTable& CategoryTableOf(Dataset& dataset, TableKind table);
const CategoryTable& CategoryTableOf(const Dataset& dataset, TableKind table);

enum class Field : uint8_t {
  Number, Name,
  StartYear, StartKind, StartKindNumber,
  EndYear, EndKind, EndKindNumber,
  Description1, Description2,
  Faction, FactionName, Vocation, VocationName,
  Group, GroupName, Nation1, Nation1Name, Nation2, Nation2Name,
  Color, ColorName,
};
inline constexpr size_t kFieldCount = static_cast<size_t>(Field::ColorName) + 1;

struct FieldInfo {
  Field field;
  std::string_view jsonKey;    // empty: not a field of the JSON form
  std::string_view csvColumn;  // empty: not a column of the CSV form
};

// Every field, in the order both forms write them.
const std::array<FieldInfo, kFieldCount>& AllFields();
const FieldInfo& InfoOf(Field field);
// Whether a row of that table has the field.
bool FieldBelongs(Field field, TableKind table);
std::optional<Field> FieldFromJsonKey(std::string_view key);
// A CSV column in any case, blanks around it ignored.
std::optional<Field> FieldFromCsvColumn(std::string_view column);

// The table a link field points into, and the field naming that entry.
struct LinkField {
  Field number;
  Field name;
  TableKind table;
};
inline constexpr std::array<LinkField, 5> kLinkFields = {{
    {Field::Faction, Field::FactionName, TableKind::Factions},
    {Field::Vocation, Field::VocationName, TableKind::Vocations},
    {Field::Group, Field::GroupName, TableKind::Groups},
    {Field::Nation1, Field::Nation1Name, TableKind::Nations},
    {Field::Nation2, Field::Nation2Name, TableKind::Nations},
}};

// "exact", "approximate", "reign"; empty for a kind the program does not know.
std::string_view KindWord(DateKind kind);
// A kind from its word ("exact" or "normal", "approximate" or "approx",
// "reign"), in any case, or from its number 0 to 2.
std::optional<DateKind> KindFromWord(std::string_view word);

// The colour's name as the category form shows it ("LtCyan"), with "Black"
// and "DkGrey" for 0 and 8; empty outside 0 to 15.
std::string_view ColorName(int16_t color);
// A colour from its name in any case, blanks around it ignored.
std::optional<int16_t> ColorFromName(std::string_view name);

}  // namespace zr
