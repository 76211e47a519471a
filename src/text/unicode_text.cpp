#include "text/unicode_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "text/cp437.h"

namespace zr {
namespace {

// The glyph of every code, as the screen shows it; code 0, blank on the
// screen, stands for itself so that every code has a character of its own.
char32_t Glyph(uint8_t code) { return code == 0 ? U'\0' : zr::Cp437ToUnicode(code); }

// Codes a text never holds: the line ends and Ctrl-Z, which ends the file.
constexpr bool IsStorable(uint8_t code) { return code != 10 && code != 13 && code != 26; }

// Unicode to code page 437 for the storable codes.
class ReverseTable {
 public:
  ReverseTable() {
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<uint8_t>(code);
      if (!IsStorable(byte)) continue;
      const char32_t ch = Glyph(byte);
      if (ch < low_.size()) {
        low_[ch] = static_cast<int16_t>(code);
      } else {
        high_.emplace_back(ch, byte);
      }
    }
    std::sort(high_.begin(), high_.end());
  }

  std::optional<uint8_t> Find(char32_t ch) const {
    if (ch < low_.size()) {
      if (low_[ch] < 0) return std::nullopt;
      return static_cast<uint8_t>(low_[ch]);
    }
    const auto it = std::lower_bound(high_.begin(), high_.end(), std::pair<char32_t, uint8_t>(ch, 0));
    if (it == high_.end() || it->first != ch) return std::nullopt;
    return it->second;
  }

 private:
  std::array<int16_t, 256> low_ = Unset();
  std::vector<std::pair<char32_t, uint8_t>> high_;

  static std::array<int16_t, 256> Unset() {
    std::array<int16_t, 256> table{};
    table.fill(-1);
    return table;
  }
};

const ReverseTable& Reverse() {
  static const ReverseTable table;
  return table;
}

// A two-byte sequence (U+0080 to U+07FF, most accented letters) read
// inline; the longer ones go to utf8proc.
bool IsTwoByte(const utf8proc_uint8_t* p, utf8proc_ssize_t left) {
  return left >= 2 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point,
// or 0 when the bytes there are not one.
size_t SequenceAt(std::string_view text, size_t at, char32_t& cp) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at;
  const auto left = static_cast<utf8proc_ssize_t>(text.size() - at);
  if (p[0] < 0x80) {
    cp = p[0];
    return 1;
  }
  if (IsTwoByte(p, left)) {
    cp = static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    return 2;
  }
  utf8proc_int32_t point = 0;
  const utf8proc_ssize_t n = utf8proc_iterate(p, left, &point);
  if (n <= 0) return 0;
  cp = static_cast<char32_t>(point);
  return static_cast<size_t>(n);
}

// The code points of a well-formed UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  points.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp = 0;
    const size_t n = SequenceAt(utf8, at, cp);
    // Not reached for checked text; taken as a replacement.
    points.push_back(n > 0 ? cp : 0xFFFD);
    at += n > 0 ? n : 1;
  }
  return points;
}

bool IsMark(char32_t ch) {
  const utf8proc_category_t c = utf8proc_category(static_cast<utf8proc_int32_t>(ch));
  return c == UTF8PROC_CATEGORY_MN || c == UTF8PROC_CATEGORY_MC || c == UTF8PROC_CATEGORY_ME;
}

int CombiningClass(char32_t ch) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->combining_class;
}

std::vector<utf8proc_int32_t> Decomposed(char32_t ch, utf8proc_option_t options) {
  std::vector<utf8proc_int32_t> out(8);
  int boundClass = 0;
  auto n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(ch), out.data(),
                                   static_cast<utf8proc_ssize_t>(out.size()), options, &boundClass);
  if (n > static_cast<utf8proc_ssize_t>(out.size())) {
    out.resize(static_cast<size_t>(n));
    n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(ch), out.data(), n, options, &boundClass);
  }
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// Letters and signs that have no decomposition but a plain form all the same.
std::string_view PlainForm(char32_t ch) {
  switch (ch) {
    case 0x0141: return "L";  // Ł
    case 0x0142: return "l";  // ł
    case 0x00D8: return "O";  // Ø
    case 0x00F8: return "o";  // ø
    case 0x0110: return "D";  // Đ
    case 0x0111: return "d";  // đ
    case 0x0126: return "H";  // Ħ
    case 0x0127: return "h";  // ħ
    case 0x0131: return "i";  // ı
    case 0x0166: return "T";  // Ŧ
    case 0x0167: return "t";  // ŧ
    case 0x0152: return "OE";  // Œ
    case 0x0153: return "oe";  // œ
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    default: return {};
  }
}

// A letter and the accents that follow it in the text.
struct Cluster {
  char32_t base = 0;
  std::vector<char32_t> marks;
};

class Converter {
 public:
  Cp437Text Convert(std::string_view utf8) {
    const std::vector<char32_t> points = CodePoints(utf8);
    std::vector<Cluster> clusters;
    for (const char32_t ch : points) {
      if (IsMark(ch) && !clusters.empty()) {
        clusters.back().marks.push_back(ch);
      } else {
        clusters.push_back(Cluster{ch, {}});
      }
    }
    for (size_t i = 0; i < clusters.size(); ++i) {
      const Cluster& c = clusters[i];
      if (c.base == '\r' && i + 1 < clusters.size() && clusters[i + 1].base == '\n' && c.marks.empty()) continue;
      AppendCluster(c);
    }
    return std::move(out_);
  }

 private:
  void Append(uint8_t code) { out_.bytes += static_cast<char>(code); }
  void Append(std::string_view text) { out_.bytes += text; }

  void AppendCluster(const Cluster& c) {
    if (c.base == '\r' || c.base == '\n' || c.base == '\t') {
      Append(' ');
      out_.replaced = true;
    } else if (IsMark(c.base)) {
      out_.replaced = true;  // an accent with no letter before it
    } else if (!AppendComposed(c) && !AppendCompatible(c.base) && !AppendPlain(c.base)) {
      Append('?');
      out_.replaced = true;
    }
    // Accents the composed letter could not take are dropped.
  }

  // The letter with as many of its accents as the code page holds.
  bool AppendComposed(const Cluster& c) {
    std::vector<utf8proc_int32_t> seq = Decomposed(c.base, UTF8PROC_DECOMPOSE);
    if (seq.empty()) seq.push_back(static_cast<utf8proc_int32_t>(c.base));
    for (const char32_t mark : c.marks) {
      const auto more = Decomposed(mark, UTF8PROC_DECOMPOSE);
      seq.insert(seq.end(), more.begin(), more.end());
    }
    std::stable_sort(seq.begin() + 1, seq.end(), [](utf8proc_int32_t a, utf8proc_int32_t b) {
      return CombiningClass(static_cast<char32_t>(a)) < CombiningClass(static_cast<char32_t>(b));
    });
    const size_t whole = seq.size();
    for (size_t keep = whole; keep >= 1; --keep) {
      std::vector<utf8proc_int32_t> part(seq.begin(), seq.begin() + static_cast<std::ptrdiff_t>(keep));
      const utf8proc_ssize_t n =
          utf8proc_normalize_utf32(part.data(), static_cast<utf8proc_ssize_t>(part.size()), UTF8PROC_COMPOSE);
      if (n != 1) continue;
      const auto code = Reverse().Find(static_cast<char32_t>(part[0]));
      if (!code) continue;
      Append(*code);
      // Kept whole only when nothing was left out and the text did not spell
      // the letter in another form (an accent typed apart is no change).
      if (keep != whole) out_.replaced = true;
      return true;
    }
    return false;
  }

  // A compatibility form the code page holds in full: "…" as "...", "ﬁ" as "fi".
  bool AppendCompatible(char32_t ch) {
    const auto seq = Decomposed(ch, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT |
                                                                    UTF8PROC_STRIPMARK));
    if (seq.empty() || (seq.size() == 1 && static_cast<char32_t>(seq[0]) == ch)) return false;
    std::string bytes;
    for (const utf8proc_int32_t p : seq) {
      const auto code = Reverse().Find(static_cast<char32_t>(p));
      if (!code) return false;
      bytes += static_cast<char>(*code);
    }
    Append(bytes);
    out_.replaced = true;
    return true;
  }

  bool AppendPlain(char32_t ch) {
    const std::string_view plain = PlainForm(ch);
    if (plain.empty()) return false;
    Append(plain);
    out_.replaced = true;
    return true;
  }

  Cp437Text out_;
};

}  // namespace

std::string Cp437ToUtf8Text(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(out, cp437);
  return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  // The UTF-8 form of every code, worked out once.
  struct Encoded {
    std::array<char, 4> bytes{};
    uint8_t size = 0;
  };
  static const std::array<Encoded, 256> kEncoded = [] {
    std::array<Encoded, 256> table{};
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      AppendUtf8(utf8, Glyph(static_cast<uint8_t>(code)));
      Encoded& e = table[static_cast<size_t>(code)];
      e.size = static_cast<uint8_t>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), e.bytes.begin());
    }
    return table;
  }();
  // Written through a buffer: a character at a time would cost more than
  // the whole rest of an export.
  char buffer[256];
  size_t used = 0;
  for (const char c : cp437) {
    if (used > sizeof buffer - 4) {
      out.append(buffer, used);
      used = 0;
    }
    const auto code = static_cast<uint8_t>(c);
    if (code >= 0x20 && code < 0x7F) {
      buffer[used++] = c;
    } else {
      const Encoded& e = kEncoded[code];
      for (uint8_t i = 0; i < e.size; ++i) buffer[used++] = e.bytes[i];
    }
  }
  out.append(buffer, used);
}

void AppendUtf8(std::string& out, char32_t ch) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

void AppendCp437AsUtf8AsciiKept(std::string& out, std::string_view cp437) {
  for (const char c : cp437) {
    if (static_cast<uint8_t>(c) < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
  }
}

std::optional<std::string> Cp437FromUtf8AsciiKept(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp = 0;
    const size_t n = SequenceAt(utf8, at, cp);
    if (n == 0) return std::nullopt;
    if (n == 1) {
      out += static_cast<char>(cp);
    } else {
      const std::optional<uint8_t> code = UnicodeToCp437(cp);
      if (!code || *code < 0x80) return std::nullopt;
      out += static_cast<char>(*code);
    }
    at += n;
  }
  return out;
}

size_t FirstInvalidUtf8(std::string_view text) {
  char32_t cp = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t n = SequenceAt(text, at, cp);
    if (n == 0) return at;
    at += n;
  }
  return std::string_view::npos;
}

std::string ValidUtf8(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  char32_t cp = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t n = SequenceAt(text, at, cp);
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (n == 0 || control) {
      out += kReplacement;
      ++at;
    } else {
      out.append(text.substr(at, n));
      at += n;
    }
  }
  return out;
}

size_t Utf8Length(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

Cp437Text Utf8ToCp437Text(std::string_view utf8) {
  // Most texts hold only characters of the code page, each spelled whole.
  // The result is never longer than the text: written in place, then cut.
  Cp437Text direct;
  direct.bytes.resize(utf8.size());
  char* out = direct.bytes.data();
  const ReverseTable& reverse = Reverse();
  for (size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<uint8_t>(utf8[at]);
    if (byte >= 0x20 && byte < 0x7F) {  // printable ASCII is itself
      *out++ = static_cast<char>(byte);
      ++at;
      continue;
    }
    char32_t cp = 0;
    const size_t n = SequenceAt(utf8, at, cp);
    // No accent is in the table: an accent typed apart from its letter
    // sends the text the slow way too, where it joins the letter.
    const auto code = n > 0 ? reverse.Find(cp) : std::nullopt;
    if (!code) return Converter().Convert(utf8);
    *out++ = static_cast<char>(*code);
    at += n;
  }
  direct.bytes.resize(static_cast<size_t>(out - direct.bytes.data()));
  return direct;
}

std::string PrintableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    // C1 controls are U+0080-U+009F: the bytes C2 80 to C2 9F.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(utf8[i + 1]) <= 0x9F;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned value = c1 ? static_cast<uint8_t>(utf8[++i]) : c;
    switch (value) {
      case 0x1B: out += "\\e"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[value >> 4];
        out += kHex[value & 0xF];
      }
    }
  }
  return out;
}

}  // namespace zr
