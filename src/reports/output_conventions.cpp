/*
 * Small text builders in which a value too long for its field stays whole, so columns may shift
 * but nothing is cut.
 */
#include "reports/output_conventions.h"

#include <algorithm>

namespace zr {

std::string InDecimal(int value) { return std::to_string(value); }

std::string RightAligned(int value, int width) {
  std::string digits = InDecimal(value);
  const int length = static_cast<int>(digits.size());
  if (length >= width) return digits;
  return RunOf(' ', width - length) + digits;
}

std::string FilledTo(std::string_view text, int width) {
  std::string field(text);
  const int length = static_cast<int>(field.size());
  if (length < width) field.append(static_cast<size_t>(width - length), ' ');
  return field;
}

std::string Blanks(int n) { return RunOf(' ', std::max(1, n)); }

// The test precedes the cast, because a negative n turned into size_t would ask for an enormous
// string.
std::string RunOf(char c, int n) { return n < 1 ? std::string() : std::string(static_cast<size_t>(n), c); }

std::string Centred(std::string_view text, int width, char c) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  std::string field = RunOf(c, width);
  // For "Ada" in width 8 with '-', the offset is 5 / 2 = 2, giving "--Ada---"; the odd character
  // goes to the right.
  field.replace(static_cast<size_t>((width - length) / 2), text.size(), text);
  return field;
}

bool ComparesGreater(std::string_view a, std::string_view b) {
  // The ranges are swapped: a is greater when b comes first. The casts keep codes from 128 up
  // after ASCII where char is signed.
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace zr
