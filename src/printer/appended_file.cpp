#include "printer/appended_file.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "dataset/io_error.h"

namespace zr {

std::string PathFromStart(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

AppendedFile::AppendedFile(std::string path, std::function<bool()> endRequested)
    : path_(PathFromStart(path)), shownName_(std::move(path)), endRequested_(std::move(endRequested)) {}

AppendedFile::~AppendedFile() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult AppendedFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // A link another user planted at the name is refused: a printer failure
    // like any other. The message names the file as the user gave it.
    if (IoResult opened = OpenForWriting(path_, WriteOpening::Append, fd_); !opened.ok()) {
      opened.what = shownName_ + ": " + opened.what.substr(opened.what.find(": ") + 2);
      return opened;
    }
  }
  if (const int err = WriteUnlessEnded(fd_, bytes, endRequested_))
    return {ErrorNumberFromErrno(err, true), shownName_ + ": " + std::strerror(err)};
  return {};
}

}  // namespace zr
