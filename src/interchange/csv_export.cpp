/*
 * Writes a dataset as CSV through a sink that WriteRows drives, and uses a second sink to count
 * texts that begin like a formula. For each row CsvSink writes the table word, then the values as
 * they are sent, then the line end. It tracks how many columns have begun, so fields that are not
 * sent become empty cells. Both passes leave out unset entries, so the count covers the same rows
 * as the export.
 */
#include "interchange/csv_export.h"

#include <array>
#include <charconv>

#include "interchange/csv_format.h"
#include "interchange/data_rows.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kNoColumn = -1;

// Each field's column after the table column, or kNoColumn.
std::array<int, kFieldCount> Columns() {
  std::array<int, kFieldCount> columns{};
  int next = 0;
  // The number grows only for fields that have a column, so it matches the order in which Header
  // writes the names.
  for (const FieldInfo& info : AllFields())
    columns[static_cast<size_t>(info.field)] = info.csvColumn.empty() ? kNoColumn : next++;
  return columns;
}

class CsvSink : public RowSink {
 public:
  explicit CsvSink(std::string& out) : out_(out), columns_(Columns()) {
    for (const int c : columns_)
      if (c != kNoColumn) ++columnCount_;
  }

  void Header() {
    out_ += "table";
    for (const FieldInfo& info : AllFields()) {
      if (info.csvColumn.empty()) continue;
      out_ += ',';
      out_ += info.csvColumn;
    }
    out_ += kLineEnd;
  }

  void BeginRow(TableKind table) override {
    out_ += TableWord(table);
    written_ = 0;
  }
  void Number(Field field, int64_t value) override {
    if (!Column(field)) return;
    // An int64_t needs at most 19 digits and a sign, so the conversion always fits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<size_t>(end - digits));
  }
  void Text(Field field, std::string_view cp437) override {
    if (!Column(field)) return;
    // The buffer is a member so that its memory is reused from one text to the next.
    utf8_.clear();
    AppendCp437AsUtf8(utf8_, cp437);
    AppendCsvField(out_, utf8_);
  }
  void Word(Field field, std::string_view ascii) override {
    // Words are written without quoting, so they must not contain a comma, a quote or a line end.
    if (Column(field)) out_ += ascii;
  }
  void EndRow() override {
    // Adds the commas of the columns not reached, so the line has as many cells as the header.
    for (; written_ < columnCount_; ++written_) out_ += ',';
    out_ += kLineEnd;
  }

 private:
  // Puts the commas up to the field's column; false when it has none.
  bool Column(Field field) {
    const int column = columns_[static_cast<size_t>(field)];
    if (column == kNoColumn) return false;
    // Fields must arrive in column order, since a comma once written cannot be taken back. With
    // written_ at 1, column 3 puts three commas and leaves written_ at 4, with columns 1 and 2
    // empty.
    for (; written_ <= column; ++written_) out_ += ',';
    return true;
  }

  std::string& out_;
  std::array<int, kFieldCount> columns_;
  int columnCount_ = 0;
  int written_ = 0;  // columns begun in this row
  std::string utf8_;
};

// Counts the texts of the rows that begin like a formula.
class FormulaSink : public RowSink {
 public:
  void BeginRow(TableKind) override { rowName_.clear(); }
  void Number(Field, int64_t) override {}
  void Word(Field, std::string_view) override {}
  void EndRow() override {}
  void Text(Field field, std::string_view cp437) override {
    for (const LinkField& link : kLinkFields)
      if (field == link.name) return;  // the entry's own row counts it
    // The name must be sent before the row's other texts; otherwise a match in one of those would
    // be reported with an empty name.
    if (field == Field::Name) rowName_ = cp437;
    if (cp437.empty() || std::string_view("=+-@").find(cp437.front()) == std::string_view::npos) return;
    // Only the first match stores a name, and it is the name of its row, not the text that
    // matched.
    if (found_.count++ == 0) found_.firstName = Cp437ToUtf8Text(rowName_);
  }
  const FormulaTexts& Found() const { return found_; }

 private:
  std::string rowName_;
  FormulaTexts found_;
};

}  // namespace

std::string DatasetCsv(const Dataset& dataset) {
  std::string out = "\xEF\xBB\xBF";
  out.reserve(size_t{640} * 1024);
  CsvSink sink(out);
  sink.Header();
  WriteRows(dataset, sink, UnsetEntries::LeftOut);
  return out;
}

FormulaTexts FormulaLikeTexts(const Dataset& dataset) {
  FormulaSink sink;
  WriteRows(dataset, sink, UnsetEntries::LeftOut);
  return sink.Found();
}

}  // namespace zr
