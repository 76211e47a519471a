/*
 * Builds the dataset as JSON text with one array for each table. Each row is dumped to a single
 * line and added to its table's string as it arrives; the strings are then joined in kAllTables
 * order, so no JSON tree of the whole dataset is held.
 */
#include "export/json_export.h"

#include <nlohmann/json.hpp>

#include <array>

#include "export/data_rows.h"

namespace zr {
namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps insertion order, so the keys follow AllFields.
Json RowObject(const OutputRow& row) {
  Json object = Json::object();
  for (const FieldInfo& info : AllFields()) {
    const OutputValue& v = row[info.field];
    if (info.jsonKey.empty() || !v.present || !FieldBelongs(info.field, row.table)) continue;
    if (v.number) {
      object[std::string(info.jsonKey)] = v.integer;
    } else {
      object[std::string(info.jsonKey)] = v.text;
    }
  }
  return object;
}

}  // namespace

std::string DatasetJson(const Dataset& dataset) {
  // Table kinds are used as indexes here, so their values must stay below the size of kAllTables.
  std::array<std::string, kAllTables.size()> tables;
  ForEachOutputRow(dataset, [&tables](const OutputRow& row) {
    std::string& body = tables[static_cast<size_t>(row.table)];
    body += body.empty() ? "\n    " : ",\n    ";
    body += RowObject(row).dump();
  });
  std::string out = "{";
  for (const TableKind table : kAllTables) {
    const std::string& body = tables[static_cast<size_t>(table)];
    out += table == TableKind::People ? "\n  \"" : ",\n  \"";
    out += TablePlural(table);
    out += "\": [";
    out += body;
    out += body.empty() ? "]" : "\n  ]";
  }
  out += "\n}\n";
  return out;
}

}  // namespace zr
