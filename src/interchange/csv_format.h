// Comma-separated values as RFC 4180 has them: fields separated by commas,
// rows by line ends, a field holding a comma, a quote or a line end put in
// quotes with its quotes doubled. The reader also takes what spreadsheets
// and people write: LF or CR alone as a line end, a UTF-8 byte order mark,
// empty lines (skipped), blanks around a field (dropped outside quotes).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "interchange/text_position.h"

namespace zr {

// Places are byte offsets into the text given to ParseCsv (PositionOf gives
// their line and column).
struct CsvField {
  std::string text;
  bool quoted = false;
  size_t at = 0;  // of its first character (the quote for a quoted one)
};

struct CsvRow {
  std::vector<CsvField> fields;
  size_t at = 0;
  // Every field empty, as a spreadsheet writes for a row it holds nothing in.
  bool Empty() const;
};

struct CsvParse {
  std::vector<CsvRow> rows;
  bool ok = true;
  size_t errorAt = 0;
  std::string error;
};

// Reads a CSV text row by row. Stops at the first fault: bytes that are not
// UTF-8, a quote inside a field that does not begin with one, something
// after a closing quote other than a comma or a line end, a quote never
// closed, a row of more than kMostFields fields.
class CsvReader {
 public:
  // No table of a dataset has a tenth as many columns; a longer row is a
  // fault rather than millions of fields kept.
  static constexpr size_t kMostFields = 1000;

  explicit CsvReader(std::string_view bytes);
  // The next row into `row` (its fields' storage is reused); false at the
  // end of the text or at a fault.
  bool Next(CsvRow& row);
  bool Ok() const { return error_.empty(); }
  size_t ErrorAt() const { return errorAt_; }
  const std::string& Error() const { return error_; }

 private:
  bool ReadField(CsvField& field);
  bool ReadQuoted(CsvField& field);
  void Fault(size_t at, std::string message);

  std::string_view bytes_;
  size_t pos_ = 0;
  size_t errorAt_ = 0;
  std::string error_;
};

// Every row of a CSV text, or the first fault.
CsvParse ParseCsv(std::string_view bytes);

// Appends one field, in quotes when it holds a comma, a quote, a line end
// or a blank or tab at either end (which the reader would drop otherwise).
void AppendCsvField(std::string& out, std::string_view text);

}  // namespace zr
