// Turns the bytes a terminal sends into PC key words and mouse reports. It
// knows no terminal and reads nothing: the backend feeds it each burst of
// bytes as read, and an escape sequence cut between two bursts is held until
// the next one, or until the Esc delay has passed (Flush).
//
// Understood: the key strings of the terminal's description, CSI sequences
// (cursor keys, "n ~" keys, "c;m u" and "27;m;c ~" keys with modifiers), SS3
// keys (the keypad in application mode), X10 and SGR mouse reports, UTF-8
// (or the locale's single-byte characters) to code page 437, and control
// characters as the PC's control keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/input.h"

namespace tk::term {

struct DecodedInput {
  enum class Kind : uint8_t {
    Key,        // `key` is a PC key word
    Untypable,  // a typed character code page 437 lacks
    Press,      // mouse `button` pressed at terminal cell `at`
    Release,    // mouse `button` released at `at`
    Motion,     // the pointer moved to `at` (also the middle button)
    Wheel,      // the wheel turned one notch (`wheel`) with the pointer at `at`
  };
  Kind kind = Kind::Key;
  uint16_t key = 0;
  MouseButton button = MouseButton::None;  // Left or Right for Press and Release
  Point at{};                              // 1-based terminal cell
  WheelTurn wheel = WheelTurn::None;

  static DecodedInput Key(uint16_t k) { return {Kind::Key, k, MouseButton::None, {}}; }
  static DecodedInput Untypable() { return {Kind::Untypable, 0, MouseButton::None, {}}; }
  static DecodedInput Mouse(Kind kind, MouseButton button, Point at) { return {kind, 0, button, at}; }
  static DecodedInput Wheel(WheelTurn turn, Point at) { return {Kind::Wheel, 0, MouseButton::None, at, turn}; }
  friend bool operator==(const DecodedInput&, const DecodedInput&) = default;
};

struct KeyDecoderOptions {
  // Byte strings of the terminal's description and the key word each stands
  // for; 0 for a key that means nothing here (it is still taken whole).
  std::vector<std::pair<std::string, uint16_t>> keyStrings;
  // Whether the terminal sends UTF-8; otherwise each byte 128-255 is the
  // character `highBytes[byte - 128]` of the locale (0 when it is none).
  bool utf8 = true;
  std::array<char32_t, 128> highBytes{};
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyDecoderOptions options);

  // The terminal's size: mouse reports outside it are dropped.
  void SetTerminalSize(int columns, int rows);

  // Decodes `bytes` after what is held, appending every complete input to
  // `out`; an incomplete sequence at the end is held.
  void Feed(std::string_view bytes, std::vector<DecodedInput>& out);
  // Whether an incomplete sequence is held.
  bool Holding() const { return !held_.empty(); }
  // The Esc delay passed with nothing more: a lone ESC held is the Esc key,
  // any other incomplete sequence is dropped.
  void Flush(std::vector<DecodedInput>& out);

 private:
  enum class Step : uint8_t { Done, NeedMore };
  void Decode(bool final, std::vector<DecodedInput>& out);
  Step DecodeAt(size_t& at, bool final, std::vector<DecodedInput>& out) const;
  Step DecodeKeyString(size_t& at, bool final, std::vector<DecodedInput>& out, bool& matched) const;
  std::vector<std::pair<std::string, uint16_t>>::const_iterator FirstNotBefore(std::string_view bytes) const;
  Step DecodeEscape(size_t& at, std::vector<DecodedInput>& out) const;
  Step DecodeCsi(size_t& at, std::vector<DecodedInput>& out) const;
  Step DecodeX10Mouse(size_t& at, std::vector<DecodedInput>& out) const;
  Step DecodeText(size_t& at, std::vector<DecodedInput>& out) const;
  void AddMouse(int code, int col, int row, bool release, std::vector<DecodedInput>& out) const;
  void AddCharacter(char32_t ch, std::vector<DecodedInput>& out) const;

  KeyDecoderOptions options_;  // its key strings sorted by their bytes
  size_t longestKeyString_ = 0;
  std::string held_;
  int columns_ = 80;
  int rows_ = 25;
};

}  // namespace tk::term
