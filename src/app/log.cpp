/*
 * Writes a trace of free memory to a log file. OpenLog creates the file and writes a heading and a
 * first reading, LogAfterLoading adds a line after a load, and CloseLog ends it. The readings come
 * from measure_, and MeasureMemory is a source that takes them from /proc/meminfo. A null file_
 * means that no log is open, and then LogAfterLoading and CloseLog do nothing. Failures to create,
 * write or close are thrown as RuntimeError.
 */
#include "app/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "dataset/file_system.h"
#include "dataset/io_error.h"

namespace zr {

MemoryFigures MemoryFiguresOf(std::string_view meminfo) {
  MemoryFigures figures;
  constexpr std::string_view kLabel = "MemAvailable:";
  for (size_t line = 0; line < meminfo.size();) {
    // A last line without a newline gives npos, which min turns into the end of the text.
    const size_t end = std::min(meminfo.find('\n', line), meminfo.size());
    const std::string_view text = meminfo.substr(line, end - line);
    line = end + 1;
    if (!text.starts_with(kLabel)) continue;
    // from_chars does not skip blanks, so the first digit is looked for here. "MemAvailable:
    // 2048 kB" gives 2048, and times 1024 that is 2097152 bytes.
    const size_t digits = text.find_first_not_of(' ', kLabel.size());
    uint64_t kib = 0;
    if (digits == std::string_view::npos) break;
    if (std::from_chars(text.data() + digits, text.data() + text.size(), kib).ec != std::errc()) break;
    figures.totalFree = kib * 1024;
    figures.largestBlock = kib * 1024;
    break;
  }
  return figures;
}

// Read with the system's calls: a stream would first set up the C++
// runtime's locales, a tenth of the program's start-up.
MemoryFigures MeasureMemory() {
  const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char text[4096];
  size_t size = 0;
  while (size < sizeof text) {
    const ssize_t got = ::read(fd, text + size, sizeof text - size);
    // A read broken off by a signal is tried again; another error or the end of the file keeps
    // what has arrived.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<size_t>(got);
  }
  ::close(fd);
  return MemoryFiguresOf(std::string_view(text, size));
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

RuntimeError Log::Failure(const char* operation, int err) const {
  return RuntimeError(ErrorNumberFromErrno(err, true), ErrorSite::Log, FailedOperation(path_, operation, err));
}

// A link another user planted at the log's name is refused like a log that
// cannot be created.
void Log::OpenLog() {
  int fd = -1;
  if (const IoResult opened = OpenForWriting(path_, WriteOpening::Replace, fd); !opened.ok()) {
    ErrorDetail detail = FailedOperation(path_, "create", opened.osError);
    // "Permission denied" would not tell the user that a link was refused.
    if (opened.linkOwner >= 0)
      detail.reason = path_ + " is a symbolic link owned by another user (uid " + std::to_string(opened.linkOwner) +
                      "); not followed";
    throw RuntimeError(opened.error, ErrorSite::Log, detail);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // Saved first, because close may change errno.
    const int err = errno;
    ::close(fd);
    throw Failure("create", err);
  }
  WriteLine("Tesmoor/Varnesholdik log file: zr memory trace, one line per start and per Open");
  WriteLine(MemoryText());
}

void Log::LogAfterLoading(std::string_view bareName) {
  if (!file_) return;
  WriteLine("After loading " + std::string(bareName) + "  " + MemoryText());
}

void Log::CloseLog() {
  if (!file_) return;
  std::FILE* file = file_;
  // Cleared before fclose, which gives up the stream even when it fails, so the destructor cannot
  // close it twice.
  file_ = nullptr;
  if (std::fclose(file) != 0) throw Failure("close", errno);
}

std::string Log::MemoryText() {
  const MemoryFigures m = measure_();
  return "Maxavail: " + std::to_string(m.largestBlock) + " Memavail: " + std::to_string(m.totalFree);
}

void Log::WriteLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  // Cleared so that an older error is not blamed; if fwrite sets none, EIO is reported.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw Failure("write", errno != 0 ? errno : EIO);
}

}  // namespace zr
