#include "app/log.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "dataset/file_system.h"
#include "dataset/io_error.h"

namespace zr {

MemoryFigures MeasureMemory() {
  MemoryFigures figures;
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  uint64_t kib = 0;
  std::string unit;
  while (meminfo >> label >> kib >> unit) {
    if (label == "MemAvailable:") {
      figures.totalFree = kib * 1024;
      figures.largestBlock = kib * 1024;
      break;
    }
  }
  return figures;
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
  file_ = nullptr;
  if (std::fclose(file) != 0) throw Failure("close", errno);
}

std::string Log::MemoryText() {
  const MemoryFigures m = measure_();
  return "Maxavail: " + std::to_string(m.largestBlock) + " Memavail: " + std::to_string(m.totalFree);
}

void Log::WriteLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw Failure("write", errno != 0 ? errno : EIO);
}

}  // namespace zr
