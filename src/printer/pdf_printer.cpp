/*
 * Write only gathers bytes; EndJob lays out all of them again, draws them and replaces the file,
 * so a failed drawing or file shows at the end of a job.
 */
#include "printer/pdf_printer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dataset/io_error.h"
#include "printer/appended_file.h"

namespace zr {

PdfPrinter::PdfPrinter(std::string path, PagesToPdf drawPages, FileSystem& files)
    : path_(PathFromStart(path)), shownName_(path), drawPages_(std::move(drawPages)), files_(files),
      job_(std::move(path)) {}

IoResult PdfPrinter::Write(std::string_view bytes) {
  printed_.append(bytes);
  job_.Add(bytes);
  unwritten_ = true;
  return {};
}

IoResult PdfPrinter::EndJob() {
  job_.End();
  if (!unwritten_) return {};
  std::string error;
  const std::vector<PrintedPage> pages = PrintedPages(printed_);
  const std::optional<std::string> pdf = drawPages_(pages, error);
  if (!pdf) return {kDiskWriteError, shownName_ + ": " + error};
  if (IoResult written = WriteDocument(*pdf); !written.ok()) {
    written.what = shownName_ + ": " + written.what;
    return written;
  }
  // Cleared only once the file is written: after a failure the next EndJob tries again, even with
  // nothing new printed.
  unwritten_ = false;
  // A job that only went on with the last page of the one before is on that page.
  const size_t first = std::min(pagesWritten_ + 1, pages.size());
  pagesWritten_ = pages.size();
  job_.PlaceInDocument(static_cast<int>(first), static_cast<int>(pagesWritten_));
  return {};
}

IoResult PdfPrinter::WriteDocument(const std::string& pdf) { return files_.WriteFileSafely(path_, pdf); }

}  // namespace zr
