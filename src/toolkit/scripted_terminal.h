// A terminal for tests: it replays a list of inputs, keeps what was shown,
// and runs on a virtual clock, so delays cost no real time and keys typed
// "during" a delay stay queued for the next reader.
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "toolkit/mouse_chord.h"
#include "toolkit/terminal.h"

namespace tk {

// Raised when the program asks for input after the script has run out.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("scripted input exhausted") {}
};

class ScriptedTerminal : public Terminal, public Clock {
 public:
  struct Options {
    bool hasMouse = true;
    bool monochrome = false;
    bool keepEveryFrame = false;  // keep every presented screen, not just the latest
    bool keepWaitScreens = true;  // keep the screen shown at each input and delay
    int rows = kScreenRows;       // the terminal's lines: 24 leaves out kFoldedRow
  };
  struct DelayRecord {
    int milliseconds;
    Screen shown;  // the screen as last presented when the delay began
  };

  ScriptedTerminal() : ScriptedTerminal(Options{}) {}
  explicit ScriptedTerminal(Options options) : options_(options) {}

  // Script building.
  ScriptedTerminal& Key(uint16_t key);
  ScriptedTerminal& Keys(std::initializer_list<uint16_t> keys);
  ScriptedTerminal& Type(std::string_view text);  // code-page-437 bytes
  ScriptedTerminal& Click(MouseButton button, int col, int row);
  // One notch of the wheel with the pointer on (col, row).
  ScriptedTerminal& Wheel(WheelTurn turn, int col, int row) { return Push(Input::Wheel(turn, col, row)); }
  // A button pressed or released as the terminal reports it, `afterMs`
  // after the program began to wait; presses become clicks as on a real
  // terminal (two buttons close together are one click of both).
  ScriptedTerminal& Press(MouseButton button, int col, int row, int afterMs = 0);
  ScriptedTerminal& Release(MouseButton button, int afterMs = 0);
  // A typed character that code page 437 cannot hold.
  ScriptedTerminal& Untypable();
  ScriptedTerminal& Push(const Input& input);
  size_t PendingInputs() const { return inputs_.size(); }

  // Called with the screen each time input is read, before it is taken.
  std::function<void(const Screen&)> onWait;

  // Terminal
  void Present(const Screen& screen) override;
  Input WaitInput() override;
  Point PointerPosition() const override { return pointer_; }
  bool HasMouse() const override { return options_.hasMouse; }
  bool IsMonochrome() const override { return options_.monochrome; }
  void Beep() override { ++beeps_; }
  int HiddenRow() const override { return options_.rows == kFewestRows ? kFoldedRow : 0; }

  // Clock
  void Delay(int milliseconds) override;
  uint64_t NowMillis() override { return now_; }

  // What was shown.
  const Screen& LastShown() const { return last_; }
  const std::vector<Screen>& Frames() const { return frames_; }
  // The screen as shown each time input was read, in order.
  const std::vector<Screen>& WaitScreens() const { return waitScreens_; }
  const std::vector<DelayRecord>& Delays() const { return delays_; }
  int Beeps() const { return beeps_; }
  void ForgetHistory();

 private:
  enum class Raw : uint8_t { None, Press, Release };
  struct Item {
    Input input;
    Raw raw = Raw::None;
    int afterMs = 0;
  };
  // Applies scripted presses and releases until a click or an input is due.
  std::optional<Input> NextInput();

  Options options_;
  std::deque<Item> inputs_;
  MouseChord chord_;
  Point pointer_{1, 1};
  Screen last_;
  std::vector<Screen> frames_;
  std::vector<Screen> waitScreens_;
  std::vector<DelayRecord> delays_;
  uint64_t now_ = 0;
  int beeps_ = 0;
};

}  // namespace tk
