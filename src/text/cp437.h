// The PC character set (code page 437): every text byte of the program is one
// of its codes. This is the one table of their Unicode characters: the
// terminal backend, the printer's text and the data formats all use it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zr {

// The glyph of a code, with the PC glyphs for the control codes 0-31 and 127.
char32_t Cp437ToUnicode(uint8_t code);

// The code of a Unicode character, or nothing when code page 437 lacks it.
// Control characters map to nothing: typed input never carries them as text.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// UTF-8 form of one code's glyph.
std::string Cp437ToUtf8(uint8_t code);

// Named codes the program draws with.
namespace glyph {
inline constexpr uint8_t kLightVertical = 179;      // │
inline constexpr uint8_t kLightVerticalLeft = 180;  // ┤
inline constexpr uint8_t kLightVerticalRight = 195; // ├
inline constexpr uint8_t kLightHorizontal = 196;    // ─
inline constexpr uint8_t kLightDownRight = 218;     // ┌
inline constexpr uint8_t kLightDownLeft = 191;      // ┐
inline constexpr uint8_t kLightUpRight = 192;       // └
inline constexpr uint8_t kLightUpLeft = 217;        // ┘
inline constexpr uint8_t kDoubleHorizontal = 205;   // ═
inline constexpr uint8_t kDoubleVertical = 186;     // ║
inline constexpr uint8_t kDoubleDownRight = 201;    // ╔
inline constexpr uint8_t kDoubleDownLeft = 187;     // ╗
inline constexpr uint8_t kDoubleUpRight = 200;      // ╚
inline constexpr uint8_t kDoubleUpLeft = 188;       // ╝
inline constexpr uint8_t kDownSingleRightDouble = 213; // ╒
inline constexpr uint8_t kDownSingleLeftDouble = 184;  // ╕
inline constexpr uint8_t kUpSingleRightDouble = 212;   // ╘
inline constexpr uint8_t kUpSingleLeftDouble = 190;    // ╛
inline constexpr uint8_t kFullBlock = 219;          // █
inline constexpr uint8_t kUpperHalfBlock = 223;     // ▀
inline constexpr uint8_t kMediumShade = 177;        // ▒
inline constexpr uint8_t kCheckMark = 251;          // √
inline constexpr uint8_t kBlackSquare = 254;        // ■
}  // namespace glyph

}  // namespace zr
