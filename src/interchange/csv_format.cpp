/*
 * Turns CSV text into rows of fields, and a single text back into a CSV field. The reader checks
 * the text for UTF-8 once, then moves pos_ forward only: Next collects a row by calling ReadField,
 * which passes a field that opens with a quote on to ReadQuoted. Both leave pos_ on the byte that
 * ended the field, and Next consumes that byte to tell a further field from the end of the row. A
 * fault fills error_, and from then on Next returns false.
 */
#include "interchange/csv_format.h"

#include <algorithm>
#include <cstdint>

#include "text/unicode_text.h"

namespace zr {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// What ends an unquoted field, or must be quoted in one.
bool IsSpecial(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

// The first special character from `from` on, or the size of the text.
size_t NextSpecial(std::string_view text, size_t from) {
  while (from < text.size() && !IsSpecial(text[from])) ++from;
  return from;
}

std::string_view TrimmedEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The blank test mirrors ReadField, which drops blanks outside quotes: " a" written bare would
// come back as "a".
bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (IsBlank(text.front()) || IsBlank(text.back())) return true;
  return NextSpecial(text, 0) < text.size();
}

}  // namespace

// A field written as "" counts as content, so the row ,, is empty but the row "",, is not.
bool CsvRow::Empty() const {
  return std::all_of(fields.begin(), fields.end(), [](const CsvField& f) { return f.text.empty() && !f.quoted; });
}

CsvReader::CsvReader(std::string_view bytes) : bytes_(bytes) {
  if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) pos_ = kByteOrderMark.size();
  // The offset found counts from behind the byte order mark, so pos_ is added to get a place in
  // the whole text.
  if (const size_t bad = FirstInvalidUtf8(bytes_.substr(pos_)); bad != std::string_view::npos)
    Fault(pos_ + bad, "this is not UTF-8 text (save the file as UTF-8)");
}

bool CsvReader::Next(CsvRow& row) {
  if (!Ok()) return false;
  // Empty lines are no rows.
  while (pos_ < bytes_.size() && IsLineEnd(bytes_[pos_])) ++pos_;
  if (pos_ >= bytes_.size()) return false;
  row.at = pos_;
  size_t used = 0;
  for (;;) {
    if (used == kMostFields) {
      Fault(pos_, "more than " + std::to_string(kMostFields) + " fields in one row");
      return false;
    }
    if (used == row.fields.size()) row.fields.emplace_back();
    CsvField& field = row.fields[used++];
    field.text.clear();
    field.quoted = false;
    if (!ReadField(field)) return false;
    // Only the end of the text stops the row here. After a comma the loop runs once more, so "a,"
    // gives two fields, the second empty.
    if (pos_ >= bytes_.size()) break;
    const char c = bytes_[pos_++];
    if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    if (c != ',') break;  // a line end
  }
  // Drops the fields left over when the row before was longer.
  row.fields.resize(used);
  return true;
}

bool CsvReader::ReadField(CsvField& field) {
  const size_t start = pos_;
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') return ReadQuoted(field);
  const size_t end = NextSpecial(bytes_, pos_);
  if (end < bytes_.size() && bytes_[end] == '"') {
    Fault(end, "a quote inside a field that does not begin with one (put the field in quotes and double the "
               "quote)");
    return false;
  }
  // An empty field has no first character; its place is where it starts, before any blanks.
  field.at = end == pos_ ? start : pos_;
  field.text.assign(TrimmedEnd(bytes_.substr(pos_, end - pos_)));
  pos_ = end;
  return true;
}

bool CsvReader::ReadQuoted(CsvField& field) {
  field.quoted = true;
  field.at = pos_;
  ++pos_;  // the opening quote
  for (;;) {
    // For "a""b" the first pass appends a and one quote, the second appends b and finds no quote
    // behind the closing one, giving a"b.
    const size_t quote = bytes_.find('"', pos_);
    if (quote == std::string_view::npos) {
      Fault(field.at, "this quoted field is never closed");
      return false;
    }
    field.text.append(bytes_.substr(pos_, quote - pos_));
    pos_ = quote + 1;
    if (pos_ >= bytes_.size() || bytes_[pos_] != '"') break;
    field.text += '"';  // a doubled quote
    ++pos_;
  }
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) {
    Fault(pos_, "after a closing quote only a comma or the end of the line may follow");
    return false;
  }
  return true;
}

void CsvReader::Fault(size_t at, std::string message) {
  errorAt_ = at;
  error_ = std::move(message);
}

CsvParse ParseCsv(std::string_view bytes) {
  CsvReader reader(bytes);
  CsvParse parse;
  CsvRow row;
  while (reader.Next(row)) parse.rows.push_back(row);
  parse.ok = reader.Ok();
  parse.errorAt = reader.ErrorAt();
  parse.error = reader.Error();
  return parse;
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (!NeedsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  // Each pass copies up to and including a quote, then adds its double.
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out += '"';
    text.remove_prefix(quote + 1);
  }
  out += text;
  out += '"';
}

}  // namespace zr
