#include "printer/printer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dataset/io_error.h"

namespace zr {

FilePrinter::FilePrinter(std::string path, std::function<bool()> endRequested)
    : shownName_(path), endRequested_(std::move(endRequested)) {
  // The folder the program started in, even if the current folder changes later.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  path_ = ec ? std::move(path) : absolute.string();
}

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // A link another user planted at the printer's name is refused: a
    // printer failure like any other.
    if (IoResult opened = OpenForWriting(path_, WriteOpening::Append, fd_); !opened.ok()) {
      opened.what = shownName_ + ": " + opened.what.substr(opened.what.find(": ") + 2);
      return opened;
    }
  }
  // Each write reaches the file at once, nothing kept back for a later one.
  if (const int err = WriteUnlessEnded(fd_, bytes, endRequested_))
    return {ErrorNumberFromErrno(err, true), shownName_ + ": " + std::strerror(err)};
  return {};
}

}  // namespace zr
