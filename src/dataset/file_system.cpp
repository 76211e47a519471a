#include "dataset/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dataset/io_error.h"

namespace zr {
namespace {

IoResult Failure(int err, bool writing, const std::string& what) {
  return IoResult{ErrorNumberFromErrno(err, writing), what + ": " + std::strerror(err), what, err};
}

// The folder part of a path with its final "/", or "" for the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A symbolic link is replaced through: the file it points at gets the new
// content and the link stays.
std::string FileBehind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return path;
  return resolved;
}

// The permissions for the new file: those of the file it replaces, else what
// the umask allows of read and write for everyone.
mode_t ModeFor(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; this only makes it durable sooner
  ::close(fd);
}

}  // namespace

IoResult RealFileSystem::ReadFile(const std::string& path, std::string& bytes) {
  if (const int err = InjectedError(Step::Open)) return Failure(err, false, "open");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(errno, false, "open");
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = 0;
    if (const int err = InjectedError(Step::Read)) {
      errno = err;
      got = -1;
    } else {
      got = ::read(fd, buffer, sizeof buffer);
    }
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
  const std::string target = FileBehind(path);
  const mode_t mode = ModeFor(target);
  if (const int err = InjectedError(Step::Create)) return Failure(err, true, "create");
  std::string temp = FolderOf(target) + ".zr-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failure(errno, true, "create");
  auto fail = [&](int err, const char* what) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(err, true, what);
  };

  size_t done = 0;
  while (done < bytes.size()) {
    if (const int err = InjectedError(Step::Write)) {
      if (::write(fd, bytes.data(), bytes.size() / 2) < 0) return fail(errno, "write");
      return fail(err, "write");
    }
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail(errno, "write");
    }
    done += static_cast<size_t>(put);
  }
  if (::fchmod(fd, mode) != 0) return fail(errno, "write");
  if (const int err = InjectedError(Step::Sync)) return fail(err, "write");
  if (::fsync(fd) != 0) return fail(errno, "write");
  if (const int err = InjectedError(Step::Close)) return fail(err, "close");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Failure(err, true, "close");
  }
  int renameError = InjectedError(Step::Rename);
  if (!renameError && ::rename(temp.c_str(), target.c_str()) != 0) renameError = errno;
  if (renameError) {
    ::unlink(temp.c_str());
    return Failure(renameError, true, "rename");
  }
  SyncFolder(FolderOf(target));
  return {};
}

bool RealFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace zr
