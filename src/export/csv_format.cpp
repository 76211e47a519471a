#include "export/csv_format.h"

#include <algorithm>
#include <cstdint>

#include "export/unicode_text.h"

namespace zr {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Walks the text byte by byte, keeping the line and the column of the
// character at hand.
class CsvCursor {
 public:
  explicit CsvCursor(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  char Peek() const { return bytes_[pos_]; }
  TextPosition Here() const { return {line_, column_}; }

  void Advance() {
    const char c = bytes_[pos_++];
    if (c == '\n' || (c == '\r' && (AtEnd() || Peek() != '\n'))) {
      ++line_;
      column_ = 1;
    } else if (c != '\r' && (static_cast<uint8_t>(c) & 0xC0) != 0x80) {
      ++column_;
    }
  }

  // Past CR LF, LF or CR.
  void SkipLineEnd() {
    const bool cr = Peek() == '\r';
    Advance();
    if (cr && !AtEnd() && Peek() == '\n') Advance();
  }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) Advance();
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class CsvParser {
 public:
  explicit CsvParser(std::string_view bytes) : bytes_(bytes), in_(bytes) {}

  CsvParse Run() {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      bytes_.remove_prefix(kByteOrderMark.size());
      in_ = CsvCursor(bytes_);
    }
    if (const size_t bad = FirstInvalidUtf8(bytes_); bad != std::string_view::npos) {
      Fault(PositionOf(bytes_, bad), "this is not UTF-8 text (save the file as UTF-8)");
      return std::move(result_);
    }
    while (!in_.AtEnd()) {
      if (IsLineEnd(in_.Peek())) {  // an empty line
        in_.SkipLineEnd();
        continue;
      }
      CsvRow row;
      row.at = in_.Here();
      if (!ReadRow(row)) break;
      result_.rows.push_back(std::move(row));
    }
    return std::move(result_);
  }

 private:
  bool ReadRow(CsvRow& row) {
    for (;;) {
      CsvField field;
      if (!ReadField(field)) return false;
      row.fields.push_back(std::move(field));
      if (in_.AtEnd()) return true;
      if (IsLineEnd(in_.Peek())) {
        in_.SkipLineEnd();
        return true;
      }
      in_.Advance();  // the comma
    }
  }

  bool ReadField(CsvField& field) {
    const TextPosition start = in_.Here();
    in_.SkipBlanks();
    if (!in_.AtEnd() && in_.Peek() == '"') return ReadQuoted(field);
    field.at = in_.AtEnd() || IsLineEnd(in_.Peek()) || in_.Peek() == ',' ? start : in_.Here();
    while (!in_.AtEnd() && in_.Peek() != ',' && !IsLineEnd(in_.Peek())) {
      if (in_.Peek() == '"') {
        Fault(in_.Here(), "a quote inside a field that does not begin with one (put the field in quotes "
                          "and double the quote)");
        return false;
      }
      field.text += in_.Peek();
      in_.Advance();
    }
    field.text = std::string(TrimBlanksOf(field.text));
    return true;
  }

  bool ReadQuoted(CsvField& field) {
    field.quoted = true;
    field.at = in_.Here();
    in_.Advance();  // the opening quote
    for (;;) {
      if (in_.AtEnd()) {
        Fault(field.at, "this quoted field is never closed");
        return false;
      }
      const char c = in_.Peek();
      in_.Advance();
      if (c != '"') {
        field.text += c;
        continue;
      }
      if (!in_.AtEnd() && in_.Peek() == '"') {  // a doubled quote
        field.text += '"';
        in_.Advance();
        continue;
      }
      break;
    }
    in_.SkipBlanks();
    if (!in_.AtEnd() && in_.Peek() != ',' && !IsLineEnd(in_.Peek())) {
      Fault(in_.Here(), "after a closing quote only a comma or the end of the line may follow");
      return false;
    }
    return true;
  }

  static std::string_view TrimBlanksOf(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
  }

  void Fault(TextPosition at, std::string message) {
    result_.ok = false;
    result_.errorAt = at;
    result_.error = std::move(message);
  }

  std::string_view bytes_;
  CsvCursor in_;
  CsvParse result_;
};

bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (IsBlank(text.front()) || IsBlank(text.back())) return true;
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

bool CsvRow::Empty() const {
  return std::all_of(fields.begin(), fields.end(), [](const CsvField& f) { return f.text.empty() && !f.quoted; });
}

CsvParse ParseCsv(std::string_view bytes) { return CsvParser(bytes).Run(); }

void AppendCsvField(std::string& out, std::string_view text) {
  if (!NeedsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace zr
