/*
 * Appends each write to a file that is opened at the first one and closed by the destructor, so a
 * printer never written to opens no file.
 */
#include "reports/printer.h"

#include <cerrno>
#include <cstring>

#include "dataset/io_error.h"

namespace zr {

FilePrinter::~FilePrinter() {
  if (file_) std::fclose(file_);
}

IoResult FilePrinter::Write(std::string_view bytes) {
  if (!file_) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
      const int err = errno;
      return {ErrorNumberFromErrno(err, true), path_ + ": " + std::strerror(err)};
    }
  }
  // Flushing each time makes a full disk fail this write, not a later one.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
    const int err = errno;
    return {ErrorNumberFromErrno(err, true), path_ + ": " + std::strerror(err)};
  }
  return {};
}

}  // namespace zr
