// What the program needs of a terminal and of time. The ncurses backend and
// the scripted test terminal implement these; nothing else talks to a terminal.
#pragma once
#include <cstdint>

#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

class Clock {
 public:
  virtual ~Clock() = default;
  // A fixed delay: it reads no input, so keys typed meanwhile stay queued.
  virtual void Delay(int milliseconds) = 0;
  // Milliseconds since an arbitrary start; seeds random numbers.
  virtual uint64_t NowMillis() = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show `screen`: its cells, its text cursor and, when
  // `screen.mouseCursorShown`, the mouse cell cursor at the pointer.
  virtual void Present(const Screen& screen) = 0;
  // Waits for one key, mouse button or resize.
  virtual Input WaitInput() = 0;
  virtual Point PointerPosition() const = 0;
  virtual bool HasMouse() const = 0;
  virtual bool IsMonochrome() const = 0;
  virtual void Beep() = 0;
  // The screen row the terminal leaves out: kFoldedRow on a terminal of 24
  // lines, else 0 (every row shown).
  virtual int HiddenRow() const { return 0; }
};

}  // namespace tk
