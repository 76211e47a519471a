#include "toolkit/mouse_chord.h"

namespace tk {

void MouseChord::Press(MouseButton button, Point at, uint64_t now) {
  if (button != MouseButton::Left && button != MouseButton::Right) return;
  bool& down = Down(button);
  if (down) return;  // a report of a button already down: no new press
  down = true;
  if (held_ && held_->button != button) {
    // The other button is down and its press not yet given.
    if (now > held_->since + kBothWindowMs) GiveHeldPress();
    const Point first = held_ ? held_->at : at;
    held_.reset();
    clicks_.push_back(Input::Click(MouseButton::Both, first.col, first.row));
    return;
  }
  const bool otherDown = button == MouseButton::Left ? rightDown_ : leftDown_;
  if (otherDown) {  // the other one was given on its own already
    clicks_.push_back(Input::Click(MouseButton::Both, at.col, at.row));
    return;
  }
  held_ = HeldPress{button, at, now};
}

void MouseChord::Release(MouseButton button, uint64_t /*now*/) {
  if (button != MouseButton::Left && button != MouseButton::Right) return;
  Down(button) = false;
  if (held_ && held_->button == button) GiveHeldPress();
}

std::optional<Input> MouseChord::TakeClick(uint64_t now) {
  if (held_ && now >= held_->since + kBothWindowMs) GiveHeldPress();
  if (clicks_.empty()) return std::nullopt;
  const Input click = clicks_.front();
  clicks_.pop_front();
  return click;
}

std::optional<uint64_t> MouseChord::Deadline() const {
  if (!held_) return std::nullopt;
  return held_->since + kBothWindowMs;
}

void MouseChord::Clear() {
  leftDown_ = rightDown_ = false;
  held_.reset();
  clicks_.clear();
}

void MouseChord::GiveHeldPress() {
  clicks_.push_back(Input::Click(held_->button, held_->at.col, held_->at.row));
  held_.reset();
}

}  // namespace tk
