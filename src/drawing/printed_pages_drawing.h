// Printed pages drawn as a PDF, one PDF page per printed page, every
// character on its column of the printer's grid.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pictures/printed_pages_pdf.h"

namespace zr {

// The PDF of the pages, or nothing with `error` saying why.
std::optional<std::string> DrawPrintedPages(const std::vector<PrintedPage>& pages, Paper paper, std::string& error);

}  // namespace zr
