// The text destination (name.txt): the same pages as UTF-8 text, appended.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "printer/appended_file.h"
#include "printer/print_job.h"
#include "printer/printed_text.h"
#include "printer/printer.h"

namespace zr {

// Writes each piece to file_ as UTF-8 through text_, while job_ gathers the raw bytes for EndJob
// to count. A carriage return still held by text_ outlasts EndJob; the next Write or the
// destructor settles it.
class TextPrinter : public Printer {
 public:
  explicit TextPrinter(std::string path, std::function<bool()> endRequested = {});
  ~TextPrinter() override;
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;
  PrintRecord LastPrint() const override { return job_.Last(); }

 private:
  AppendedFile file_;
  PrintedText text_;
  PrintJob job_;
};

}  // namespace zr
