#include "toolkit/scripted_terminal.h"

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

ScriptedTerminal& ScriptedTerminal::Push(const Input& input) {
  inputs_.push_back(input);
  return *this;
}

void ScriptedTerminal::Present(const Screen& screen) {
  last_ = screen;
  ++presents_;
  if (options_.keepEveryFrame) frames_.push_back(screen);
}

Input ScriptedTerminal::WaitInput() {
  if (options_.keepWaitScreens) waitScreens_.push_back(last_);
  if (onWait) onWait(last_);
  if (inputs_.empty()) throw ScriptExhausted();
  Input in = inputs_.front();
  inputs_.pop_front();
  if (in.kind == InputKind::Mouse) pointer_ = in.at;
  now_ += 1;
  return in;
}

void ScriptedTerminal::Delay(int milliseconds) {
  if (options_.keepWaitScreens) delays_.push_back({milliseconds, last_});
  if (milliseconds > 0) now_ += static_cast<uint64_t>(milliseconds);
}

void ScriptedTerminal::ForgetHistory() {
  frames_.clear();
  waitScreens_.clear();
  delays_.clear();
}

}  // namespace tk
