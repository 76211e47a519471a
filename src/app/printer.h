// The printer: exactly the bytes a PC printer would receive (code page 437
// text, CR LF line ends, form feeds). Here it is the file "zr.prn" in the
// folder the program started in, opened for appending when something is first
// printed and kept open until the program ends.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "dataset/file_system.h"

namespace zr {

class Printer {
 public:
  virtual ~Printer() = default;
  // Writes bytes as they stand; a failure is reported, never fatal.
  virtual IoResult Write(std::string_view bytes) = 0;
};

// Keeps what it is given, for tests.
class MemoryPrinter : public Printer {
 public:
  IoResult Write(std::string_view bytes) override {
    text_.append(bytes);
    return {};
  }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

class FilePrinter : public Printer {
 public:
  // A relative path is taken from the current folder at construction.
  explicit FilePrinter(std::string path = "zr.prn");
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  IoResult Write(std::string_view bytes) override;

 private:
  std::string path_;
  std::string shownName_;  // as given, for messages
  std::FILE* file_ = nullptr;
};

}  // namespace zr
