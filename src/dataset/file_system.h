// The file layer under the dataset reader and writer. A test can put one that
// fails wherever it likes in its place.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zr {

// Which file a name led to and when it last changed: enough to tell whether
// another program replaced or rewrote it since.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanos = 0;
  // The same file, of the same size, last changed at the same moment.
  bool SameAs(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanos == other.modifiedNanos;
  }
};

// The outcome of a file operation: 0, or the run-time error number.
struct IoResult {
  IoResult() = default;
  IoResult(int errorNumber, std::string failedStep, int errnoValue = 0)
      : error(errorNumber), what(std::move(failedStep)), osError(errnoValue) {}
  int error = 0;
  std::string what;  // the failing step, for messages
  int osError = 0;   // the errno value behind `error`
  std::string operation;  // the failing step alone ("open", "read", "create", ...)
  int64_t linkOwner = -1;  // a symbolic link not followed: its owner's uid
  FileStamp stamp;   // a write that worked: the file as it was left
  // A write over a file with several names that failed while the file was
  // being rewritten in place: the complete new content is in this file.
  std::string keptCopy;
  bool ok() const { return error == 0; }
};

struct ReadResult {
  enum class Status : uint8_t {
    Read,         // the whole file is in the bytes
    Failed,       // an input/output error, in `io`
    TooLarge,     // the file holds more than the limit; nothing is kept
    Interrupted,  // the program was asked to end while the file was read
  };
  Status status = Status::Read;
  IoResult io;
  uint64_t size = 0;  // TooLarge: the file's size, or 0 for a pipe or device
  FileStamp stamp;    // Read: the file as it was read
  bool ok() const { return status == Status::Read; }
};

// What a file is before it is written over.
struct FileStatus {
  FileStamp stamp;
  bool readOnly = false;  // the user may not write it (for the superuser: no one may)
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Reads the whole file, at most `limit` bytes of it. Every symbolic link
  // on the path is checked by the rule of shared folders (ResolveOwnLinks).
  virtual ReadResult ReadFile(const std::string& path, std::string& bytes, uint64_t limit) = 0;
  // Writes the whole file so that a failure leaves the old one as it was:
  // a temporary file in the same folder, flushed, then renamed over it. A
  // file with several names is written in place from the complete temporary
  // copy, so that every name sees the new content; if that fails, the copy
  // is kept (IoResult::keptCopy). A read-only file is not replaced. A
  // device, a FIFO or a socket (or the user's own link to one) is written
  // into and never replaced. The links on the path as ResolveOwnLinks says.
  virtual IoResult WriteFileSafely(const std::string& path, std::string_view bytes) = 0;
  // Creates a file that does not exist yet, never through a symbolic link
  // at its name and never over anything (osError EEXIST when something has
  // that name): a temporary file in the same folder, only the user's until
  // it is complete, then given the name by a rename that replaces nothing,
  // so the name never shows a part of the file; a failure removes it. A
  // device, a FIFO or a socket at the name (or the user's own link to one)
  // is written into, replacing nothing.
  virtual IoResult WriteNewFile(const std::string& path, std::string_view bytes) = 0;
  // Gives a file a new name in the same folder, failing with EEXIST rather
  // than replacing anything.
  virtual IoResult MoveWithoutReplacing(const std::string& from, const std::string& to) = 0;
  virtual FileStatus Status(const std::string& path) = 0;
  // Whether anything (a file, a folder, a link, even a broken one) has the name.
  virtual bool Exists(const std::string& path) = 0;
  // Whether the name is a device, a FIFO or a socket, or the user's own link
  // to one: the writes above write into it and never replace it.
  virtual bool IsStream(const std::string& /*path*/) { return false; }
  // Writes all of the bytes to the program's standard output.
  virtual IoResult WriteStandardOutput(std::string_view bytes);
};

// The files of the operating system. A replaced file keeps its permissions;
// a new one gets those the process's umask allows.
class RealFileSystem : public FileSystem {
 public:
  // `endRequested` says whether the program has been asked to end; a read
  // that waits on a slow file looks at it at least every 50 ms.
  explicit RealFileSystem(std::function<bool()> endRequested = {}) : endRequested_(std::move(endRequested)) {}

  ReadResult ReadFile(const std::string& path, std::string& bytes, uint64_t limit) override;
  IoResult WriteFileSafely(const std::string& path, std::string_view bytes) override;
  IoResult WriteNewFile(const std::string& path, std::string_view bytes) override;
  IoResult MoveWithoutReplacing(const std::string& from, const std::string& to) override;
  FileStatus Status(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsStream(const std::string& path) override;
  IoResult WriteStandardOutput(std::string_view bytes) override;

  // The steps reading and the writes are made of. CopyBack is the rewrite
  // in place of a file with several names.
  enum class Step { Open, Read, Create, Write, Sync, Close, Rename, CopyBack };

 protected:
  // An errno value with which a step is to fail instead of running, or 0.
  // Only tests put anything here; a failing Write or CopyBack still writes
  // half its bytes.
  virtual int InjectedError(Step) { return 0; }

 private:
  bool EndRequested() const { return endRequested_ && endRequested_(); }
  IoResult WriteAll(int fd, std::string_view bytes, Step step, const char* what);
  // Rewrites a file in place with the bytes, keeping its every name.
  IoResult CopyBack(const std::string& target, std::string_view bytes);
  // Writes into a device, a FIFO or a socket, which is never replaced.
  IoResult WriteIntoStream(const std::string& target, std::string_view bytes);
  // Fills the file just made as `name`, open as `fd` (closed here), gives it
  // `mode` once it is complete on disk and says how it was left (its stamp);
  // after a failure its TemporaryFile removes it.
  IoResult FillNewFile(int fd, const std::string& name, std::string_view bytes, uint32_t mode);
  std::function<bool()> endRequested_;
};

// How a file is opened for writing by OpenForWriting.
enum class WriteOpening : uint8_t { Append, Replace };

// Opens (creating when missing) a file that the program writes by name
// outside the datasets: the log, the printer. A symbolic link at `path` is
// followed only when it belongs to the user, so that a link another user
// planted in a shared folder cannot send the bytes to a file of the user's:
// such a link fails with error 5. A pipe that nobody reads fails at once
// (error 101) instead of waiting. On success `fd` is the open file.
IoResult OpenForWriting(const std::string& path, WriteOpening how, int& fd);

// Writes all of `bytes` to `fd`, a file or a pipe or device that may take
// them slowly or not at all (a printer command that stopped reading): the
// descriptor is switched to writes that do not wait, and while it takes no
// more the write waits at most 50 ms at a time, giving up with ECANCELED
// once `endRequested` says the program is to end. 0, or the errno value.
int WriteUnlessEnded(int fd, std::string_view bytes, const std::function<bool()>& endRequested);

// Whether a symbolic link, as lstat describes it, may be followed as the
// last name of a path written to: a link of the user's own, or the
// system's (root's: /dev/stdout, /var/run).
bool MayFollowLink(uint32_t linkOwner);

// The file a name leads to, every symbolic link on its path followed: each
// under the rule of shared folders (in a sticky folder everyone may write
// to, a link of neither the user nor the folder's owner is refused), the
// last one only when it is the user's own or root's (error 5, "symbolic
// link owned by another user"; IoResult::linkOwner says whose). A link to a
// file that does not exist leads to that name, where writing creates the
// file; one to a device, FIFO or socket is the name to open it by.
IoResult ResolveOwnLinks(const std::string& path, std::string& resolved);

}  // namespace zr
