#include "pictures/paper.h"

#include "text/words.h"

namespace zr {

PaperSize SizeOf(Paper paper) {
  // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
  return paper == Paper::Letter ? PaperSize{612, 792} : PaperSize{595.28, 841.89};
}

std::optional<Paper> PaperNamed(std::string_view word) {
  if (SameWord(word, "a4")) return Paper::A4;
  if (SameWord(word, "letter")) return Paper::Letter;
  return std::nullopt;
}

}  // namespace zr
