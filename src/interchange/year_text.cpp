#include "interchange/year_text.h"

#include <array>
#include <string>

namespace zr {
namespace {

enum class Era { None, BeforeChrist, AnnoDomini };

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Takes `word` from the start of the text, in any case, when what follows
// it is a blank or, for a word ending in a full stop or for an era, a digit
// ("c.1450", "AD1160"; but "c1450" is no year).
bool TakeWord(std::string_view& text, std::string_view word, bool era = false) {
  if (text.size() <= word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[i]) != word[i]) return false;
  const char next = text[word.size()];
  if (!IsBlank(next) && !((era || word.back() == '.') && IsDigit(next))) return false;
  text = Trimmed(text.substr(word.size()));
  return true;
}

// The era written after a year, its full stops left out: BC, BCE, AD, CE.
std::optional<Era> EraAfter(std::string_view text) {
  std::string letters;
  for (char c : text) {
    if (c == '.') continue;
    if (letters.size() == 3) return std::nullopt;
    letters += Lower(c);
  }
  if (letters == "bc" || letters == "bce") return Era::BeforeChrist;
  if (letters == "ad" || letters == "ce") return Era::AnnoDomini;
  return std::nullopt;
}

}  // namespace

std::optional<YearText> ParseYearText(std::string_view text) {
  YearText result;
  text = Trimmed(text);
  if (!text.empty() && text.back() == '?') {
    result.approximate = true;
    text = Trimmed(text.substr(0, text.size() - 1));
  }
  static constexpr std::array<std::string_view, 5> kAbout = {"circa", "ca.", "ca", "c.", "c"};
  for (std::string_view word : kAbout) {
    if (TakeWord(text, word)) {
      result.approximate = true;
      break;
    }
  }
  Era era = Era::None;
  if (TakeWord(text, "a.d.", true) || TakeWord(text, "ad", true)) era = Era::AnnoDomini;

  bool negative = false;
  if (era == Era::None && !text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  size_t digits = 0;
  int32_t number = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    number = number * 10 + (text[digits] - '0');
    if (number > 99999) return std::nullopt;  // no year of 16 bits, and no overflow
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  const std::string_view rest = Trimmed(text.substr(digits));
  if (!rest.empty()) {
    if (era != Era::None || negative) return std::nullopt;
    const std::optional<Era> after = EraAfter(rest);
    if (!after) return std::nullopt;
    era = *after;
  }
  if (negative && era != Era::None) return std::nullopt;
  // Years are counted 1 BC, AD 1: an era has no year 0.
  if (era != Era::None && number == 0) return std::nullopt;
  const int32_t year = era == Era::BeforeChrist || negative ? -number : number;
  if (year < INT16_MIN || year > INT16_MAX) return std::nullopt;
  result.year = static_cast<int16_t>(year);
  return result;
}

}  // namespace zr
