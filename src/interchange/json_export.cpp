#include "interchange/json_export.h"

#include <charconv>

#include "interchange/data_rows.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

// The rows written straight into the text (the JSON library's objects cost
// more than the whole rest of the export); the import reads them back with
// the library, which the round-trip tests do for every byte a text can hold.
class JsonSink : public RowSink {
 public:
  explicit JsonSink(std::string& out) : out_(out) {}

  void BeginRow(TableKind table) override {
    OpenTablesUpTo(static_cast<int>(table));
    out_ += rowsInTable_++ == 0 ? "\n    {" : ",\n    {";
    table_ = table;
    fields_ = 0;
  }
  void Number(Field field, int64_t value) override {
    if (!Key(field)) return;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<size_t>(end - digits));
  }
  void Text(Field field, std::string_view cp437) override {
    if (!Key(field)) return;
    utf8_.clear();
    AppendCp437AsUtf8(utf8_, cp437);
    AppendString(utf8_);
  }
  void Word(Field field, std::string_view ascii) override {
    if (Key(field)) AppendString(ascii);
  }
  void EndRow() override { out_ += '}'; }

  void Finish() {
    OpenTablesUpTo(static_cast<int>(kAllTables.size()));
    out_ += "\n}\n";
  }

 private:
  // Closes the table being written and opens every table up to `table`,
  // so that an empty table is there too.
  void OpenTablesUpTo(int table) {
    while (open_ < table) {
      if (open_ >= 0) out_ += rowsInTable_ > 0 ? "\n  ]" : "]";
      ++open_;
      if (open_ == static_cast<int>(kAllTables.size())) return;
      out_ += open_ == 0 ? "{\n  \"" : ",\n  \"";
      out_ += TablePlural(kAllTables[static_cast<size_t>(open_)]);
      out_ += "\": [";
      rowsInTable_ = 0;
    }
  }

  bool Key(Field field) {
    const FieldInfo& info = InfoOf(field);
    if (info.jsonKey.empty() || !FieldBelongs(field, table_)) return false;
    if (fields_++ > 0) out_ += ',';
    out_ += '"';
    out_ += info.jsonKey;
    out_ += "\":";
    return true;
  }

  // A string with its quotes, backslashes and control characters escaped;
  // the runs between them are copied whole.
  void AppendString(std::string_view utf8) {
    out_ += '"';
    size_t run = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c != '"' && c != '\\' && c >= 0x20) continue;
      out_.append(utf8.substr(run, i - run));
      run = i + 1;
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[c >> 4];
        out_ += kHex[c & 0xF];
      }
    }
    out_.append(utf8.substr(run));
    out_ += '"';
  }

  std::string& out_;
  int open_ = -1;  // the table whose list is open
  int rowsInTable_ = 0;
  TableKind table_ = TableKind::People;
  int fields_ = 0;
  std::string utf8_;
};

}  // namespace

std::string DatasetJson(const Dataset& dataset) {
  std::string out;
  out.reserve(768 * 1024);
  JsonSink sink(out);
  WriteRows(dataset, sink);
  sink.Finish();
  return out;
}

}  // namespace zr
