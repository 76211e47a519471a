// What the CSV and JSON readers hand over: one row per record or category
// entry, each field with the place it came from. One set of rules turns the
// rows into a dataset, so both forms check the same things the same way.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "interchange/record_fields.h"
#include "interchange/text_position.h"

namespace zr {

struct FieldValue {
  enum class Type : uint8_t {
    Missing,  // not given
    Cell,     // a CSV field: a text that may spell a number or a word
    String,   // a JSON string
    Integer,  // a JSON integer
    Other,    // a JSON value of another type; `text` says which
  };
  Type type = Type::Missing;
  std::string text;
  int64_t integer = 0;
  size_t at = kWholeInput;  // byte offset in the input

  // Given and not an empty CSV field.
  bool Present() const { return type != Type::Missing && !(type == Type::Cell && text.empty()); }
};

struct InputRow {
  TableKind table = TableKind::People;
  size_t at = kWholeInput;
  std::array<FieldValue, kFieldCount> values;

  FieldValue& operator[](Field f) { return values[static_cast<size_t>(f)]; }
  const FieldValue& operator[](Field f) const { return values[static_cast<size_t>(f)]; }
};

// What a message calls each field: its JSON key or its CSV column.
using FieldLabels = std::array<std::string, kFieldCount>;
FieldLabels JsonLabels();
FieldLabels CsvLabels();

struct ImportRules {
  std::string_view source;  // the input text, for messages that name another line
  FieldLabels labels = CsvLabels();
  // The plain spreadsheet form: the faction and group names of the people
  // and events make the entries of those tables, in order of first
  // appearance, coloured from kSpreadsheetPalette; a description too long
  // for one line goes on into the second.
  bool spreadsheet = false;
  // Rows were left out after errors found in reading them: the dataset is
  // built only to find the errors of the rows that were kept.
  bool partial = false;
};

// The colours the spreadsheet form gives entries 1 to 20: the fourteen the
// category form offers, brightest and most unlike each other first (Yellow,
// LtCyan, LtRed, LtGreen, LtMagenta, LtWhite, LtBlue, Brown, Cyan, Red,
// Green, Magenta, White, Blue), then the first six again.
inline constexpr std::array<int16_t, kCategoryEntries> kSpreadsheetPalette = {
    14, 11, 12, 10, 13, 15, 9, 6, 3, 4, 2, 5, 7, 1, 14, 11, 12, 10, 13, 15};

// Counts the rows of each table as a reader hands them over, so that the
// reader stops at the first row past a table's limit (600 people, 600
// events, 20 entries of a category table) instead of keeping every row of
// a file that is far too large.
class RowLimits {
 public:
  // The most rows a dataset has: its records and the entries of its tables.
  static constexpr size_t kMostRows = size_t{2} * kMaxRecords + size_t{4} * kCategoryEntries;

  // False, with the error at `at`, for the first row past its table's limit.
  bool Admit(TableKind table, size_t at, Diagnostics& diagnostics);

 private:
  std::array<size_t, kAllTables.size()> counts_{};
};

// Builds the dataset from the rows, in the order given. Records that carry
// numbers are placed by them (every record of a table has one, or none
// does); records without are sorted by start year, earlier ones first, as
// the entry forms keep them. Texts are turned into code page 437 and cut to
// their bounds, with a warning for each. Returns false, leaving the dataset
// unspecified, when anything is wrong; the reasons are in `diagnostics`.
bool BuildDataset(const std::vector<InputRow>& rows, const ImportRules& rules, Diagnostics& diagnostics,
                  Dataset& dataset);

}  // namespace zr
