#include "dataset/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dataset/io_error.h"

namespace zr {
namespace {

// A slow file (a pipe, a device) is waited on in slices this long, so that
// a request to end is seen in time.
constexpr int kWaitSliceMs = 50;
// Symbolic links followed one after another before the name counts as a loop.
constexpr int kMaxLinkHops = 40;

// The folder part of a path with its final "/", or "" for the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

IoResult Failure(int err, bool writing, const std::string& what) {
  IoResult result{ErrorNumberFromErrno(err, writing), what + ": " + std::strerror(err), err};
  result.operation = what;
  return result;
}

bool FolderExists(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opening or creating `path` failed: a missing file whose folder is missing
// too is a path not found (3), not a file not found (2).
IoResult NameFailure(int err, bool writing, const std::string& what, const std::string& path) {
  IoResult result = Failure(err, writing, what);
  if (err == ENOENT && !FolderExists(FolderOf(path))) result.error = kPathNotFound;
  return result;
}

IoResult ForeignLink() { return IoResult{kAccessDenied, "open: symbolic link owned by another user", EACCES}; }

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.modifiedNanos = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

// A file nobody may write counts as read-only even for the superuser, whom
// the system would let write it.
bool IsReadOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file descriptor, closed when its holder goes; Close() closes it sooner
// and says whether that worked.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // 0, or the errno of a close that failed.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; this only makes it durable sooner
  ::close(fd);
}

}  // namespace

bool MayFollowLink(uint32_t linkOwner) { return linkOwner == static_cast<uint32_t>(::geteuid()); }

IoResult ResolveOwnLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (!MayFollowLink(st.st_uid)) return ForeignLink();
    char target[PATH_MAX];
    const ssize_t n = ::readlink(resolved.c_str(), target, sizeof target - 1);
    if (n < 0) return Failure(errno, true, "open");
    const std::string next(target, static_cast<size_t>(n));
    if (next.front() == '/') {
      resolved = next;
    } else {
      resolved = FolderOf(resolved).append(next);
    }
  }
  return Failure(ELOOP, true, "open");
}

IoResult OpenForWriting(const std::string& path, WriteOpening how, int& fd) {
  fd = -1;
  std::string target;
  if (IoResult r = ResolveOwnLinks(path, target); !r.ok()) return r;
  // No link is followed here: one put in place since the names were looked
  // at fails instead. A pipe without a reader fails at once (ENXIO).
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (how == WriteOpening::Append ? O_APPEND : O_TRUNC);
  const int opened = ::open(target.c_str(), flags, 0666);
  if (opened < 0) return errno == ELOOP ? ForeignLink() : NameFailure(errno, true, "open", target);
  // Writes wait as usual; only the opening was not to.
  const int status = ::fcntl(opened, F_GETFL);
  if (status < 0 || ::fcntl(opened, F_SETFL, status & ~O_NONBLOCK) < 0) {
    const int err = errno;
    ::close(opened);
    return Failure(err, true, "open");
  }
  fd = opened;
  return {};
}

int WriteUnlessEnded(int fd, std::string_view bytes, const std::function<bool()>& endRequested) {
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0) return errno;
  if ((status & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) < 0) return errno;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put >= 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (endRequested && endRequested()) return ECANCELED;
    pollfd room{fd, POLLOUT, 0};
    if (::poll(&room, 1, kWaitSliceMs) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

ReadResult RealFileSystem::ReadFile(const std::string& path, std::string& bytes, uint64_t limit) {
  ReadResult result;
  auto failed = [&](int err, const char* what) {
    result.status = ReadResult::Status::Failed;
    result.io = Failure(err, false, what);
    bytes.clear();
    return result;
  };
  bytes.clear();
  if (const int err = InjectedError(Step::Open)) return failed(err, "open");
  // Not waiting for a writer to open a pipe: the wait below sees the end of
  // the program coming.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    failed(err, "open");
    result.io = NameFailure(err, false, "open", path);
    return result;
  }
  const OwnedFd holder(fd);

  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(errno, "read");
  const bool regular = S_ISREG(st.st_mode);
  if (regular && static_cast<uint64_t>(st.st_size) > limit) {
    result.status = ReadResult::Status::TooLarge;
    result.size = static_cast<uint64_t>(st.st_size);
    return result;
  }
  if (regular) bytes.reserve(static_cast<size_t>(st.st_size));

  char buffer[65536];
  for (;;) {
    if (EndRequested()) {
      result.status = ReadResult::Status::Interrupted;
      bytes.clear();
      return result;
    }
    if (!regular) {
      pollfd wait{fd, POLLIN, 0};
      const int ready = ::poll(&wait, 1, kWaitSliceMs);
      if (ready < 0 && errno != EINTR) return failed(errno, "read");
      if (ready <= 0) continue;
    }
    // One byte more than the limit tells a stream that is too long.
    const size_t room = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, limit + 1 - bytes.size()));
    ssize_t got = 0;
    if (const int err = InjectedError(Step::Read)) {
      errno = err;
      got = -1;
    } else {
      got = ::read(fd, buffer, room);
    }
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return failed(errno, "read");
    }
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > limit) {
      result.status = ReadResult::Status::TooLarge;
      result.size = 0;
      bytes.clear();
      bytes.shrink_to_fit();
      return result;
    }
  }
  if (::fstat(fd, &st) == 0) result.stamp = StampOf(st);
  return result;
}

IoResult RealFileSystem::WriteAll(int fd, std::string_view bytes, Step step, const char* what) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (const int err = InjectedError(step)) {
      if (::write(fd, bytes.data(), bytes.size() / 2) < 0) return Failure(errno, true, what);
      return Failure(err, true, what);
    }
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, true, what);
    }
    done += static_cast<size_t>(put);
  }
  return {};
}

IoResult RealFileSystem::WriteFileSafely(const std::string& path, std::string_view bytes) {
  std::string target;
  if (IoResult r = ResolveOwnLinks(path, target); !r.ok()) return r;
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && IsReadOnly(target, old)) return IoResult{kAccessDenied, "read-only", EACCES};
  const mode_t mode = replacing ? (old.st_mode & 07777) : CreationMode();
  // Renaming over a file with several names would part it from the others.
  const bool inPlace = replacing && old.st_nlink > 1;

  if (const int err = InjectedError(Step::Create)) return Failure(err, true, "create");
  std::string temp = FolderOf(target) + ".zr-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return NameFailure(errno, true, "create", target);
  IoResult written = FillNewFile(fd, temp, bytes, mode);
  if (!written.ok()) return written;

  if (inPlace) {
    // The complete copy is on disk; from here on a failure keeps it.
    IoResult copied = CopyBack(target, bytes);
    if (!copied.ok()) {
      copied.keptCopy = temp;
      return copied;
    }
    ::unlink(temp.c_str());
    return copied;
  }

  int renameError = InjectedError(Step::Rename);
  if (!renameError && ::rename(temp.c_str(), target.c_str()) != 0) renameError = errno;
  if (renameError) {
    ::unlink(temp.c_str());
    return Failure(renameError, true, "rename");
  }
  SyncFolder(FolderOf(target));
  return written;
}

IoResult RealFileSystem::CopyBack(const std::string& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Failure(errno, true, "rewrite");
  OwnedFd file(fd);
  // A failure says how the file was left, so that the program does not take
  // its own half-done write for another program's change.
  auto failed = [fd](IoResult why) {
    struct stat left {};
    if (::fstat(fd, &left) == 0) why.stamp = StampOf(left);
    return why;
  };
  if (IoResult r = WriteAll(fd, bytes, Step::CopyBack, "rewrite"); !r.ok()) return failed(r);
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return failed(Failure(errno, true, "rewrite"));
  if (::fsync(fd) != 0) return failed(Failure(errno, true, "rewrite"));
  struct stat st {};
  ::fstat(fd, &st);
  if (const int err = file.Close()) return Failure(err, true, "rewrite");
  IoResult done;
  done.stamp = StampOf(st);
  return done;
}

IoResult RealFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (const int err = InjectedError(Step::Create)) return Failure(err, true, "create");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return NameFailure(errno, true, "create", path);
  IoResult written = FillNewFile(fd, path, bytes, CreationMode());
  if (written.ok()) SyncFolder(FolderOf(path));
  return written;
}

IoResult RealFileSystem::FillNewFile(int fd, const std::string& name, std::string_view bytes, uint32_t mode) {
  OwnedFd file(fd);
  auto fail = [&](const IoResult& why) {
    file.Close();
    ::unlink(name.c_str());
    return why;
  };
  if (IoResult r = WriteAll(fd, bytes, Step::Write, "write"); !r.ok()) return fail(r);
  if (const int err = InjectedError(Step::Sync)) return fail(Failure(err, true, "write"));
  if (::fsync(fd) != 0) return fail(Failure(errno, true, "write"));
  // Complete: from now on it may be read as the user's files are.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(Failure(errno, true, "write"));
  struct stat st {};
  ::fstat(fd, &st);
  if (const int err = InjectedError(Step::Close)) return fail(Failure(err, true, "close"));
  if (const int err = file.Close()) {
    ::unlink(name.c_str());
    return Failure(err, true, "close");
  }
  IoResult done;
  done.stamp = StampOf(st);
  return done;
}

IoResult RealFileSystem::MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (const int err = InjectedError(Step::Rename)) return Failure(err, true, "rename");
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return Failure(errno, true, "rename");
  // A file system that cannot rename without replacing can still link.
  if (::link(from.c_str(), to.c_str()) != 0) return Failure(errno, true, "rename");
  ::unlink(from.c_str());
  return {};
}

FileStatus RealFileSystem::Status(const std::string& path) {
  FileStatus status;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return status;
  status.stamp = StampOf(st);
  status.readOnly = S_ISREG(st.st_mode) && IsReadOnly(path, st);
  return status;
}

bool RealFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace zr
