#include "dataset/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dataset/io_error.h"

namespace zr {
namespace {

IoResult Failure(int err, bool writing, std::string what) {
  return IoResult{ErrorNumberFromErrno(err, writing), what + ": " + std::strerror(err)};
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

IoResult RealFileSystem::ReadFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(errno, false, "open");
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return Failure(err, false, "read");
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return {};
}

IoResult RealFileSystem::WriteFileSafely(const std::string& path, std::string_view bytes) {
  std::string temp = FolderOf(path) + ".zr-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failure(errno, true, "create");
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(err, true, what);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    done += static_cast<size_t>(put);
  }
  if (::fchmod(fd, 0644) != 0) return fail("write");
  if (::fsync(fd) != 0) return fail("write");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Failure(err, true, "close");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Failure(err, true, "rename");
  }
  return {};
}

}  // namespace zr
