/*
 * Turns byte offsets into lines and columns, and collects warnings and errors to be sorted by
 * position and formatted as lines.
 */
#include "export/text_position.h"

#include <algorithm>

#include "export/unicode_text.h"

namespace zr {

TextPosition PositionOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    // CR LF, LF alone and CR alone each end a line.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  const auto column = static_cast<int>(Utf8Length(text.substr(lineStart, offset - lineStart))) + 1;
  return {line, column};
}

void Diagnostics::Warn(TextPosition at, std::string message) {
  list_.push_back(Diagnostic{false, at, std::move(message)});
}

void Diagnostics::Fail(TextPosition at, std::string message) {
  // Errors are dropped once the list is full; Warn has no such test.
  if (Full()) return;
  list_.push_back(Diagnostic{true, at, std::move(message)});
  ++errors_;
}

std::vector<Diagnostic> Diagnostics::Sorted() const {
  std::vector<Diagnostic> sorted = list_;
  // The stable sort keeps diagnostics at the same position in the order they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
  });
  return sorted;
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
