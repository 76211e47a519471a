// The drawing of pictures and printed pages, which needs Cairo and Pango.
//
// Those libraries take longer to load than the whole rest of the program
// takes to start, and most runs never draw: the program loads them only
// when it first draws, from a module installed beside it (zr-drawing.so).
// The tests and the benchmarks link the same code directly. Either way the
// functions come through this table.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "pictures/paper.h"
#include "pictures/picture_options.h"
#include "pictures/printed_pages_pdf.h"

namespace zr {

struct DrawingFunctions {
  // Changes whenever what crosses the table changes, so that a module of
  // another build is refused instead of misread.
  uint32_t interface = 0;
  // The picture's bytes, or nothing with `error` saying why.
  std::optional<std::string> (*picture)(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                        std::string& error) = nullptr;
  // The printed pages as a PDF, or nothing with `error` saying why.
  std::optional<std::string> (*printedPages)(const std::vector<PrintedPage>& pages, Paper paper,
                                             std::string& error) = nullptr;
};

// What a build expects of its drawing table: the interface number, and the
// sizes of the types that cross it.
uint32_t DrawingInterface();

// The drawing functions, or nothing with `error` saying why they cannot be
// had (the module is missing, unreadable or of another build). Loaded once;
// later calls give the same answer.
const DrawingFunctions* Drawing(std::string& error);

}  // namespace zr
