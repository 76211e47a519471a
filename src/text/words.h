// Words typed by people: blanks around them and ASCII case do not count.
#pragma once
#include <string_view>

namespace zr {

// Blanks and tabs off both ends.
std::string_view TrimBlanks(std::string_view text);
// The same word ignoring ASCII case.
bool SameWord(std::string_view a, std::string_view b);
// Whether a path ends in the extension (".pdf"), in any case.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace zr
