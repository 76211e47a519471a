/*
 * Closes a job by turning its gathered bytes into a page count.
 */
#include "printer/print_job.h"

#include "printer/printed_text.h"

namespace zr {

void PrintJob::End() {
  if (bytes_.empty()) return;
  last_ = {where_, static_cast<int>(PrintedPages(bytes_).size())};
  bytes_.clear();
}

}  // namespace zr
