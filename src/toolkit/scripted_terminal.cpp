/*
 * Replays queued inputs on a clock that moves only by waits, delays and inputs, and records what
 * was presented. Raw presses and releases pass through the chord, which turns them into clicks;
 * other inputs are returned as queued.
 */
#include "toolkit/scripted_terminal.h"

#include <algorithm>

namespace tk {

ScriptedTerminal& ScriptedTerminal::Key(uint16_t key) { return Push(Input::Key(key)); }

ScriptedTerminal& ScriptedTerminal::Keys(std::initializer_list<uint16_t> keys) {
  for (uint16_t k : keys) Key(k);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Type(std::string_view text) {
  for (char c : text) Key(key::ForChar(static_cast<uint8_t>(c)));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Click(MouseButton button, int col, int row) {
  return Push(Input::Click(button, col, row));
}

ScriptedTerminal& ScriptedTerminal::Press(MouseButton button, int col, int row, int afterMs) {
  inputs_.push_back(Item{Input::Click(button, col, row), Raw::Press, afterMs});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Release(MouseButton button, int afterMs) {
  // The place is a filler: NextInput reads only the button of a release.
  inputs_.push_back(Item{Input::Click(button, 0, 0), Raw::Release, afterMs});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Untypable() { return Push(Input::Untypable()); }

ScriptedTerminal& ScriptedTerminal::Push(const Input& input) {
  inputs_.push_back(Item{input, Raw::None, 0});
  return *this;
}

void ScriptedTerminal::Present(const Screen& screen) {
  last_ = screen;
  if (options_.keepEveryFrame) frames_.push_back(screen);
}

Input ScriptedTerminal::WaitInput() {
  if (options_.keepWaitScreens) waitScreens_.push_back(last_);
  // Runs before the queue is read, so the callback can still add the input this wait will return.
  if (onWait) onWait(last_);
  const std::optional<Input> next = NextInput();
  if (!next) throw ScriptExhausted();
  const Input in = *next;
  if (in.kind == InputKind::Mouse || in.kind == InputKind::Wheel) pointer_ = in.at;
  // Each input taken costs a millisecond, so time moves on even without delays.
  now_ += 1;
  return in;
}

std::optional<Input> ScriptedTerminal::NextInput() {
  for (;;) {
    if (const auto click = chord_.TakeClick(now_)) return click;
    const std::optional<uint64_t> deadline = chord_.Deadline();
    const bool rawNext = !inputs_.empty() && inputs_.front().raw != Raw::None;
    const uint64_t rawAt = rawNext ? now_ + static_cast<uint64_t>(inputs_.front().afterMs) : 0;
    // A press held back becomes a click before anything that comes later.
    if (deadline && (!rawNext || *deadline <= rawAt)) {
      now_ = std::max(now_, *deadline);
      continue;
    }
    if (inputs_.empty()) return std::nullopt;
    const Item item = inputs_.front();
    inputs_.pop_front();
    if (item.raw == Raw::None) return item.input;
    now_ = rawAt;
    if (item.raw == Raw::Press) {
      // The pointer moves at the press, though its click may be returned later.
      pointer_ = item.input.at;
      chord_.Press(item.input.button, item.input.at, now_);
    } else {
      chord_.Release(item.input.button, now_);
    }
  }
}

void ScriptedTerminal::Delay(int milliseconds) {
  // The record is kept even for a delay of zero or less, which leaves the clock alone.
  if (options_.keepWaitScreens) delays_.push_back({milliseconds, last_});
  if (milliseconds > 0) now_ += static_cast<uint64_t>(milliseconds);
}

// Clears only the records; the last screen, beep count, clock and queued inputs stay.
void ScriptedTerminal::ForgetHistory() {
  frames_.clear();
  waitScreens_.clear();
  delays_.clear();
}

}  // namespace tk
