// Small datasets and printer doubles for the report tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "printer/printer.h"
#include "dataset/dataset.h"
#include "dataset/io_error.h"
#include "support/records.h"
#include "support/test_app.h"

namespace zrtest {

inline zr::PersonRec& AddPerson(zr::Dataset& d, std::string name, int16_t start, int16_t end, bool selected = true) {
  zr::PersonRec& p = AppendPerson(d, std::move(name), start, end);
  p.selected = selected;
  return p;
}

inline zr::EventRec& AddEvent(zr::Dataset& d, std::string name, int16_t start, int16_t end, bool selected = true) {
  zr::EventRec& e = AppendEvent(d, std::move(name), start, end);
  e.selected = selected;
  return e;
}

// The printer's bytes for these lines: each ends with CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline const std::string kFormFeed = "\f";

// Fails the nth write (counting from 1) and every write after it, keeping
// what came before.
class FailingPrinter : public zr::Printer {
 public:
  explicit FailingPrinter(int failAt) : failAt_(failAt) {}
  zr::IoResult Write(std::string_view bytes) override {
    if (++writes_ >= failAt_) return {zr::kDiskWriteError, "zr.prn: No space left on device"};
    text_.append(bytes);
    return {};
  }
  const std::string& Text() const { return text_; }
  int Writes() const { return writes_; }

 private:
  int failAt_;
  int writes_ = 0;
  std::string text_;
};

}  // namespace zrtest
