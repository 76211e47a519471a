// Mouse button presses as the program takes them: a click of the left or the
// right button, or of both. Two buttons are seldom pressed at the same
// instant, so a press is held back for a moment: when the other button is
// pressed within kBothWindowMs of it, or at any time before its release,
// the two are one click of both buttons, whichever came first. Both terminal
// backends use this, the scripted one on its virtual clock.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "toolkit/input.h"

namespace tk {

class MouseChord {
 public:
  static constexpr uint64_t kBothWindowMs = 50;

  // `at` is the screen cell of the press; `now` in milliseconds.
  void Press(MouseButton button, Point at, uint64_t now);
  void Release(MouseButton button, uint64_t now);
  // The next click whose time has come.
  std::optional<Input> TakeClick(uint64_t now);
  // When the press held back becomes a click of its own button; nothing
  // while none is held back.
  std::optional<uint64_t> Deadline() const;
  // Whether no click is waiting and no press held back.
  bool Idle() const { return !held_ && clicks_.empty(); }
  // Forgets every press and button (the clicks could not be taken).
  void Clear();

 private:
  struct HeldPress {
    MouseButton button;
    Point at;
    uint64_t since;
  };
  bool& Down(MouseButton button) { return button == MouseButton::Left ? leftDown_ : rightDown_; }
  void GiveHeldPress();

  bool leftDown_ = false;
  bool rightDown_ = false;
  std::optional<HeldPress> held_;
  std::deque<Input> clicks_;
};

}  // namespace tk
