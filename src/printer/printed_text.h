// What the printer's bytes say, for the destinations that are not a PC
// printer: the same pages as UTF-8 text, and the pages one by one as a
// printer lays them on paper.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// A printer's paper: 80 columns, 66 lines (10 characters and 6 lines to the
// inch on 11 inches).
inline constexpr int kPrintedColumns = 80;
inline constexpr int kPrintedLines = 66;

// One printed page: its lines in UTF-8, none longer than 80 characters and no
// more than 66 of them.
using PrintedPage = std::vector<std::string>;

// How the PDF destination has its pages drawn: the PDF's bytes, or nothing
// with `error` saying why.
using PagesToPdf = std::function<std::optional<std::string>(const std::vector<PrintedPage>& pages, std::string& error)>;

// The printer's bytes as UTF-8 text: each code page 437 byte becomes its
// glyph (the box and block characters of the charts included), CR LF
// becomes LF and a form feed stays, as the page break. A CR at the end of
// one piece waits for the next, so a line end split between two writes reads
// as one.
class PrintedText {
 public:
  std::string Translate(std::string_view bytes);
  // What is still held back at the end.
  std::string Finish();

 private:
  bool pendingCr_ = false;
};

// The pages of the printer's bytes as paper shows them: a form feed starts a
// new page, a line longer than 80 characters goes on in the next line, a
// page longer than 66 lines on the next page, as on a printer's paper. A
// carriage return alone prints nothing of its own. Pages holding nothing but
// blanks are left out: a form feed at the top of a new sheet ejects nothing.
std::vector<PrintedPage> PrintedPages(std::string_view bytes);

}  // namespace zr
