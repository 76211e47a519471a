// The printer: exactly the bytes a PC printer would receive (code page 437
// text, CR LF line ends, form feeds). Here it is the file "zr.prn" in the
// folder the program started in, opened for appending when something is first
// printed and kept open until the program ends.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dataset/file_system.h"

namespace zr {

class Printer {
 public:
  virtual ~Printer() = default;
  // Writes bytes as they stand; a failure is reported, never fatal.
  virtual IoResult Write(std::string_view bytes) = 0;
  // Called after every print job: a destination that makes whole documents
  // (a PDF) writes one here, one that runs a command checks that it still runs.
  virtual IoResult EndJob() { return {}; }
  // Called once as the program ends, after the terminal is restored: a line
  // for the user when the destination failed at the end, else empty.
  virtual std::string Finish() { return {}; }

  // Where the last job went, for the word after a print ("reports.pdf
  // (page 3)", "|lpr"); empty unless the user chose the destination, so that
  // a print to the default zr.prn says nothing.
  std::string JobPlace() const { return namesJobs_ ? Place() : std::string(); }
  void NameJobs(bool on) { namesJobs_ = on; }

 protected:
  // The destination as the user named it, and for a document the pages the
  // last job added to it.
  virtual std::string Place() const { return {}; }

 private:
  bool namesJobs_ = false;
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
  // `endRequested` says whether the program has been asked to end: a write to
  // a printer that takes nothing (a pipe whose reader stopped reading) gives
  // up then instead of waiting for ever.
  explicit FilePrinter(std::string path = "zr.prn", std::function<bool()> endRequested = {});
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  IoResult Write(std::string_view bytes) override;

 protected:
  std::string Place() const override { return shownName_; }

 private:
  std::string path_;
  std::string shownName_;  // as given, for messages
  std::function<bool()> endRequested_;
  int fd_ = -1;
};

}  // namespace zr
