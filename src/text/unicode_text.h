// Dataset texts are code page 437 bytes; the data formats carry UTF-8. Every
// byte a text can hold has a Unicode character of its own, so an exported
// text reads back byte for byte. A character code page 437 lacks becomes its
// closest letter without accent ("ř" gives "r"), or "?".
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// UTF-8 form of code page 437 bytes: the PC glyphs for the codes 1-31 and
// 127 (code 1 is "☺"), code 0 as U+0000.
std::string Cp437ToUtf8Text(std::string_view cp437);
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// The UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

// Code page 437 bytes as UTF-8 with every byte below 128 kept as it is
// (control codes too) and each other one as its character; and back,
// exactly: nothing when the text is not well-formed UTF-8 or holds a
// character this form never writes (one the code page lacks, or the glyph
// of a code below 128).
void AppendCp437AsUtf8AsciiKept(std::string& out, std::string_view cp437);
std::optional<std::string> Cp437FromUtf8AsciiKept(std::string_view utf8);

// Offset of the first byte that does not belong to well-formed UTF-8, or
// std::string_view::npos when the whole text is UTF-8.
size_t FirstInvalidUtf8(std::string_view text);

// The text as valid UTF-8 without control characters: each byte that does
// not belong to a well-formed character, and each control character (0-31,
// 127, 128-159), becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// The number of characters of a UTF-8 text (its code points).
size_t Utf8Length(std::string_view utf8);

struct Cp437Text {
  std::string bytes;
  bool replaced = false;  // some character had to be replaced
};

// Code page 437 form of a UTF-8 text (which must be well formed). Accents
// typed apart from their letter join it first. What the code page lacks: the
// letter without the accents it cannot hold ("ǖ" gives "ü", "ř" gives "r"),
// a letter without its stroke ("ł" gives "l"), the plain form of a typographic
// sign (dashes, quotes, "…" gives "..."), otherwise "?". A line end or a tab
// inside the text becomes one blank; the codes that end a line or the file
// (10, 13, 26) never appear in the result.
Cp437Text Utf8ToCp437Text(std::string_view utf8);

// A text made safe to print on a terminal: control characters (0-31, 127,
// 128-159) are shown as escapes ("\e", "\t", "\x01"), the rest is kept.
std::string PrintableText(std::string_view utf8);

}  // namespace zr
