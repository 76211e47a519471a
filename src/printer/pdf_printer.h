// The PDF destination (name.pdf): keeps the run's bytes and writes the PDF
// of all their pages after every job, replacing the file (safely: a failure
// leaves the last good one). The drawing of the pages is handed in by whoever
// builds the printer, so this folder draws nothing itself.
#pragma once
#include <string>
#include <string_view>

#include "dataset/file_system.h"
#include "printer/print_job.h"
#include "printer/printed_text.h"
#include "printer/printer.h"

namespace zr {

class PdfPrinter : public Printer {
 public:
  PdfPrinter(std::string path, PagesToPdf drawPages, FileSystem& files);
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;
  PrintRecord LastPrint() const override { return job_.Last(); }

 private:
  // Puts the document in place of the file.
  IoResult WriteDocument(const std::string& pdf);

  std::string path_;
  std::string shownName_;
  PagesToPdf drawPages_;
  FileSystem& files_;
  std::string printed_;
  bool unwritten_ = false;  // bytes came since the file was last written
  size_t pagesWritten_ = 0;  // in the file as last written
  PrintJob job_;
};

}  // namespace zr
