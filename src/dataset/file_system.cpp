#include "dataset/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "dataset/io_error.h"
#include "dataset/removal_on_signal.h"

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

// Whether a file is one that is written into rather than replaced: a
// character device, a FIFO or a socket.
bool IsStreamMode(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

// A link that the rule of shared folders refuses: in a folder every user may
// write to, with the sticky bit, a link of neither the user nor the folder's
// owner may have been put there by anyone (the kernel's protected_symlinks
// rule, checked here whatever the kernel is set to).
bool PlantedInSharedFolder(const std::string& link, uint32_t linkOwner) {
  if (linkOwner == static_cast<uint32_t>(::geteuid())) return false;
  std::string folder = FolderOf(link);
  if (folder.empty()) folder = ".";
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return true;  // nothing to vouch for it
  const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
  return shared && linkOwner != static_cast<uint32_t>(st.st_uid);
}

// A link not followed: the last name of the path, or one on the way to it,
// which the message names.
IoResult RefusedLink(const std::string& link, uint32_t owner, bool last) {
  IoResult result{kAccessDenied,
                  last ? std::string("open: symbolic link owned by another user")
                       : "open: symbolic link " + link + " on the path is owned by another user (uid " +
                             std::to_string(owner) + ")",
                  EACCES};
  result.operation = "open";
  result.linkOwner = owner;
  return result;
}

// Where a name leads, every symbolic link on its way followed and checked.
struct ResolvedPath {
  std::string path;     // no link left on it, but for a stream reached through one
  bool stream = false;  // a device, FIFO or socket: written into, never replaced
  bool exists = false;
};

// Follows every symbolic link on `path`, wherever it stands. Each must pass
// the rule of shared folders; the last one of a name written to must also be
// the user's own or the system's (root's), so that a link another user put in
// a folder the user shares cannot send the bytes to a file of the user's. A
// name that leads nowhere yet leads to the name where writing creates the
// file. Links that lead to a stream are not followed further: the stream is
// opened through them (/dev/stdout leads to the pipe of the moment).
IoResult ResolveLinks(const std::string& path, bool writing, ResolvedPath& out) {
  out = ResolvedPath{};
  if (path.empty()) {
    out.path = path;
    return {};
  }
  // The names still to walk, the next one last.
  std::vector<std::string> left;
  auto push = [&left](const std::string& text) {
    size_t end = text.size();
    while (end > 0) {
      const size_t slash = text.rfind('/', end - 1);
      const size_t begin = slash == std::string::npos ? 0 : slash + 1;
      if (end > begin) left.push_back(text.substr(begin, end - begin));
      if (slash == std::string::npos) break;
      end = slash;
    }
  };
  std::string done = path.front() == '/' ? "/" : "";
  const bool folderAtEnd = path.back() == '/';
  push(path);
  int hops = 0;
  while (!left.empty()) {
    const std::string name = left.back();
    left.pop_back();
    const bool last = left.empty();
    if (name == ".") continue;
    std::string here = done;
    if (!here.empty() && here.back() != '/') here += '/';
    here += name;
    struct stat st {};
    if (::lstat(here.c_str(), &st) != 0) {
      // Nothing there (yet): the rest of the name is taken as it is.
      done = here;
      while (!left.empty()) {
        done += "/" + left.back();
        left.pop_back();
      }
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = here;
      if (last) {
        out.exists = true;
        out.stream = IsStreamMode(st.st_mode);
      }
      continue;
    }
    const auto owner = static_cast<uint32_t>(st.st_uid);
    if (PlantedInSharedFolder(here, owner) || (last && writing && !MayFollowLink(owner)))
      return RefusedLink(here, owner, last);
    if (++hops > kMaxLinkHops) return Failure(ELOOP, writing, "open");
    struct stat through {};
    if (last && ::stat(here.c_str(), &through) == 0 && IsStreamMode(through.st_mode)) {
      out.path = here;
      out.stream = true;
      out.exists = true;
      return {};
    }
    char target[PATH_MAX];
    const ssize_t n = ::readlink(here.c_str(), target, sizeof target - 1);
    if (n <= 0) return Failure(n < 0 ? errno : ENOENT, writing, "open");
    const std::string next(target, static_cast<size_t>(n));
    if (next.front() == '/') done = "/";
    push(next);
  }
  if (folderAtEnd && !done.empty() && done.back() != '/') done += '/';
  out.path = done.empty() ? "." : done;
  return {};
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

// The temporary file a write fills before it takes its final name: made in
// the target's folder (mode 0600 until complete), removed unless it was
// moved into place or kept, and removed too when an end signal ends the
// program meanwhile (dataset/removal_on_signal).
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) : name_(folder + ".zr-save-XXXXXX") {
    const EndSignalsHeld held;
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) {
      error_ = errno;
      name_.clear();
      return;
    }
    struct stat st {};
    ::fstat(fd_, &st);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    ArmRemoval(name_);
  }
  ~TemporaryFile() { Remove(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // The descriptor, whose closing passes to the caller; < 0 when making the
  // file failed with error().
  int TakeFd() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int error() const { return error_; }
  const std::string& name() const { return name_; }

  // Gives the file its final name: over whatever has it when `replace`,
  // else only where nothing has it (renameat2 with RENAME_NOREPLACE, or a
  // hard link and unlink where the file system lacks that). 0 or the errno.
  int MoveTo(const std::string& target, bool replace) {
    const EndSignalsHeld held;
    int err = 0;
    if (replace) {
      if (::rename(name_.c_str(), target.c_str()) != 0) err = errno;
    } else if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      err = errno;
      if (err == EINVAL || err == ENOSYS) {
        err = ::link(name_.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (err == 0) ::unlink(name_.c_str());
      }
    }
    if (err == 0) Forget();
    return err;
  }
  // The file stays where it is (a complete copy kept after a failure).
  void Keep() {
    const EndSignalsHeld held;
    Forget();
  }

 private:
  void Remove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (name_.empty()) return;
    const EndSignalsHeld held;
    struct stat st {};
    if (::lstat(name_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) ::unlink(name_.c_str());
    Forget();
  }
  void Forget() {
    DisarmRemoval();
    name_.clear();
  }

  std::string name_;
  int fd_ = -1;
  int error_ = 0;
  dev_t device_ = 0;  // the file made, so that only it is removed by name
  ino_t inode_ = 0;
};

// Opens a stream (a device, a FIFO, a socket) to write into it. A FIFO that
// nobody reads fails at once (ENXIO) instead of waiting. 0 or the errno.
int OpenStream(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENXIO) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      // A socket is reached by connecting to it.
      sockaddr_un address{};
      if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return errno;
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        return err;
      }
      return 0;
    }
    errno = ENXIO;
  }
  if (fd < 0) return errno;
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    const int err = errno;
    ::close(fd);
    fd = -1;
    return err;
  }
  return 0;
}

}  // namespace

bool MayFollowLink(uint32_t linkOwner) {
  // The system's own links (/dev/stdout, /var/run) are as safe as the system.
  return linkOwner == static_cast<uint32_t>(::geteuid()) || linkOwner == 0;
}

IoResult ResolveOwnLinks(const std::string& path, std::string& resolved) {
  ResolvedPath where;
  IoResult result = ResolveLinks(path, true, where);
  resolved = result.ok() ? where.path : path;
  return result;
}

IoResult OpenForWriting(const std::string& path, WriteOpening how, int& fd) {
  fd = -1;
  ResolvedPath resolved;
  if (IoResult r = ResolveLinks(path, true, resolved); !r.ok()) return r;
  const std::string& target = resolved.path;
  if (resolved.stream) {
    if (const int err = OpenStream(target, fd)) return NameFailure(err, true, "open", target);
    return {};
  }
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
  ResolvedPath resolved;
  if (IoResult r = ResolveLinks(path, false, resolved); !r.ok()) {
    result.status = ReadResult::Status::Failed;
    result.io = r;
    return result;
  }
  // Not waiting for a writer to open a pipe: the wait below sees the end of
  // the program coming.
  const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
  ResolvedPath resolved;
  if (IoResult r = ResolveLinks(path, true, resolved); !r.ok()) return r;
  const std::string& target = resolved.path;
  if (resolved.stream) return WriteIntoStream(target, bytes);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && IsReadOnly(target, old)) return IoResult{kAccessDenied, "read-only", EACCES};
  const mode_t mode = replacing ? (old.st_mode & 07777) : CreationMode();
  // Renaming over a file with several names would part it from the others.
  const bool inPlace = replacing && old.st_nlink > 1;

  if (const int err = InjectedError(Step::Create)) return Failure(err, true, "create");
  TemporaryFile temp(FolderOf(target));
  const int fd = temp.TakeFd();
  if (fd < 0) return NameFailure(temp.error(), true, "create", target);
  IoResult written = FillNewFile(fd, temp.name(), bytes, mode);
  if (!written.ok()) return written;

  if (inPlace) {
    // The complete copy is on disk; from here on a failure keeps it. The
    // rewrite is not cut short by an end signal, which waits for it.
    const EndSignalsHeld held;
    IoResult copied = CopyBack(target, bytes);
    if (!copied.ok()) {
      copied.keptCopy = temp.name();
      temp.Keep();
      return copied;
    }
    return copied;
  }

  int renameError = InjectedError(Step::Rename);
  if (!renameError) renameError = temp.MoveTo(target, true);
  if (renameError) return Failure(renameError, true, "rename");
  SyncFolder(FolderOf(target));
  return written;
}

IoResult RealFileSystem::WriteIntoStream(const std::string& target, std::string_view bytes) {
  int fd = -1;
  if (const int err = OpenStream(target, fd)) return NameFailure(err, true, "open", target);
  OwnedFd file(fd);
  if (const int err = WriteUnlessEnded(fd, bytes, endRequested_)) return Failure(err, true, "write");
  if (const int err = file.Close()) return Failure(err, true, "close");
  return {};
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
  // The links on the way to the folder are followed as anywhere; the name
  // itself is never followed, nor replaced, unless it is a stream (or the
  // user's own link to one), which is written into and replaces nothing.
  ResolvedPath folder;
  if (IoResult r = ResolveLinks(FolderOf(path), false, folder); !r.ok()) return r;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string target = FolderOf(path).empty() ? name : (folder.path.back() == '/' ? folder.path : folder.path + "/") + name;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    struct stat through {};
    const bool ownLink = S_ISLNK(st.st_mode) && MayFollowLink(static_cast<uint32_t>(st.st_uid)) &&
                         !PlantedInSharedFolder(target, static_cast<uint32_t>(st.st_uid));
    if ((ownLink || !S_ISLNK(st.st_mode)) && ::stat(target.c_str(), &through) == 0 && IsStreamMode(through.st_mode))
      return WriteIntoStream(target, bytes);
    return Failure(EEXIST, true, "create");
  }
  if (const int err = InjectedError(Step::Create)) return Failure(err, true, "create");
  TemporaryFile temp(FolderOf(target));
  const int fd = temp.TakeFd();
  if (fd < 0) return NameFailure(temp.error(), true, "create", target);
  IoResult written = FillNewFile(fd, temp.name(), bytes, CreationMode());
  if (!written.ok()) return written;
  // The file gets its name only now, complete, and only if nothing took
  // the name meanwhile.
  int renameError = InjectedError(Step::Rename);
  if (!renameError) renameError = temp.MoveTo(target, false);
  if (renameError) return Failure(renameError, true, "create");
  SyncFolder(FolderOf(target));
  return written;
}

IoResult RealFileSystem::FillNewFile(int fd, const std::string& /*name*/, std::string_view bytes, uint32_t mode) {
  // A failure leaves the file to its TemporaryFile, which removes it once,
  // and only while the name is still its own.
  OwnedFd file(fd);
  if (IoResult r = WriteAll(fd, bytes, Step::Write, "write"); !r.ok()) return r;
  if (const int err = InjectedError(Step::Sync)) return Failure(err, true, "write");
  if (::fsync(fd) != 0) return Failure(errno, true, "write");
  // Complete: from now on it may be read as the user's files are.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return Failure(errno, true, "write");
  struct stat st {};
  ::fstat(fd, &st);
  if (const int err = InjectedError(Step::Close)) return Failure(err, true, "close");
  if (const int err = file.Close()) return Failure(err, true, "close");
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

IoResult FileSystem::WriteStandardOutput(std::string_view) {
  return Failure(EBADF, true, "write");  // a file layer of its own has none
}

bool RealFileSystem::IsStream(const std::string& path) {
  ResolvedPath resolved;
  return ResolveLinks(path, true, resolved).ok() && resolved.stream;
}

IoResult RealFileSystem::WriteStandardOutput(std::string_view bytes) {
  // Written whole, waiting as long as the reader takes; the descriptor is
  // shared with whoever started the program, so its flags stay as they are.
  return WriteAll(STDOUT_FILENO, bytes, Step::Write, "write");
}

}  // namespace zr
