/*
 * Builds the dataset as one CSV text in memory: a byte order mark, a header line, then a line for
 * each row that ForEachOutputRow emits. Header and rows walk AllFields with the same filter, which
 * keeps values under their column names.
 */
#include "export/csv_export.h"

#include "export/csv_format.h"
#include "export/data_rows.h"

namespace zr {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendHeader(std::string& out) {
  out += "table";
  for (const FieldInfo& info : AllFields()) {
    if (info.csvColumn.empty()) continue;
    out += ',';
    out += info.csvColumn;
  }
  out += kLineEnd;
}

void AppendRow(std::string& out, const OutputRow& row) {
  out += TableWord(row.table);
  for (const FieldInfo& info : AllFields()) {
    if (info.csvColumn.empty()) continue;
    out += ',';
    const OutputValue& v = row[info.field];
    // The comma is already written, so an absent value leaves an empty cell and later columns keep
    // their place.
    if (!v.present) continue;
    if (v.number) {
      out += std::to_string(v.integer);
    } else {
      AppendCsvField(out, v.text);
    }
  }
  out += kLineEnd;
}

}  // namespace

std::string DatasetCsv(const Dataset& dataset) {
  std::string out = "\xEF\xBB\xBF";
  out.reserve(512 * 1024);
  AppendHeader(out);
  ForEachOutputRow(dataset, [&out](const OutputRow& row) { AppendRow(out, row); });
  return out;
}

}  // namespace zr
