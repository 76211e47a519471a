#include "printer/pdf_printer.h"

#include <optional>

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
  const std::optional<std::string> pdf = drawPages_(PrintedPages(printed_), error);
  if (!pdf) return {kDiskWriteError, shownName_ + ": " + error};
  if (IoResult written = WriteDocument(*pdf); !written.ok()) {
    written.what = shownName_ + ": " + written.what;
    return written;
  }
  unwritten_ = false;
  return {};
}

IoResult PdfPrinter::WriteDocument(const std::string& pdf) { return files_.WriteFileSafely(path_, pdf); }

}  // namespace zr
