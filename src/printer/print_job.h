// What every destination keeps of the job in hand: its bytes until EndJob
// counts the pages they fill, for PrintRecord.
#pragma once
#include <string>
#include <string_view>

#include "printer/printer.h"

namespace zr {

class PrintJob {
 public:
  explicit PrintJob(std::string where) : where_(std::move(where)) {}
  void Add(std::string_view bytes) { bytes_.append(bytes); }
  // Ends the job in hand (a job of no bytes leaves the last record alone).
  void End();
  const PrintRecord& Last() const { return last_; }
  // For a document of all the run's pages: where the last job's pages are in it.
  void PlaceInDocument(int firstPage, int lastPage) {
    last_.firstPage = firstPage;
    last_.lastPage = lastPage;
  }
  const std::string& Where() const { return where_; }

 private:
  std::string where_;
  std::string bytes_;
  PrintRecord last_;
};

}  // namespace zr
