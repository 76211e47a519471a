// Printer destinations other than the raw file: chosen for one run with
// --printer DEST or the ZR_PRINTER environment variable.
//
//   name.prn, or any other name   the raw PC bytes, appended (the default zr.prn)
//   name.txt                      the same pages as UTF-8 text, appended
//   name.pdf                      a PDF of the run's printed pages, rewritten
//                                 whole after every print job
//   |command                      the raw bytes piped to /bin/sh -c command
//
// Each receives the very bytes the listings and charts print; none changes
// them. A failing destination fails the print like any printer failure: the
// print stops with a message and the program goes on.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printer/printer.h"
#include "dataset/file_system.h"
#include "pictures/paper.h"
#include "printer/printed_text.h"

namespace zr {

inline constexpr const char* kPrinterVariable = "ZR_PRINTER";

enum class DestinationKind { Raw, Text, Pdf, Pipe };

struct PrinterDestination {
  DestinationKind kind = DestinationKind::Raw;
  std::string target;  // the path, or the command of a pipe
};

// The destination a --printer value names. An empty value or a "|" without a
// command is refused with `error` set.
bool ParseDestination(std::string_view value, PrinterDestination& destination, std::string& error);

// The printer for a destination; the PDF one writes through `files`. The
// others give up a write the destination does not take once `endRequested`
// says the program is to end.
std::unique_ptr<Printer> MakePrinter(const PrinterDestination& destination, Paper paper, FileSystem& files,
                                     std::function<bool()> endRequested = {});

// UTF-8 text, appended to a file.
class TextPrinter : public Printer {
 public:
  explicit TextPrinter(std::string path, std::function<bool()> endRequested = {});
  ~TextPrinter() override;
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;
  IoResult Write(std::string_view bytes) override;

 protected:
  std::string Place() const override { return shownName_; }

 private:
  std::string path_;
  std::string shownName_;
  std::function<bool()> endRequested_;
  int fd_ = -1;
  PrintedText text_;
};

// Keeps the run's bytes and writes the PDF of all their pages after every
// job, replacing the file (safely: a failure leaves the last good one).
class PdfPrinter : public Printer {
 public:
  PdfPrinter(std::string path, Paper paper, FileSystem& files);
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;

 protected:
  // "reports.pdf (page 3)", "reports.pdf (pages 3-5)"
  std::string Place() const override;

 private:
  std::string path_;
  std::string shownName_;
  Paper paper_;
  FileSystem& files_;
  std::string printed_;
  bool unwritten_ = false;  // bytes came since the file was last written
  size_t pagesWritten_ = 0;  // in the file as last written
  size_t jobFirstPage_ = 0;  // the first page of the last job written, 0 before any
};

// Pipes the bytes to a command, started at the first print and ended when
// the program ends. The command gets every signal at its default, a session
// of its own (the terminal is not its), the pipe as its input and a
// temporary file for its output, whose last line a failure message quotes.
class PipePrinter : public Printer {
 public:
  // `grace` is how long the end of a job waits for a command that gives up at
  // once (an unknown printer name) before the job counts as done.
  // A write the command does not take (it stopped reading) gives up once
  // `endRequested` says the program is to end.
  explicit PipePrinter(std::string command, std::chrono::milliseconds grace = std::chrono::milliseconds(200),
                       std::function<bool()> endRequested = {});
  ~PipePrinter() override;
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;
  std::string Finish() override;

 protected:
  std::string Place() const override { return "|" + command_; }

 private:
  IoResult Start();
  // Closes the pipe, waits up to `wait` for the command and says how it
  // ended: empty when it exited with status 0 (or is still running).
  std::string Stop(std::chrono::milliseconds wait);
  IoResult Failure(const std::string& why);
  std::string LastOutputLine() const;

  std::string command_;
  std::chrono::milliseconds grace_;
  std::function<bool()> endRequested_;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};

}  // namespace zr
