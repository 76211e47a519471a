// Texts compared as a person reads them when looking for a name: without
// case and without accents, so that "e" finds "é" and "E", "ss" finds "ß".
#pragma once
#include <string>
#include <string_view>

namespace zr {

// The code page 437 text in the form searches compare: each character
// through its Unicode character, decomposed, its accents and other marks
// left out, case-folded (utf8proc); as UTF-8.
std::string SearchFolded(std::string_view cp437);

// Whether `text` (code page 437) contains `folded`, a SearchFolded text; an
// empty one is in every text.
bool ContainsFolded(std::string_view text, std::string_view folded);

}  // namespace zr
