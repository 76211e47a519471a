#include "pictures/printed_pages_pdf.h"

#include <algorithm>
#include <memory>

#include "pictures/drawing.h"
#include "pictures/drawing_request.h"

namespace zr {
namespace {

// DejaVu Sans Mono's advance is 1233 of its 2048 units to the em.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;
constexpr double kSideMargin = 36;   // half an inch
constexpr double kLongestLine = 12;  // six lines to the inch
constexpr double kLeastTopMargin = 18;

}  // namespace

PrintedPageGeometry PrintedPageGeometryOf(Paper paper) {
  const PaperSize size = SizeOf(paper);
  PrintedPageGeometry g;
  g.width = size.width;
  g.height = size.height;
  g.lineHeight = std::min(kLongestLine, (size.height - 2 * kLeastTopMargin) / kPrintedLines);
  // As large as the width allows, but never taller than a line.
  g.fontSize = std::min((size.width - 2 * kSideMargin) / kPrintedColumns / kAdvancePerEm, g.lineHeight);
  g.pitch = g.fontSize * kAdvancePerEm;
  g.left = (size.width - kPrintedColumns * g.pitch) / 2;
  g.top = (size.height - kPrintedLines * g.lineHeight) / 2;
  return g;
}

std::optional<std::string> PrintedPagesPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& error) {
  return Draw(PagesRequest(pages, paper), error);
}

PagesToPdf PrintedPagesPdfOn(Paper paper) {
  return [paper](const std::vector<PrintedPage>& pages, std::string& error) {
    return PrintedPagesPdf(pages, paper, error);
  };
}

}  // namespace zr
