/*
 * Passes each write to the job record, then straight to the file, so ending a job writes nothing.
 */
#include "printer/file_printer.h"

namespace zr {

FilePrinter::FilePrinter(std::string path, std::function<bool()> endRequested)
    : file_(path, std::move(endRequested)), job_(std::move(path)) {}

IoResult FilePrinter::Write(std::string_view bytes) {
  job_.Add(bytes);
  return file_.Write(bytes);
}

IoResult FilePrinter::EndJob() {
  job_.End();
  return {};
}

}  // namespace zr
