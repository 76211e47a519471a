// The paper a PDF is laid out for: A4 by default, US Letter on request.
#pragma once
#include <optional>
#include <string_view>

namespace zr {

enum class Paper { A4, Letter };

// Portrait size in points (1/72 inch).
struct PaperSize {
  double width;
  double height;
};

PaperSize SizeOf(Paper paper);

// "a4" or "letter", in any case; nothing for another word.
std::optional<Paper> PaperNamed(std::string_view word);

}  // namespace zr
