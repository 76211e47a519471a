// Printed pages as a PDF: what a PC printer puts on paper, one PDF page per
// printed page, set in DejaVu Sans Mono (it has every glyph of code page
// 437), 80 columns fitted to the paper's width and 66 lines to its height,
// as a printer of 10 characters and 6 lines to the inch would.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pictures/paper.h"
#include "printer/printed_text.h"

namespace zr {

inline constexpr const char* kPrintedFont = "DejaVu Sans Mono";

// Where the characters of a printed page go, in points.
struct PrintedPageGeometry {
  double width = 0;  // of the page
  double height = 0;
  double left = 0;        // of column 1
  double top = 0;         // of line 1
  double pitch = 0;       // one column
  double lineHeight = 0;  // one line
  double fontSize = 0;
};

PrintedPageGeometry PrintedPageGeometryOf(Paper paper);

// The PDF of the pages, or nothing with `error` saying why.
std::optional<std::string> PrintedPagesPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& error);

// The drawing a PDF printer destination is handed: its pages on `paper`.
PagesToPdf PrintedPagesPdfOn(Paper paper);

}  // namespace zr
