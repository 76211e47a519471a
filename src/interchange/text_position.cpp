/*
 * Collects errors and warnings by byte offset and later turns the offsets into lines and columns.
 * Readers call Warn and Fail as they go; Locate then visits the noted offsets in ascending order
 * with one LineWalker, and DiagnosticLine prints a message with whatever position it has by then.
 */
#include "interchange/text_position.h"

#include <algorithm>
#include <cstdint>

#include "text/unicode_text.h"

namespace zr {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Walks a text forward keeping the line and the start of the line.
class LineWalker {
 public:
  explicit LineWalker(std::string_view text)
      : text_(text), lineStart_(text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0),
        at_(lineStart_) {}

  // Offsets must not decrease from call to call, since at_ never moves back. One past the end
  // counts as the end.
  TextPosition To(size_t offset) {
    offset = std::min(offset, text_.size());
    for (; at_ < offset; ++at_) {
      const char c = text_[at_];
      if (c == '\n' || (c == '\r' && (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n'))) {
        ++line_;
        lineStart_ = at_ + 1;
      }
    }
    // An offset inside the byte order mark lies before lineStart_; the minimum keeps the length
    // from wrapping and gives column 1.
    const size_t from = std::min(lineStart_, offset);
    return {line_, static_cast<int>(Utf8Length(text_.substr(from, offset - from))) + 1};
  }

 private:
  std::string_view text_;
  size_t lineStart_;
  size_t at_;
  int line_ = 1;
};

}  // namespace

TextPosition PositionOf(std::string_view text, size_t offset) {
  if (offset == kWholeInput) return {};
  return LineWalker(text).To(offset);
}

void Diagnostics::Warn(size_t offset, std::string message) {
  list_.push_back(Diagnostic{false, offset, {}, std::move(message)});
}

void Diagnostics::Fail(size_t offset, std::string message) {
  // Errors past the limit are dropped; warnings have no limit.
  if (Full()) return;
  list_.push_back(Diagnostic{true, offset, {}, std::move(message)});
  ++errors_;
}

std::vector<Diagnostic> Diagnostics::Sorted() const {
  std::vector<Diagnostic> sorted = list_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    // kWholeInput is the largest size_t and would sort last. Mapping it to 0 and shifting real
    // offsets up by one puts those messages first.
    const size_t x = a.offset == kWholeInput ? 0 : a.offset + 1;
    const size_t y = b.offset == kWholeInput ? 0 : b.offset + 1;
    return x < y;
  });
  return sorted;
}

void Diagnostics::Locate(std::string_view text) {
  std::vector<Diagnostic*> order;
  for (Diagnostic& d : list_)
    if (d.offset != kWholeInput) order.push_back(&d);
  // Sorts pointers, so list_ itself stays in the order found.
  std::stable_sort(order.begin(), order.end(), [](const Diagnostic* a, const Diagnostic* b) { return a->offset < b->offset; });
  LineWalker walker(text);
  for (Diagnostic* d : order) d->at = walker.To(d->offset);
}

std::string DiagnosticLine(std::string_view inputName, const Diagnostic& d) {
  std::string line = PrintableText(inputName);
  if (d.at.line > 0) {
    line += ':' + std::to_string(d.at.line);
    if (d.at.column > 0) line += ':' + std::to_string(d.at.column);
  }
  line += d.error ? ": error: " : ": warning: ";
  line += PrintableText(d.message);
  return line;
}

}  // namespace zr
