/*
 * Checks a field's text place by place against its picture, turns it into an integer for the range
 * check, and looks it up among a pick field's values.
 */
#include "toolkit/field_validators.h"

#include <cctype>

namespace tk {

bool PictureAccepts(char pictureChar, uint8_t ch) {
  const bool digit = ch >= '0' && ch <= '9';
  switch (pictureChar) {
    case 'X': return true;
    case '#': return digit || ch == '-' || ch == '.' || ch == ' ';
    case '9': return digit || ch == ' ';
    default: return false;
  }
}

bool PictureValidator::AcceptsTyping(std::string_view text) const {
  if (text.size() > picture_.size()) return false;
  // A text shorter than the picture passes, the empty one included, so partly typed texts are
  // accepted.
  for (size_t i = 0; i < text.size(); ++i)
    if (!PictureAccepts(picture_[i], static_cast<uint8_t>(text[i]))) return false;
  return true;
}

std::optional<int> ParseFieldInteger(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(' ');
  std::string_view body = text.substr(first, last - first + 1);
  bool negative = false;
  if (body.front() == '-') {
    negative = true;
    body.remove_prefix(1);
  }
  // Nine digits reach at most 999999999, so the sum below cannot overflow a 32-bit int.
  if (body.empty() || body.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

bool RangeValidator::Valid(std::string_view text) const {
  // The picture can be stricter than the range: "-5" fails under "99" even if min_ is -10.
  if (!picture_.AcceptsTyping(text)) return false;
  const auto value = ParseFieldInteger(text);
  return value && *value >= min_ && *value <= max_;
}

int PickValidator::Find(std::string_view text) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i] == text) return static_cast<int>(i + 1);
  return 0;
}

}  // namespace tk
