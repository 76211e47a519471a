#include "interchange/json_import.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "interchange/import_rows.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// The offset of the next byte the parser will read.
struct Cursor {
  size_t offset = 0;
};

// Hands the parser one byte at a time and keeps the cursor up to date, so
// that every event of the parse knows where in the text it stands.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, Cursor* cursor) : at_(at), cursor_(cursor) {}
  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    ++cursor_->offset;
    ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const TrackingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  Cursor* cursor_;
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Builds the rows from the parser's events. Levels: 1 inside the file's
// object, 2 inside a table's list, 3 inside a record, 4 inside a value that
// should not be a list or object. Whatever is wrong is reported once and
// its contents passed over.
class RowsHandler : public nlohmann::json_sax<Json> {
 public:
  RowsHandler(std::string_view bytes, const Cursor& cursor, Diagnostics& diagnostics, std::vector<InputRow>& rows)
      : bytes_(bytes), cursor_(cursor), diag_(diagnostics), rows_(rows) {}

  bool null() override { return Scalar(Other("null")); }
  bool boolean(bool value) override { return Scalar(Other(value ? "true" : "false")); }
  bool number_integer(number_integer_t value) override { return Scalar(Integer(value)); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value <= static_cast<number_unsigned_t>(INT64_MAX)) return Scalar(Integer(static_cast<int64_t>(value)));
    return Scalar(Integer(INT64_MAX, std::to_string(value)));
  }
  bool number_float(number_float_t, const string_t& text) override {
    // A whole number too long for 64 bits comes as a fraction; it is only
    // out of range.
    const bool negative = !text.empty() && text.front() == '-';
    const bool whole = text.size() > (negative ? 1u : 0u) &&
                       text.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
    if (whole) return Scalar(Integer(negative ? INT64_MIN : INT64_MAX, text));
    return Scalar(Other("the number " + text));
  }
  bool string(string_t& value) override {
    FieldValue v;
    v.type = FieldValue::Type::String;
    v.text = value;
    v.at = valueAt_;
    return Scalar(std::move(v));
  }
  bool binary(binary_t&) override { return Scalar(Other("binary data")); }

  bool start_object(std::size_t) override {
    const size_t at = TokenStart();
    ++level_;
    if (Ignoring()) return true;
    switch (level_) {
      case 1: return true;
      case 2: return Wrong(at, NeedList("an object"));
      case 3:
        row_ = InputRow{};
        row_.table = table_;
        row_.at = at;
        seen_.reset();
        return true;
      default: return Wrong(at, "", "an object");
    }
  }

  bool start_array(std::size_t) override {
    const size_t at = TokenStart();
    ++level_;
    if (Ignoring()) return true;
    switch (level_) {
      case 1:
        diag_.Fail(at, std::string(kTopNeeded));
        return false;
      case 2:
        if (!tableOk_) ignoreFrom_ = level_;
        return true;
      case 3: return Wrong(at, NeedObject("a list"));
      default: return Wrong(at, "", "a list");
    }
  }

  bool end_object() override {
    TokenStart();
    return End();
  }
  bool end_array() override {
    TokenStart();
    return End();
  }

  bool key(string_t& name) override {
    TokenStart();
    if (Ignoring()) return true;
    valueAt_ = ValueStart();
    return level_ == 1 ? TableKey(name) : FieldKey(name);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    if (const size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    diag_.Fail(position > 0 ? position - 1 : 0, "not JSON: " + what);
    return false;
  }

 private:
  static constexpr std::string_view kTopNeeded =
      "the file must hold one object: {\"people\": [...], \"events\": [...], ...}";

  bool Ignoring() const { return ignoreFrom_ > 0 && level_ >= ignoreFrom_; }

  bool End() {
    if (!Ignoring() && level_ == 3) rows_.push_back(std::move(row_));
    --level_;
    if (ignoreFrom_ > level_) ignoreFrom_ = 0;
    return Going();
  }

  // Where the token of the event at hand began: the first byte after the
  // previous event's token that is no blank and no separator. Called once
  // by every event.
  size_t TokenStart() {
    const size_t start = Skipped(last_, ",:");
    last_ = cursor_.offset;
    return start;
  }

  // Where the value after a key begins: past the blanks and the colon.
  size_t ValueStart() const { return Skipped(cursor_.offset, ":"); }

  size_t Skipped(size_t at, std::string_view separators) const {
    while (at < bytes_.size()) {
      const char ch = bytes_[at];
      if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n' && separators.find(ch) == std::string_view::npos) break;
      ++at;
    }
    return at;
  }

  FieldValue Other(std::string what) const {
    FieldValue v;
    v.type = FieldValue::Type::Other;
    v.text = std::move(what);
    v.at = valueAt_;
    return v;
  }

  // `spelled`: how a number beyond 64 bits was written.
  FieldValue Integer(int64_t value, std::string spelled = {}) const {
    FieldValue v;
    v.type = FieldValue::Type::Integer;
    v.integer = value;
    v.text = std::move(spelled);
    v.at = valueAt_;
    return v;
  }

  bool Going() const { return !diag_.Full(); }

  std::string NeedList(const std::string& given) const {
    return std::string(TablePlural(table_)) + ": a list [...] is needed, not " + given;
  }
  std::string NeedObject(const std::string& given) const {
    return std::string(TablePlural(table_)) + ": each " + std::string(TableWord(table_)) +
           " must be an object {...}, not " + given;
  }

  // A list or object where it does not belong: reported (or, as a field's
  // value, kept as a value of the wrong type) and its contents passed over.
  bool Wrong(size_t at, const std::string& message, std::string asValue = {}) {
    ignoreFrom_ = level_;
    if (level_ == 2 && !tableOk_) return true;  // an unknown table, already reported
    if (!message.empty()) diag_.Fail(at, message);
    if (!asValue.empty() && field_) row_[*field_] = Other(std::move(asValue));
    return Going();
  }

  bool Scalar(FieldValue v) {
    const size_t start = TokenStart();
    if (Ignoring()) return true;
    switch (level_) {
      case 0:
        diag_.Fail(0, std::string(kTopNeeded));
        return false;
      case 1:
        if (tableOk_) diag_.Fail(v.at, NeedList(Shown(v)));
        break;
      case 2: diag_.Fail(start, NeedObject(Shown(v))); break;
      default:
        if (field_) row_[*field_] = std::move(v);
    }
    return Going();
  }

  static std::string Shown(const FieldValue& v) {
    switch (v.type) {
      case FieldValue::Type::Integer: return "the number " + (v.text.empty() ? std::to_string(v.integer) : v.text);
      case FieldValue::Type::String: return "the text " + Quoted(v.text);
      default: return v.text;
    }
  }

  bool TableKey(const std::string& name) {
    tableOk_ = false;
    for (const TableKind table : kAllTables) {
      if (name != TablePlural(table)) continue;
      table_ = table;
      const auto bit = static_cast<size_t>(table);
      if (tablesSeen_[bit]) {
        diag_.Fail(valueAt_, Quoted(name) + " is given twice");
      } else {
        tableOk_ = true;
      }
      tablesSeen_[bit] = true;
      return Going();
    }
    diag_.Fail(valueAt_, "unknown table " + Quoted(name) + " (people, events, factions, vocations, groups, nations)");
    return Going();
  }

  bool FieldKey(const std::string& name) {
    field_.reset();
    const std::optional<Field> field = FieldFromJsonKey(name);
    if (!field || !FieldBelongs(*field, table_)) {
      diag_.Fail(valueAt_, "unknown field " + Quoted(name) + " of a " + std::string(TableWord(table_)));
      return Going();
    }
    const auto bit = static_cast<size_t>(*field);
    if (seen_[bit]) {
      diag_.Fail(valueAt_, Quoted(name) + " is given twice");
      return Going();
    }
    seen_[bit] = true;
    field_ = field;
    return true;
  }

  std::string_view bytes_;
  const Cursor& cursor_;
  Diagnostics& diag_;
  std::vector<InputRow>& rows_;
  int level_ = 0;
  int ignoreFrom_ = 0;  // the level from which everything is passed over; 0 for none
  TableKind table_ = TableKind::People;
  bool tableOk_ = false;
  std::optional<Field> field_;
  std::bitset<kFieldCount> seen_;
  std::bitset<kAllTables.size()> tablesSeen_;
  InputRow row_;
  size_t valueAt_ = 0;
  size_t last_ = 0;  // where the previous event's token ended
};

}  // namespace

bool ReadJsonDataset(std::string_view bytes, Diagnostics& diagnostics, Dataset& dataset) {
  // Offsets count from after a byte order mark, which the parser would skip.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  bool built = false;
  if (const size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
    diagnostics.Fail(bad, "this is not UTF-8 text (save the file as UTF-8)");
  } else {
    std::vector<InputRow> rows;
    rows.reserve(bytes.size() / 256 + 16);  // a record takes a few hundred bytes
    Cursor cursor;
    RowsHandler handler(bytes, cursor, diagnostics, rows);
    const bool parsed = Json::sax_parse(TrackingIterator(bytes.data(), &cursor),
                                        TrackingIterator(bytes.data() + bytes.size(), &cursor), &handler);
    if (parsed && !diagnostics.Failed()) {
      ImportRules rules;
      rules.source = bytes;
      rules.labels = JsonLabels();
      built = BuildDataset(rows, rules, diagnostics, dataset);
    }
  }
  diagnostics.Locate(bytes);
  return built;
}

}  // namespace zr
