/*
 * Maps tables, fields, year kinds and colours to the words of the data formats and back. Going
 * from a value to its word indexes a constant array by the enum's or number's value; going from a
 * word to its value looks for a match and gives nullopt when there is none. The JSON export gets a
 * field's key from InfoOf, the JSON import finds the field with FieldFromJsonKey, and both ask
 * FieldBelongs whether the row's table has it.
 */
#include "interchange/record_fields.h"

#include <algorithm>

namespace zr {
namespace {

struct TableNames {
  std::string_view word;
  std::string_view plural;
};

// Indexed by the TableKind value, so the rows must keep the enum's order: Groups is 4 and finds
// "group" and "groups".
constexpr std::array<TableNames, 6> kTableNames = {{
    {"person", "people"},
    {"event", "events"},
    {"faction", "factions"},
    {"vocation", "vocations"},
    {"group", "groups"},
    {"nation", "nations"},
}};

// InfoOf indexes this by the Field value, so the rows must keep the enum's order. A row left out
// would still compile: the last entry would then be value-initialised, with both names empty.
constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {Field::Number, "number", "number"},
    {Field::Name, "name", "name"},
    {Field::StartYear, "startYear", "start"},
    {Field::StartKind, "startKind", "start_kind"},
    {Field::StartKindNumber, "startKindNumber", ""},
    {Field::EndYear, "endYear", "end"},
    {Field::EndKind, "endKind", "end_kind"},
    {Field::EndKindNumber, "endKindNumber", ""},
    {Field::Description1, "description1", "description1"},
    {Field::Description2, "description2", "description2"},
    {Field::Faction, "faction", "faction"},
    {Field::FactionName, "factionName", "faction_name"},
    {Field::Vocation, "vocation", "vocation"},
    {Field::VocationName, "vocationName", "vocation_name"},
    {Field::Group, "group", "group"},
    {Field::GroupName, "groupName", "group_name"},
    {Field::Nation1, "nation1", "nation1"},
    {Field::Nation1Name, "nation1Name", "nation1_name"},
    {Field::Nation2, "nation2", "nation2"},
    {Field::Nation2Name, "nation2Name", "nation2_name"},
    {Field::Color, "color", "color"},
    {Field::ColorName, "colorName", "color_name"},
}};

constexpr std::array<std::string_view, 3> kKindWords = {"exact", "approximate", "reign"};

// The position is the colour number, as with "LtCyan" at 11, so reordering the names would change
// the colours that are read and written.
constexpr std::array<std::string_view, 16> kColorNames = {
    "Black",  "Blue",   "Green",   "Cyan",    "Red",   "Magenta",   "Brown",  "White",
    "DkGrey", "LtBlue", "LtGreen", "LtCyan",  "LtRed", "LtMagenta", "Yellow", "LtWhite"};

}  // namespace

bool IsCategoryTable(TableKind table) { return table != TableKind::People && table != TableKind::Events; }

std::string_view TableWord(TableKind table) { return kTableNames[static_cast<size_t>(table)].word; }

std::string_view TablePlural(TableKind table) { return kTableNames[static_cast<size_t>(table)].plural; }

std::optional<TableKind> TableFromWord(std::string_view word) {
  word = TrimBlanks(word);
  for (const TableKind table : kAllTables)
    if (SameWord(word, TableWord(table)) || SameWord(word, TablePlural(table))) return table;
  return std::nullopt;
}

// People and Events have no case of their own and get the factions, so a caller that may hold
// either must ask IsCategoryTable first.
CategoryTable& CategoryTableOf(Dataset& dataset, TableKind table) {
  switch (table) {
    case TableKind::Vocations: return dataset.vocations;
    case TableKind::Groups: return dataset.groups;
    case TableKind::Nations: return dataset.nations;
    default: return dataset.factions;
  }
}

const CategoryTable& CategoryTableOf(const Dataset& dataset, TableKind table) {
  switch (table) {
    case TableKind::Vocations: return dataset.vocations;
    case TableKind::Groups: return dataset.groups;
    case TableKind::Nations: return dataset.nations;
    default: return dataset.factions;
  }
}

const std::array<FieldInfo, kFieldCount>& AllFields() { return kFields; }

const FieldInfo& InfoOf(Field field) { return kFields[static_cast<size_t>(field)]; }

bool FieldBelongs(Field field, TableKind table) {
  switch (field) {
    case Field::Number:
    case Field::Name: return true;
    case Field::Color:
    case Field::ColorName: return IsCategoryTable(table);
    case Field::Faction:
    case Field::FactionName:
    case Field::Vocation:
    case Field::VocationName: return table == TableKind::People;
    case Field::Group:
    case Field::GroupName:
    case Field::Nation1:
    case Field::Nation1Name:
    case Field::Nation2:
    case Field::Nation2Name: return table == TableKind::Events;
    // A Field added to the enum without a case lands here and would belong to people and events.
    default: return !IsCategoryTable(table);  // years, kinds, descriptions
  }
}

// The match is exact, letter case included: "startYear" is found, "startyear" is not.
std::optional<Field> FieldFromJsonKey(std::string_view key) {
  for (const FieldInfo& info : kFields)
    if (!info.jsonKey.empty() && info.jsonKey == key) return info.field;
  return std::nullopt;
}

std::optional<Field> FieldFromCsvColumn(std::string_view column) {
  column = TrimBlanks(column);
  // StartKindNumber and EndKindNumber have no column name; the check for empty keeps a blank
  // heading from being taken for one of them.
  for (const FieldInfo& info : kFields)
    if (!info.csvColumn.empty() && SameWord(info.csvColumn, column)) return info.field;
  return std::nullopt;
}

std::string_view KindWord(DateKind kind) {
  // Checked before the cast, which would turn a negative kind into a huge index.
  if (kind < 0 || kind > 2) return {};
  return kKindWords[static_cast<size_t>(kind)];
}

// Accepts "normal" and "approx" too, which KindWord never writes. A number must be the single
// digit: "2" gives kReign, "02" gives nullopt.
std::optional<DateKind> KindFromWord(std::string_view word) {
  word = TrimBlanks(word);
  if (word == "0" || SameWord(word, "exact") || SameWord(word, "normal")) return kNormal;
  if (word == "1" || SameWord(word, "approximate") || SameWord(word, "approx")) return kApproximate;
  if (word == "2" || SameWord(word, "reign")) return kReign;
  return std::nullopt;
}

std::string_view ColorName(int16_t color) {
  if (color < 0 || color > 15) return {};
  return kColorNames[static_cast<size_t>(color)];
}

std::optional<int16_t> ColorFromName(std::string_view name) {
  name = TrimBlanks(name);
  // The index of the match is the colour itself. Numbers are not names here, so "11" gives
  // nullopt.
  for (size_t c = 0; c < kColorNames.size(); ++c)
    if (SameWord(name, kColorNames[c])) return static_cast<int16_t>(c);
  return std::nullopt;
}

}  // namespace zr
