#include "app/printer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dataset/io_error.h"

namespace zr {

FilePrinter::FilePrinter(std::string path) : shownName_(path) {
  // The folder the program started in, even if the current folder changes later.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  path_ = ec ? std::move(path) : absolute.string();
}

FilePrinter::~FilePrinter() {
  if (file_) std::fclose(file_);
}

IoResult FilePrinter::Write(std::string_view bytes) {
  if (!file_) {
    // A link another user planted at the printer's name is refused: a
    // printer failure like any other.
    int fd = -1;
    if (IoResult opened = OpenForWriting(path_, WriteOpening::Append, fd); !opened.ok()) {
      opened.what = shownName_ + ": " + opened.what.substr(opened.what.find(": ") + 2);
      return opened;
    }
    file_ = ::fdopen(fd, "ab");
    if (!file_) {
      const int err = errno;
      ::close(fd);
      return {ErrorNumberFromErrno(err, true), shownName_ + ": " + std::strerror(err)};
    }
    // Unbuffered: each write reaches the file at once, and bytes that failed
    // are not kept back to come out with a later write.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    const int err = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    return {ErrorNumberFromErrno(err, true), shownName_ + ": " + std::strerror(err)};
  }
  return {};
}

}  // namespace zr
