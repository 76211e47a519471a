#include "printer/text_printer.h"

namespace zr {

TextPrinter::TextPrinter(std::string path, std::function<bool()> endRequested)
    : file_(path, std::move(endRequested)), job_(std::move(path)) {}

TextPrinter::~TextPrinter() {
  // A carriage return held back for a line feed that never came.
  if (!file_.IsOpen()) return;
  if (const std::string rest = text_.Finish(); !rest.empty()) file_.Write(rest);
}

IoResult TextPrinter::Write(std::string_view bytes) {
  job_.Add(bytes);
  return file_.Write(text_.Translate(bytes));
}

IoResult TextPrinter::EndJob() {
  job_.End();
  return {};
}

}  // namespace zr
