// The raw destination: exactly the bytes a PC printer would receive,
// appended to a file ("zr.prn" by default, or a device), opened when
// something is first printed and kept open until the program ends.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "printer/appended_file.h"
#include "printer/print_job.h"
#include "printer/printer.h"

namespace zr {

class FilePrinter : public Printer {
 public:
  // A relative path is taken from the current folder at construction; see
  // AppendedFile for `endRequested`.
  explicit FilePrinter(std::string path = "zr.prn", std::function<bool()> endRequested = {});
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;
  PrintRecord LastPrint() const override { return job_.Last(); }

 private:
  AppendedFile file_;
  PrintJob job_;
};

}  // namespace zr
