// How printed text is laid out: numbers, fields, runs of blanks and centred
// names, the same for the listings and the charts.
#pragma once
#include <string>
#include <string_view>

namespace zr {

// The number in decimal: a minus sign when negative, no leading blanks.
std::string InDecimal(int value);
// The number preceded by blanks up to `width` characters; a longer number is
// written whole.
std::string RightAligned(int value, int width);
// The text followed by blanks up to `width` characters; a longer text is
// written whole, never cut.
std::string FilledTo(std::string_view text, int width);
// A field of `n` blanks that always holds at least one: max(1, n) blanks.
std::string Blanks(int n);
// `n` copies of `c`; none when n is less than 1.
std::string RunOf(char c, int n);
// A text shorter than `width` placed in a field of `width` copies of `c`,
// starting at position (width - length) div 2 + 1; otherwise the text alone.
std::string Centred(std::string_view text, int width, char c);
// Whether `a` comes after `b` in the order of character codes (0 to 255); a
// longer text is greater than its own beginning.
bool ComparesGreater(std::string_view a, std::string_view b);

}  // namespace zr
