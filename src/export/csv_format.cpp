/*
 * Reads CSV bytes into rows of fields, and quotes texts for writing. One cursor, pos_, moves
 * forward through the bytes: Run loops over lines, ReadRow over fields, and ReadField hands over
 * to ReadQuoted at an opening quote. A fault is recorded in result_ and a false return ends the
 * loops, leaving the rows completed before it. A parser serves a single Run, because the result is
 * moved out.
 */
#include "export/csv_format.h"

#include <algorithm>
#include <cstdint>

#include "export/unicode_text.h"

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

class CsvParser {
 public:
  explicit CsvParser(std::string_view bytes) : bytes_(bytes) {}

  CsvParse Run() {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) pos_ = kByteOrderMark.size();
    // The search starts after the mark, so pos_ is added back to make the fault's offset count
    // from the start of the bytes.
    if (const size_t bad = FirstInvalidUtf8(bytes_.substr(pos_)); bad != std::string_view::npos) {
      Fault(pos_ + bad, "this is not UTF-8 text (save the file as UTF-8)");
      return std::move(result_);
    }
    while (!AtEnd()) {
      if (IsLineEnd(Peek())) {  // an empty line
        SkipLineEnd();
        continue;
      }
      CsvRow row;
      row.at = pos_;
      if (!ReadRow(row)) break;
      result_.rows.push_back(std::move(row));
    }
    return std::move(result_);
  }

 private:
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  char Peek() const { return bytes_[pos_]; }

  void SkipLineEnd() {
    const bool cr = Peek() == '\r';
    ++pos_;
    // CR LF is one line end; without this step the LF would be taken for an empty line of its own.
    if (cr && !AtEnd() && Peek() == '\n') ++pos_;
  }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++pos_;
  }

  bool ReadRow(CsvRow& row) {
    for (;;) {
      CsvField field;
      if (!ReadField(field)) return false;
      row.fields.push_back(std::move(field));
      // The end is tested only after a field is read, so "a," at the end of the input gives two
      // fields, the second one empty.
      if (AtEnd()) return true;
      if (IsLineEnd(Peek())) {
        SkipLineEnd();
        return true;
      }
      ++pos_;  // the comma
    }
  }

  bool ReadField(CsvField& field) {
    const size_t start = pos_;
    SkipBlanks();
    if (!AtEnd() && Peek() == '"') return ReadQuoted(field);
    const size_t end = NextSpecial(bytes_, pos_);
    if (end < bytes_.size() && bytes_[end] == '"') {
      Fault(end, "a quote inside a field that does not begin with one (put the field in quotes and double the "
                 "quote)");
      return false;
    }
    // A field with nothing but blanks is placed where it began, before the blanks; any other at
    // its first character that is not blank.
    field.at = end == pos_ ? start : pos_;
    field.text = std::string(TrimmedEnd(bytes_.substr(pos_, end - pos_)));
    pos_ = end;
    return true;
  }

  bool ReadQuoted(CsvField& field) {
    field.quoted = true;
    field.at = pos_;
    ++pos_;  // the opening quote
    for (;;) {
      // Only quotes are searched for, so commas and line ends inside are kept as text. For "a""b"
      // the first pass appends a and one quote, the second appends b and leaves the loop.
      const size_t quote = bytes_.find('"', pos_);
      if (quote == std::string_view::npos) {
        Fault(field.at, "this quoted field is never closed");
        return false;
      }
      field.text.append(bytes_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      if (AtEnd() || Peek() != '"') break;
      field.text += '"';  // a doubled quote
      ++pos_;
    }
    SkipBlanks();
    if (!AtEnd() && Peek() != ',' && !IsLineEnd(Peek())) {
      Fault(pos_, "after a closing quote only a comma or the end of the line may follow");
      return false;
    }
    return true;
  }

  void Fault(size_t at, std::string message) {
    result_.ok = false;
    result_.errorAt = at;
    result_.error = std::move(message);
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  CsvParse result_;
};

bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  // ReadField drops blanks around an unquoted field, so a text that begins or ends with one needs
  // quotes to survive a round trip.
  if (IsBlank(text.front()) || IsBlank(text.back())) return true;
  return NextSpecial(text, 0) < text.size();
}

}  // namespace

bool CsvRow::Empty() const {
  // A quoted field counts as content even without text: the row ,, is empty, but "", is not.
  return std::all_of(fields.begin(), fields.end(), [](const CsvField& f) { return f.text.empty() && !f.quoted; });
}

CsvParse ParseCsv(std::string_view bytes) { return CsvParser(bytes).Run(); }

void AppendCsvField(std::string& out, std::string_view text) {
  if (!NeedsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  // Each pass copies the text up to and including a quote, adds a second quote and drops the
  // copied part. For a"b the loop writes a"" and leaves b for the append below.
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out += '"';
    text.remove_prefix(quote + 1);
  }
  out += text;
  out += '"';
}

}  // namespace zr
