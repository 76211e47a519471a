// The printer of a run, chosen with --printer DEST or the ZR_PRINTER
// environment variable:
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dataset/file_system.h"
#include "printer/file_printer.h"
#include "printer/pdf_printer.h"
#include "printer/pipe_printer.h"
#include "printer/printed_text.h"
#include "printer/printer.h"
#include "printer/text_printer.h"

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

// The printer for a destination. The PDF one draws its pages with
// `drawPages` and writes through `files`; the others give up a write the
// destination does not take once `endRequested` says the program is to end.
std::unique_ptr<Printer> MakePrinter(const PrinterDestination& destination, PagesToPdf drawPages, FileSystem& files,
                                     std::function<bool()> endRequested = {});

}  // namespace zr
