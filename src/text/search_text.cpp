/*
 * Folds code page 437 text into accentless, case-folded UTF-8 and searches in that form; the
 * searched text is folded anew at each call, while the sought one must already be folded.
 */
#include "text/search_text.h"

#include <utf8proc.h>

#include <cstdlib>

#include "text/cp437.h"
#include "text/unicode_text.h"

namespace zr {

std::string SearchFolded(std::string_view cp437) {
  std::string utf8;
  for (const char byte : cp437) AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(byte)));
  utf8proc_uint8_t* mapped = nullptr;
  const auto options =
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD | UTF8PROC_COMPAT);
  const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                          static_cast<utf8proc_ssize_t>(utf8.size()), &mapped, options);
  if (n < 0) return utf8;  // cannot happen for the code page's characters
  std::string folded(reinterpret_cast<const char*>(mapped), static_cast<size_t>(n));
  // utf8proc_map allocates its result with malloc, so it is released with free, after the copy.
  std::free(mapped);
  return folded;
}

bool ContainsFolded(std::string_view text, std::string_view folded) {
  return SearchFolded(text).find(folded) != std::string::npos;
}

}  // namespace zr
