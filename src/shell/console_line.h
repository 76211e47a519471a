// Lines the program writes to standard output and standard error: reports,
// explanations, command-line errors. Whatever part of them came from outside
// (a file name, an option, a line of a dataset) could hold control bytes that
// a terminal would act on; every such line goes through here and shows them
// escaped instead.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace zr {

// `text` with every control character written as \xNN (one per byte): bytes
// 0-31 and 127, the C1 controls (U+0080 to U+009F in a UTF-8 locale, bytes
// 128-159 in an 8-bit one) and any byte that is not a character of the
// locale's encoding (LC_CTYPE). Everything else is kept as it is.
std::string EscapeControlBytes(std::string_view text);

// Writes `line` escaped, then a line end.
void PrintLine(std::FILE* stream, std::string_view line);

// Writes each line of `text` (lines end in "\n") escaped.
void PrintLines(std::FILE* stream, std::string_view text);

}  // namespace zr
