// The printer: where the listings and charts go, one job at a time. Every
// destination receives exactly the bytes a PC printer would (code page 437
// text, CR LF line ends, form feeds); the default is the file "zr.prn" in
// the folder the program started in (file_printer.h).
#pragma once
#include <string>
#include <string_view>

#include "dataset/file_system.h"

namespace zr {

// What the last print job was: the destination as the user named it
// ("zr.prn", "out.pdf", "|lpr") and how many printed pages it filled; for a
// document that holds every page of the run (a PDF), the pages of the
// document the job's pages are, else 0.
struct PrintRecord {
  std::string where;
  int pages = 0;
  int firstPage = 0;
  int lastPage = 0;
};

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
  // The job that EndJob last ended; nothing before the first.
  virtual PrintRecord LastPrint() const { return {}; }

  // Where the last job went, for the word after a print ("reports.pdf
  // (page 3)", "|lpr"); empty unless the user chose the destination, so that
  // a print to the default zr.prn says nothing.
  std::string JobPlace() const { return namesJobs_ ? PlaceOf(LastPrint()) : std::string(); }
  void NameJobs(bool on) { namesJobs_ = on; }

 private:
  static std::string PlaceOf(const PrintRecord& job) {
    if (job.lastPage == 0) return job.where;
    if (job.firstPage == job.lastPage) return job.where + " (page " + std::to_string(job.lastPage) + ")";
    return job.where + " (pages " + std::to_string(job.firstPage) + "-" + std::to_string(job.lastPage) + ")";
  }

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

}  // namespace zr
