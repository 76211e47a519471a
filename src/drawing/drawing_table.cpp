/*
 * Wraps the two drawing calls so that a std::exception becomes an error text and an empty result,
 * and hands out the wrappers in one table. Callers reach the drawing code through that table, so
 * exceptions have to be caught in the wrappers.
 */
#include "drawing/drawing_table.h"

#include <exception>

#include "drawing/picture_drawing.h"
#include "drawing/printed_pages_drawing.h"

namespace zr {
namespace {

std::string WhyFailed(const std::exception& e) { return std::string("drawing failed: ") + e.what(); }

std::optional<std::string> PictureOrError(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                          std::string& error) {
  try {
    return DrawPicture(dataset, options, format, error);
  } catch (const std::exception& e) {
    error = WhyFailed(e);
    return std::nullopt;
  }
}

std::optional<std::string> PrintedPagesOrError(const std::vector<PrintedPage>& pages, Paper paper, std::string& error) {
  try {
    return DrawPrintedPages(pages, paper, error);
  } catch (const std::exception& e) {
    error = WhyFailed(e);
    return std::nullopt;
  }
}

}  // namespace

const DrawingFunctions& DrawingTable() {
  // Built on the first call and then shared, so every call returns the same address.
  static const DrawingFunctions table{DrawingInterface(), PictureOrError, PrintedPagesOrError};
  return table;
}

}  // namespace zr
