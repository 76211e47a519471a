#include "toolkit/term/curses_terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <algorithm>
#include <optional>
#include <vector>

#include "text/user_locale.h"
#include "toolkit/mouse_chord.h"
#include "toolkit/term/display.h"
#include "toolkit/term/input_reader.h"
#include "toolkit/term/key_decoder.h"
#include "toolkit/term/signals.h"
#include "toolkit/term/terminal_codes.h"

namespace tk {
namespace {

using term::DecodedInput;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// NO_COLOR set to anything: no colours, as on a monochrome display.
term::ColorMode ColorModeOf(const term::TerminalCodes& codes) {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor && *noColor) return term::ColorMode::Monochrome;
  if (codes.Foreground(0).empty() || codes.Background(0).empty()) return term::ColorMode::Monochrome;
  if (codes.colors >= 16 && codes.colorPairs >= 128) return term::ColorMode::Sixteen;
  if (codes.colors >= 8 && codes.colorPairs >= 64) return term::ColorMode::Eight;
  return term::ColorMode::Monochrome;
}

// tmux (3.3 at least) repeats no character of more than one byte, whatever
// TERM says inside it; GNU screen is taken to be the same. Everywhere else a
// terminal that repeats a character repeats any: the repeat code means the
// graphic character before it, of one byte or several.
bool RepeatsAnyCharacter(bool utf8) {
  return utf8 && std::getenv("TMUX") == nullptr && std::getenv("STY") == nullptr;
}

term::KeyDecoderOptions DecoderOptions(const term::TerminalCodes& codes, bool utf8) {
  term::KeyDecoderOptions options;
  options.keyStrings = codes.keyStrings;
  options.utf8 = utf8;
  if (!utf8) {
    for (int b = 128; b < 256; ++b) {
      const wint_t wc = btowc(b);
      options.highBytes[static_cast<size_t>(b - 128)] = wc == WEOF ? 0 : static_cast<char32_t>(wc);
    }
  }
  return options;
}

// The terminal's size; its description's, or 80 x 25, when it does not say.
Point TerminalSize(const term::TerminalCodes& codes) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    return {size.ws_col, size.ws_row};
  return {codes.columns > 0 ? codes.columns : kScreenColumns, codes.lines > 0 ? codes.lines : kScreenRows};
}

bool LeavesTheEnlargeRequest(uint16_t k) {
  return k == key::Esc || k == key::CtrlC || k == key::F10 || (k & 0xFF) == 'q' || (k & 0xFF) == 'Q';
}

bool OnScreen(Point p) { return p.col >= 1 && p.col <= kScreenColumns && p.row >= 1 && p.row <= kScreenRows; }

}  // namespace

struct CursesTerminal::State {
  State(std::unique_ptr<term::TerminalCodes> c, term::DisplaySetup setup, termios original, termios raw, Point size)
      : codes(std::move(c)),
        decoder(DecoderOptions(*codes, setup.utf8)),
        reader(STDIN_FILENO, decoder, signals),
        display(*codes, setup, STDOUT_FILENO, size.col, size.row),
        colorMode(setup.colors),
        mouse(setup.mouse),
        savedModes(original),
        rawModes(raw) {
    decoder.SetTerminalSize(size.col, size.row);
  }

  std::unique_ptr<term::TerminalCodes> codes;
  term::SignalWatch signals;
  term::KeyDecoder decoder;
  term::InputReader reader;
  term::Display display;
  MouseChord chord;
  term::ColorMode colorMode;
  bool mouse;
  termios savedModes;
  termios rawModes;
  bool active = true;
  bool suspendAsked = false;  // Ctrl-Z was typed
  bool inputEnded = false;
  bool leftWhileTooSmall = false;

  // The pointer's last known cell of the screen (it may lie outside it).
  bool pointerKnown = false;
  Point pointer{1, 1};
  // Inputs decoded and not yet taken.
  std::vector<DecodedInput> decoded;
  size_t nextDecoded = 0;

  Screen presented;

  bool PointerOnScreen() const { return pointerKnown && OnScreen(pointer); }

  void Update() {
    std::optional<Point> mouseCell;
    if (presented.mouseCursorShown && mouse && PointerOnScreen()) mouseCell = pointer;
    display.Show(presented, mouseCell);
  }

  // After a resize: drawn anew; whether the screen fits now.
  bool Resized() {
    const Point size = TerminalSize(*codes);
    display.Resize(size.col, size.row);
    decoder.SetTerminalSize(size.col, size.row);
    chord.Clear();
    Update();
    return !display.TooSmall();
  }

  // What a decoded input means here; nothing when it is taken in passing
  // (the pointer moving, a button, anything while the screen does not fit).
  std::optional<Input> Take(const DecodedInput& in) {
    const bool tooSmall = display.TooSmall();
    switch (in.kind) {
      case DecodedInput::Kind::Key:
        if (in.key == key::CtrlZ) {  // suspends, as in a shell
          suspendAsked = true;
          return std::nullopt;
        }
        if (!tooSmall) return Input::Key(in.key);
        if (LeavesTheEnlargeRequest(in.key)) {
          leftWhileTooSmall = true;
          return Input::Hangup();
        }
        return std::nullopt;
      case DecodedInput::Kind::Untypable:
        if (tooSmall) return std::nullopt;
        return Input::Untypable();
      case DecodedInput::Kind::Press:
      case DecodedInput::Kind::Release:
      case DecodedInput::Kind::Motion:
        TakeMouse(in, tooSmall);
        return std::nullopt;
      case DecodedInput::Kind::Wheel: {
        TakeMouse(in, tooSmall);
        if (tooSmall || !PointerOnScreen()) return std::nullopt;  // beside a centred screen
        return Input::Wheel(in.wheel, pointer.col, pointer.row);
      }
    }
    return std::nullopt;
  }

  void TakeMouse(const DecodedInput& in, bool tooSmall) {
    const bool wasShown = PointerOnScreen();
    const Point before = pointer;
    pointerKnown = true;
    pointer = display.ScreenCell(in.at);
    if (tooSmall) {
      chord.Clear();
      return;
    }
    if (in.kind == DecodedInput::Kind::Press) chord.Press(in.button, pointer, term::SteadyMillis());
    if (in.kind == DecodedInput::Kind::Release) chord.Release(in.button, term::SteadyMillis());
    if (presented.mouseCursorShown && (before != pointer || wasShown != PointerOnScreen())) Update();
  }

  // Gives the terminal back as it was before the program, stops until the
  // shell continues the program, then takes it again and draws the screen
  // anew, as it was. A program continued in the background stops again
  // until it is brought to the foreground; one that cannot be stopped (no
  // shell looks after its group) goes on at once.
  void Suspend() {
    display.Suspend();
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
    chord.Clear();
    while (signals.StopProgram() && InBackground()) {
    }
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
  }

  static bool InBackground() {
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    return foreground > 0 && foreground != ::getpgrp();
  }

  // A timed pause (a message, the details window): what is typed meanwhile
  // stays queued for the waits after it, but a suspend, typed (Ctrl-Z) or
  // sent from outside, stops the program at once, as less does, and after
  // fg the pause goes on for the rest of its time. A stop from outside
  // (SIGSTOP) gets the raw modes back; a resize is drawn at once. Beyond
  // kMostQueued inputs read ahead the rest waits unread in the terminal, as
  // before a pause.
  static constexpr size_t kMostQueued = 4096;
  void Pause(int milliseconds) {
    if (milliseconds <= 0) return;
    uint64_t end = term::SteadyMillis() + static_cast<uint64_t>(milliseconds);
    while (term::SteadyMillis() < end && signals.EndSignalSeen() == 0 && !inputEnded) {
      const bool suspend = signals.TakeSuspend() || suspendAsked;
      const bool continued = signals.TakeContinue();
      suspendAsked = false;
      if (suspend || continued) {
        const uint64_t stoppedAt = term::SteadyMillis();
        if (suspend) {
          Suspend();
        } else {
          ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
        }
        end += term::SteadyMillis() - stoppedAt;
        Resized();
        continue;
      }
      if (signals.TakeResize()) {
        Resized();
        continue;
      }
      if (decoded.size() - nextDecoded >= kMostQueued) {
        reader.Sleep(static_cast<int>(end - term::SteadyMillis()));
        return;
      }
      const size_t before = decoded.size();
      if (reader.Wait(end, decoded) == term::InputReader::Wake::Ended) inputEnded = true;
      const auto ctrlZ = std::remove_if(decoded.begin() + static_cast<std::ptrdiff_t>(before), decoded.end(),
                                        [](const DecodedInput& in) {
                                          return in.kind == DecodedInput::Kind::Key && in.key == key::CtrlZ;
                                        });
      if (ctrlZ != decoded.end()) {
        decoded.erase(ctrlZ, decoded.end());
        suspendAsked = true;
      }
    }
  }

  Input Wait() {
    for (;;) {
      if (signals.EndSignalSeen() != 0 || inputEnded || leftWhileTooSmall) return Input::Hangup();
      const bool suspend = signals.TakeSuspend() || suspendAsked;
      // Continued after a stop from outside (SIGSTOP): the terminal's modes
      // and what it shows may have changed meanwhile.
      const bool continued = signals.TakeContinue();
      if (suspend || continued) {
        suspendAsked = false;
        if (suspend) {
          Suspend();
        } else {
          ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
        }
        if (Resized()) return Input::Resized();
        continue;
      }
      if (signals.TakeResize()) {
        if (Resized()) return Input::Resized();
        continue;
      }
      if (const auto click = chord.Idle() ? std::nullopt : chord.TakeClick(term::SteadyMillis())) {
        if (OnScreen(click->at)) return *click;  // clicks beside a centred screen mean nothing
        continue;
      }
      if (nextDecoded < decoded.size()) {
        if (const auto input = Take(decoded[nextDecoded++])) return *input;
        continue;
      }
      decoded.clear();
      nextDecoded = 0;
      if (reader.Wait(chord.Deadline(), decoded) == term::InputReader::Wake::Ended) inputEnded = true;
    }
  }
};

CursesTerminal::CursesTerminal() = default;

std::unique_ptr<CursesTerminal> CursesTerminal::Start(std::string& error) {
  // The locale decides what the terminal's bytes are; the program's entry
  // has set it already (setting it takes longer than reading terminfo).
  if (std::strcmp(std::setlocale(LC_ALL, nullptr), "C") == 0) zr::TakeUserLocale();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "needs a terminal for its input and output";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  std::unique_ptr<term::TerminalCodes> codes = term::TerminalCodes::Load(term ? term : "", error);
  if (!codes) return nullptr;
  termios original{};
  if (::tcgetattr(STDIN_FILENO, &original) != 0) {
    error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  // Raw: every key comes as typed, Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q too.
  termios raw = original;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);

  // A write past the file size limit (SIGXFSZ) or into a pipe nobody reads
  // any more (SIGPIPE) would kill the program and lose unsaved work; ignored,
  // the write fails with EFBIG or EPIPE and takes the usual error path (a
  // message, the program goes on). For the rest of the run: a child process
  // started later (a printer command) must get both back to SIG_DFL between
  // fork and exec, since ignored signals stay ignored across exec.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);

  term::DisplaySetup setup;
  setup.utf8 = LocaleIsUtf8();
  setup.repeatsAnyCharacter = RepeatsAnyCharacter(setup.utf8);
  setup.colors = ColorModeOf(*codes);
  setup.mouse = codes->HasMouse();
  const Point size = TerminalSize(*codes);
  std::unique_ptr<CursesTerminal> t(new CursesTerminal());
  t->state_ = std::make_unique<State>(std::move(codes), setup, original, raw, size);
  return t;
}

CursesTerminal::~CursesTerminal() { Restore(); }

void CursesTerminal::Restore() {
  if (!state_ || !state_->active) return;
  State& s = *state_;
  s.active = false;
  s.display.Stop();
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &s.savedModes);
  s.signals.Release();
}

int CursesTerminal::HangupSignal() const { return state_->signals.EndSignal(); }
bool CursesTerminal::LeftWhileTooSmall() const { return state_->leftWhileTooSmall; }

void CursesTerminal::Present(const Screen& screen) {
  State& s = *state_;
  if (!s.active) return;
  s.presented = screen;
  s.Update();
  s.presented.scrolled.reset();  // shown: a frame drawn again for the pointer scrolls nothing
}

Input CursesTerminal::WaitInput() {
  State& s = *state_;
  if (!s.active) return Input::Hangup();
  return s.Wait();
}

Point CursesTerminal::PointerPosition() const {
  const State& s = *state_;
  if (!s.pointerKnown) return {kScreenColumns / 2, kScreenRows / 2 + 1};
  const int col = s.pointer.col < 1 ? 1 : (s.pointer.col > kScreenColumns ? kScreenColumns : s.pointer.col);
  const int row = s.pointer.row < 1 ? 1 : (s.pointer.row > kScreenRows ? kScreenRows : s.pointer.row);
  return {col, row};
}

bool CursesTerminal::HasMouse() const { return state_->mouse; }
int CursesTerminal::HiddenRow() const { return state_->display.HiddenRow(); }
bool CursesTerminal::IsMonochrome() const { return state_->colorMode == term::ColorMode::Monochrome; }

void CursesTerminal::Beep() {
  if (state_->active) state_->display.Beep();
}

void CursesTerminal::Delay(int milliseconds) {
  if (state_->active) state_->Pause(milliseconds);
}

uint64_t CursesTerminal::NowMillis() { return term::SteadyMillis(); }

}  // namespace tk
