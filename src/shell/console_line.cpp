/*
 * Decodes text one locale character at a time and copies it out, turning control characters and
 * undecodable bytes into hex escapes. PrintLines cuts text at line ends and passes each piece to
 * PrintLine, which escapes and writes it.
 */
#include "shell/console_line.h"

#include <cwchar>
#include <cwctype>

namespace zr {
namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
}

}  // namespace

std::string EscapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::mbstate_t state{};
  size_t pos = 0;
  while (pos < text.size()) {
    wchar_t wc = 0;
    const size_t len = std::mbrtowc(&wc, text.data() + pos, text.size() - pos, &state);
    if (len == static_cast<size_t>(-1) || len == static_cast<size_t>(-2)) {
      // Not a character here (or cut off at the end): the byte alone, escaped.
      AppendEscaped(out, text.substr(pos, 1));
      // After -1 the state is unspecified, and after -2 it holds a partial character; without the
      // reset the next byte would be decoded wrongly.
      state = std::mbstate_t{};
      ++pos;
      continue;
    }
    const size_t taken = len == 0 ? 1 : len;  // 0: the byte 0
    const std::string_view character = text.substr(pos, taken);
    if (wc == 0 || std::iswcntrl(static_cast<wint_t>(wc))) {
      AppendEscaped(out, character);
    } else {
      out.append(character);
    }
    pos += taken;
  }
  return out;
}

void PrintLine(std::FILE* stream, std::string_view line) {
  // The line end is added after escaping, or it would come out as \x0a.
  const std::string escaped = EscapeControlBytes(line) + "\n";
  std::fwrite(escaped.data(), 1, escaped.size(), stream);
}

void PrintLines(std::FILE* stream, std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    PrintLine(stream, text.substr(0, end));
    // Text without a final line end still has its last piece printed.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace zr
