/*
 * Gives paper sizes in points, 72 to the inch, and finds a paper by its name in any letter case,
 * with no value for an unknown word.
 */
#include "export/paper.h"

#include <cctype>
#include <string>

namespace zr {

PaperSize SizeOf(Paper paper) {
  // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
  return paper == Paper::Letter ? PaperSize{612, 792} : PaperSize{595.28, 841.89};
}

std::optional<Paper> PaperNamed(std::string_view word) {
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return Paper::A4;
  if (lower == "letter") return Paper::Letter;
  return std::nullopt;
}

}  // namespace zr
