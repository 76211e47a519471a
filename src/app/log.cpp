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

// A link another user planted at the log's name is refused like a log that
// cannot be created.
void Log::OpenLog() {
  int fd = -1;
  if (const IoResult opened = OpenForWriting(path_, WriteOpening::Replace, fd); !opened.ok())
    throw RuntimeError(opened.error, ErrorSite::Log);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    throw RuntimeError(ErrorNumberFromErrno(err, true), ErrorSite::Log);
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
  if (std::fclose(file) != 0) throw RuntimeError(ErrorNumberFromErrno(errno, true), ErrorSite::Log);
}

std::string Log::MemoryText() {
  const MemoryFigures m = measure_();
  return "Maxavail: " + std::to_string(m.largestBlock) + " Memavail: " + std::to_string(m.totalFree);
}

void Log::WriteLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw RuntimeError(ErrorNumberFromErrno(errno, true), ErrorSite::Log);
}

}  // namespace zr
