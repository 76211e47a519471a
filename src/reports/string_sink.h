// A text device that keeps what is written to it instead of sending it
// anywhere. A chart builds each record's whole line in it and then prints a
// 70-column piece of that line.
//
// The sink keeps everything written since the last take, however long: a
// chart line of a record with a long bar, or a long name near the end of the
// span, is wider than a printed line, and the piece printed must be the one
// under the page's ruler. Lines are bounded by the 16-bit years they are built
// from (a few hundred thousand characters at the very most), and the store
// grows to hold them, so nothing is ever written past its end.
#pragma once
#include <string>
#include <string_view>

namespace zr {

class StringSink {
 public:
  void Write(std::string_view text) { text_.append(text); }
  // Everything written since the last take; the sink is empty afterwards.
  std::string Take();
  size_t Size() const { return text_.size(); }

 private:
  std::string text_;
};

}  // namespace zr
