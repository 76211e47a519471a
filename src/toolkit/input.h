// One input: a PC keyboard key word (scan code in the high byte, code-page-437
// character in the low byte), a mouse button pressed on a cell, a notch of the
// mouse wheel with the cell under the pointer, or a resize.
#pragma once
#include <cstdint>

#include "toolkit/geometry.h"

namespace tk {

// Hangup: the terminal went away or the program was told to end (SIGHUP,
// SIGTERM, SIGINT, SIGQUIT), or the user left while the terminal was too
// small. Untypable: a character was typed that code page 437 cannot hold;
// only text entry takes it (to beep), Ui::ReadInput passes it over.
enum class InputKind : uint8_t { Key, Mouse, Resize, Hangup, Untypable, Wheel };
enum class MouseButton : uint8_t { None, Left, Right, Both };
// One notch of the wheel: Up and Down turned as usual, Left and Right with
// Shift held (or a wheel that tilts sideways).
enum class WheelTurn : uint8_t { None, Up, Down, Left, Right };

struct Input {
  InputKind kind = InputKind::Key;
  uint16_t key = 0;
  MouseButton button = MouseButton::None;
  Point at{};  // the cell of a mouse press, or under the pointer for the wheel
  WheelTurn wheel = WheelTurn::None;

  static Input Key(uint16_t k) { return Input{InputKind::Key, k, MouseButton::None, {}}; }
  static Input Click(MouseButton b, int col, int row) {
    return Input{InputKind::Mouse, 0, b, {col, row}};
  }
  static Input Wheel(WheelTurn w, int col, int row) {
    return Input{InputKind::Wheel, 0, MouseButton::None, {col, row}, w};
  }
  static Input Resized() { return Input{InputKind::Resize, 0, MouseButton::None, {}}; }
  static Input Hangup() { return Input{InputKind::Hangup, 0, MouseButton::None, {}}; }
  static Input Untypable() { return Input{InputKind::Untypable, 0, MouseButton::None, {}}; }

  bool IsKey(uint16_t k) const { return kind == InputKind::Key && key == k; }
  // The character of a key that types one (low byte), else 0.
  uint8_t Char() const { return kind == InputKind::Key ? static_cast<uint8_t>(key & 0xFF) : 0; }
};

namespace key {
inline constexpr uint16_t Esc = 0x011B;
inline constexpr uint16_t Enter = 0x1C0D;
inline constexpr uint16_t CtrlEnter = 0x1C0A;
inline constexpr uint16_t Tab = 0x0F09;
inline constexpr uint16_t ShiftTab = 0x0F00;
inline constexpr uint16_t Backspace = 0x0E08;
inline constexpr uint16_t Up = 0x4800;
inline constexpr uint16_t Down = 0x5000;
inline constexpr uint16_t Left = 0x4B00;
inline constexpr uint16_t Right = 0x4D00;
inline constexpr uint16_t Home = 0x4700;
inline constexpr uint16_t End = 0x4F00;
inline constexpr uint16_t PgUp = 0x4900;
inline constexpr uint16_t PgDn = 0x5100;
inline constexpr uint16_t Ins = 0x5200;
inline constexpr uint16_t Del = 0x5300;
inline constexpr uint16_t F1 = 0x3B00;
inline constexpr uint16_t F2 = 0x3C00;
inline constexpr uint16_t F3 = 0x3D00;
inline constexpr uint16_t F4 = 0x3E00;
inline constexpr uint16_t F5 = 0x3F00;
inline constexpr uint16_t F6 = 0x4000;
inline constexpr uint16_t F7 = 0x4100;
inline constexpr uint16_t F8 = 0x4200;
inline constexpr uint16_t F9 = 0x4300;
inline constexpr uint16_t F10 = 0x4400;
inline constexpr uint16_t KeypadPlus = 0x4E2B;
inline constexpr uint16_t KeypadMinus = 0x4A2D;
inline constexpr uint16_t Plus = 0x0D2B;   // main keyboard, with Shift
inline constexpr uint16_t Minus = 0x0C2D;  // main keyboard
inline constexpr uint16_t Space = 0x3920;
// Control letters: Ctrl-A is 0x1E01 ... as the PC keyboard gives them.
inline constexpr uint16_t CtrlB = 0x3002;
inline constexpr uint16_t CtrlC = 0x2E03;
inline constexpr uint16_t CtrlD = 0x2004;
inline constexpr uint16_t CtrlH = 0x2308;
inline constexpr uint16_t CtrlK = 0x250B;
inline constexpr uint16_t CtrlQ = 0x1011;
inline constexpr uint16_t CtrlS = 0x1F13;
inline constexpr uint16_t CtrlZ = 0x2C1A;

// The key word the PC keyboard gives for a character typed on it: the US
// layout's scan code for printable ASCII, 0 for other code-page-437 codes.
uint16_t ForChar(uint8_t ch);
// Ctrl with a letter a-z.
uint16_t Ctrl(char letter);
}  // namespace key

}  // namespace tk
