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

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Builds the rows from the parser's events. Levels: 1 inside the file's
// object, 2 inside a table's list, 3 inside a record, 4 inside a value that
// should not be a list or object. Whatever is wrong is reported once and
// its contents passed over.
class RowsHandler : public nlohmann::json_sax<Json> {
 public:
  RowsHandler(std::string_view bytes, Diagnostics& diagnostics, std::vector<InputRow>& rows)
      : bytes_(bytes), diag_(diagnostics), rows_(rows) {}

  bool null() override { return Scalar(Other("null"), Token::Word); }
  bool boolean(bool value) override { return Scalar(Other(value ? "true" : "false"), Token::Word); }
  bool number_integer(number_integer_t value) override { return Scalar(Integer(value), Token::Number); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value <= static_cast<number_unsigned_t>(INT64_MAX))
      return Scalar(Integer(static_cast<int64_t>(value)), Token::Number);
    return Scalar(Integer(INT64_MAX, std::to_string(value)), Token::Number);
  }
  bool number_float(number_float_t, const string_t& text) override {
    // A whole number too long for 64 bits comes as a fraction; it is only
    // out of range.
    const bool negative = !text.empty() && text.front() == '-';
    const bool whole = text.size() > (negative ? 1u : 0u) &&
                       text.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
    if (whole) return Scalar(Integer(negative ? INT64_MIN : INT64_MAX, text), Token::Number);
    return Scalar(Other("the number " + text), Token::Number);
  }
  bool string(string_t& value) override {
    FieldValue v;
    v.type = FieldValue::Type::String;
    v.text = value;  // a copy: the parser keeps its buffer for the next string
    v.at = valueAt_;
    return Scalar(std::move(v), Token::String);
  }
  bool binary(binary_t&) override { return Scalar(Other("binary data"), Token::Word); }

  bool start_object(std::size_t) override {
    const size_t at = TokenStart(Token::Mark);
    ++level_;
    if (Ignoring()) return true;
    switch (level_) {
      case 1: return true;
      case 2: return Wrong(at, NeedList("an object"));
      case 3:
        // Filled in place; taken back if it does not count.
        row_ = &rows_.emplace_back();
        row_->table = table_;
        row_->at = at;
        seen_.reset();
        return true;
      default: return Wrong(at, "", "an object");
    }
  }

  bool start_array(std::size_t) override {
    const size_t at = TokenStart(Token::Mark);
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
    TokenStart(Token::Mark);
    return End();
  }
  bool end_array() override {
    TokenStart(Token::Mark);
    return End();
  }

  bool key(string_t& name) override {
    TokenStart(Token::String);
    if (Ignoring()) return true;
    valueAt_ = ValueStart();
    return level_ == 1 ? TableKey(name) : FieldKey(name);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    if (const size_t colon = what.find(": "); colon != std::string::npos) {
      what = what.substr(colon + 2);
    } else if (what.starts_with("[json.exception.")) {
      if (const size_t bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    }
    // The parser quotes the text it stopped in, which may be the whole file.
    constexpr size_t kShown = 160;
    if (what.size() > kShown) {
      size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80) --cut;
      what.resize(cut);
      what += "...";
    }
    diag_.Fail(position > 0 ? position - 1 : 0, "not JSON: " + what);
    return false;
  }

 private:
  static constexpr std::string_view kTopNeeded =
      "the file must hold one object: {\"people\": [...], \"events\": [...], ...}";

  bool Ignoring() const { return ignoreFrom_ > 0 && level_ >= ignoreFrom_; }

  bool End() {
    if (!Ignoring() && level_ == 3) {
      // The rest of a file this large is not read.
      if (!limits_.Admit(row_->table, row_->at, diag_)) {
        rows_.pop_back();
        return false;
      }
      row_ = nullptr;
    }
    --level_;
    if (ignoreFrom_ > level_) ignoreFrom_ = 0;
    return Going();
  }

  // What a token is, for finding where it ends: one character ({, [, ], }),
  // a string, a number, or a word (true, false, null).
  enum class Token : uint8_t { Mark, String, Number, Word };

  // Where the token of the event at hand began: the first byte after the
  // previous event's token that is no blank and no separator. Called once
  // by every event, in order. The parser has read the token whole, so it is
  // well formed: its end is found without checking it again.
  size_t TokenStart(Token token) {
    const size_t start = Skipped(last_, true);
    last_ = TokenEnd(start, token);
    return start;
  }

  size_t TokenEnd(size_t at, Token token) const {
    const size_t size = bytes_.size();
    switch (token) {
      case Token::Mark: return at + 1;
      case Token::String:
        // The first quote after the opening one that no odd run of
        // backslashes escapes.
        for (size_t from = at + 1;;) {
          const size_t quote = bytes_.find('"', from);
          if (quote == std::string_view::npos) return size;
          size_t backslashes = 0;
          while (quote - backslashes > at + 1 && bytes_[quote - backslashes - 1] == '\\') ++backslashes;
          if (backslashes % 2 == 0) return quote + 1;
          from = quote + 1;
        }
      case Token::Number:
      case Token::Word:
        while (at < size && IsTokenCharacter(bytes_[at])) ++at;
        return at;
    }
    return at;
  }

  static bool IsTokenCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' ||
           c == '.';
  }

  // Where the value after a key begins: past the blanks and the colon.
  size_t ValueStart() const { return Skipped(last_, false); }

  // Past blanks and colons, and commas too when `commas`.
  size_t Skipped(size_t at, bool commas) const {
    while (at < bytes_.size()) {
      const char ch = bytes_[at];
      if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n' && ch != ':' && !(commas && ch == ',')) break;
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
    if (!asValue.empty() && field_ && row_) (*row_)[*field_] = Other(std::move(asValue));
    return Going();
  }

  bool Scalar(FieldValue v, Token token) {
    const size_t start = TokenStart(token);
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
        if (field_ && row_) (*row_)[*field_] = std::move(v);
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
  Diagnostics& diag_;
  std::vector<InputRow>& rows_;
  int level_ = 0;
  int ignoreFrom_ = 0;  // the level from which everything is passed over; 0 for none
  TableKind table_ = TableKind::People;
  bool tableOk_ = false;
  std::optional<Field> field_;
  std::bitset<kFieldCount> seen_;
  std::bitset<kAllTables.size()> tablesSeen_;
  InputRow* row_ = nullptr;  // the record being read, the last of rows_
  RowLimits limits_;
  size_t valueAt_ = 0;
  size_t last_ = 0;  // where the previous event's token ended
};

}  // namespace

bool ReadJsonDataset(std::string_view bytes, Diagnostics& diagnostics, Dataset& dataset) {
  // Offsets count from after a byte order mark, which the parser would skip.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  bool built = false;
  std::vector<InputRow> rows;
  rows.reserve(std::min(bytes.size() / 256 + 16, RowLimits::kMostRows));  // a record takes a few hundred bytes
  Diagnostics found;
  RowsHandler handler(bytes, found, rows);
  // The parser takes only well-formed UTF-8: a text it reads whole is UTF-8.
  // One it stops on may not be, and that alone is then said.
  const bool parsed = Json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &handler);
  const size_t bad = parsed ? std::string_view::npos : FirstInvalidUtf8(bytes);
  if (bad != std::string_view::npos) {
    diagnostics.Fail(bad, "this is not UTF-8 text (save the file as UTF-8)");
  } else {
    diagnostics = std::move(found);
    // Once the whole text is read, the rows are checked even after errors
    // found in reading them, so that every fault is reported.
    if (parsed && !diagnostics.Full()) {
      ImportRules rules;
      rules.source = bytes;
      rules.labels = JsonLabels();
      rules.partial = diagnostics.Failed();
      built = BuildDataset(rows, rules, diagnostics, dataset) && !rules.partial;
    }
  }
  diagnostics.Locate(bytes);
  return built;
}

}  // namespace zr
