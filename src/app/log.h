// The diagnostic log "zr.log": the memory situation at start and after every
// Open. Replaced at every start, kept open while the program runs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "dataset/io_error.h"

namespace zr {

struct MemoryFigures {
  uint64_t largestBlock = 0;  // the largest block that could still be allocated, in bytes
  uint64_t totalFree = 0;     // all free memory, in bytes
};

// Taken from the operating system (MemAvailable of /proc/meminfo).
MemoryFigures MeasureMemory();
// The figures of a text laid out as /proc/meminfo ("MemAvailable:  123 kB"
// on a line of its own); none where it has no such line.
MemoryFigures MemoryFiguresOf(std::string_view meminfo);

class Log {
 public:
  explicit Log(std::string path = "zr.log", std::function<MemoryFigures()> measure = MeasureMemory)
      : path_(std::move(path)), measure_(std::move(measure)) {}
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Creates the file and writes its two first lines. Errors raise RuntimeError.
  void OpenLog();
  void LogAfterLoading(std::string_view bareName);
  void CloseLog();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  void WriteLine(const std::string& line);
  RuntimeError Failure(const char* operation, int err) const;
  std::string MemoryText();
  std::string path_;
  std::function<MemoryFigures()> measure_;
  std::FILE* file_ = nullptr;
};

}  // namespace zr
