// Lines of text on the printer. Each line ends with CR LF; a form-feed line is
// the character 12 followed by the line end. Every line is one write, checked
// at once: the first failure stops the print by raising PrintStopped, which
// the report command turns into a message.
#pragma once
#include <string_view>

#include "printer/printer.h"
#include "dataset/file_system.h"

namespace zr {

struct PrintStopped {
  IoResult failure;
};

class LineOutput {
 public:
  explicit LineOutput(Printer& printer) : printer_(printer) {}
  void Line(std::string_view text);
  void FormFeedLine();

 private:
  Printer& printer_;
};

}  // namespace zr
