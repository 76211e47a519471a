#include "toolkit/term/terminal_codes.h"

#include <unistd.h>

#include <ncursesw/term.h>
// term.h names every capability as a macro; these clash with the members
// here, which are read by their capability names instead.
#undef bell
#undef lines
#undef columns

#include "toolkit/input.h"

namespace tk::term {
namespace {

// A string without its padding ("$<5>", "$<2*/>": delays for terminals of
// the past, which today's terminals do not need). Written here rather than
// through tputs, which hands its output only to a callback without context.
std::string WithoutPadding(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t end = text.find('>', i + 2);
      const bool delay = end != std::string::npos &&
                         text.find_first_not_of("0123456789.*/", i + 2) == end && end > i + 2;
      if (delay) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A string capability, "" when the description has none.
std::string Text(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives (char*)-1 for a name that is no string capability.
  return (value && value != reinterpret_cast<char*>(-1)) ? WithoutPadding(value) : std::string();  // NOLINT(performance-no-int-to-ptr)
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

int Number(const char* name) {
  const int n = tigetnum(name);
  return n > 0 ? n : 0;
}

// The key capabilities the program knows, with their key words. Keys with
// Shift, Ctrl or Alt that a description names (kUP5 is Ctrl-Up) act as the
// key without them; the function keys above F10 mean nothing here.
std::vector<std::pair<std::string, uint16_t>> KeyCapabilities() {
  std::vector<std::pair<std::string, uint16_t>> caps = {
      {"kcuu1", key::Up},   {"kcud1", key::Down},     {"kcub1", key::Left},      {"kcuf1", key::Right},
      {"khome", key::Home}, {"kend", key::End},       {"kpp", key::PgUp},        {"knp", key::PgDn},
      {"kich1", key::Ins},  {"kdch1", key::Del},      {"kbs", key::Backspace},   {"kent", key::Enter},
      {"kcbt", key::ShiftTab}, {"kfnd", key::Home},   {"kslt", key::End},        {"ka1", key::Home},
      {"kc1", key::End},    {"ka3", key::PgUp},       {"kc3", key::PgDn},        {"kb2", 0},
      {"kpADD", key::KeypadPlus}, {"kpSUB", key::KeypadMinus}};
  for (int f = 1; f <= 63; ++f)
    caps.emplace_back("kf" + std::to_string(f), f <= 10 ? static_cast<uint16_t>(key::F1 + ((f - 1) << 8)) : 0);
  const std::pair<const char*, uint16_t> modified[] = {
      {"kUP", key::Up},    {"kDN", key::Down}, {"kLFT", key::Left}, {"kRIT", key::Right}, {"kHOM", key::Home},
      {"kEND", key::End},  {"kPRV", key::PgUp}, {"kNXT", key::PgDn}, {"kIC", key::Ins},   {"kDC", key::Del}};
  for (const auto& [prefix, word] : modified)
    for (int m = 2; m <= 8; ++m) caps.emplace_back(prefix + std::to_string(m), word);
  return caps;
}

// The description's key strings; a single printable character is a
// character, whatever a description says.
std::vector<std::pair<std::string, uint16_t>> KeyStrings() {
  std::vector<std::pair<std::string, uint16_t>> keys;
  for (const auto& [cap, word] : KeyCapabilities()) {
    const std::string bytes = Text(cap.c_str());
    if (bytes.empty()) continue;
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 32 && bytes[0] != 127) continue;
    keys.emplace_back(bytes, word);
  }
  return keys;
}

}  // namespace

std::unique_ptr<TerminalCodes> TerminalCodes::Load(const std::string& term, std::string& error) {
  if (term.empty() || term == "dumb") {
    error = term.empty() ? "TERM is not set: it must name the terminal's type (for example xterm-256color)"
                         : "the terminal type \"dumb\" cannot show a full screen; set TERM to the terminal's "
                           "type (for example xterm-256color)";
    return nullptr;
  }
  int status = 0;
  // Reads the description only; nothing is written.
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != 0) {
    error = "the terminal type \"" + term + "\" is not known here (no terminfo description)";
    return nullptr;
  }
  std::unique_ptr<TerminalCodes> codes(new TerminalCodes());
  TerminalCodes& c = *codes;
  c.cup = Text("cup");
  c.hpa = Text("hpa");
  c.csr = Text("csr");
  c.setaf = Text("setaf");
  c.setab = Text("setab");
  c.kmous = Text("kmous");
  c.mouseMode = Text("XM");
  c.sgrMouse_ = !c.kmous.empty() && ReportsSgrMouse(term, c.kmous, c.mouseMode);
  c.clear = Text("clear");
  c.carriageReturn = Text("cr");
  c.resetAttributes = Text("sgr0");
  c.bold = Text("bold");
  c.reverse = Text("rev");
  c.underline = Text("smul");
  c.hideCursor = Text("civis");
  c.showCursor = Text("cnorm");
  c.bell = Text("bel");
  c.enterFullScreen = Text("smcup");
  c.exitFullScreen = Text("rmcup");
  c.keypadOn = Text("smkx");
  c.keypadOff = Text("rmkx");
  c.enterLineDrawing = Text("smacs");
  c.exitLineDrawing = Text("rmacs");
  c.enableLineDrawing = Text("enacs");
  c.lineDrawingPairs = Text("acsc");
  c.deleteChar = Text("dch1");
  c.insertChar = Text("ich1");
  c.ind = Text("ind");
  c.ri = Text("ri");
  c.lineDown = Text("cud1");
  c.rep = Text("rep");
  c.autoMargins = Flag("am");
  c.newlineGlitch = Flag("xenl");
  c.backgroundErase = Flag("bce");
  c.colors = Number("colors");
  c.colorPairs = Number("pairs");
  c.lines = Number("lines");
  c.columns = Number("cols");
  c.keyStrings = KeyStrings();
  del_curterm(cur_term);
  if (c.cup.empty()) {
    error = "the terminal type \"" + term + "\" cannot move its cursor, so it cannot show a full screen; set "
            "TERM to the terminal's type (for example xterm-256color)";
    return nullptr;
  }
  return codes;
}

std::string TerminalCodes::MoveTo(int row, int col) const { return tiparm(cup.c_str(), row - 1, col - 1); }

std::string TerminalCodes::MoveToColumn(int col) const {
  return hpa.empty() ? std::string() : std::string(tiparm(hpa.c_str(), col - 1));
}

std::string TerminalCodes::ScrollRegion(int top, int bottom) const {
  return csr.empty() ? std::string() : std::string(tiparm(csr.c_str(), top - 1, bottom - 1));
}

std::string TerminalCodes::Foreground(int color) const {
  return setaf.empty() ? std::string() : std::string(tiparm(setaf.c_str(), color));
}

std::string TerminalCodes::Background(int color) const {
  return setab.empty() ? std::string() : std::string(tiparm(setab.c_str(), color));
}

std::string TerminalCodes::RepeatLast(int count) const {
  if (rep.empty()) return {};
  // rep writes a character and its repetitions; filled in with a character
  // of its own, what follows it repeats the one just written.
  constexpr char kProbe = 'x';
  const std::string code = tiparm(rep.c_str(), kProbe, count + 1);
  if (code.size() < 2 || code[0] != kProbe || code.find(kProbe, 1) != std::string::npos) return {};
  return code.substr(1);
}

std::string TerminalCodes::MouseReporting(bool on) const {
  if (!HasMouse()) return {};
  const std::string base = !mouseMode.empty() ? std::string(tiparm(mouseMode.c_str(), on ? 1 : 0))
                                              : std::string(on ? "\x1b[?1000h" : "\x1b[?1000l");
  if (!sgrMouse_ || base.find("1006") != std::string::npos) return base;
  return on ? base + "\x1b[?1006h" : "\x1b[?1006l" + base;
}

bool ReportsSgrMouse(const std::string& term, const std::string& kmous, const std::string& xm) {
  if (xm.find("1006") != std::string::npos || kmous == "\x1b[<") return true;
  static constexpr const char* kFamilies[] = {"xterm", "tmux", "screen", "rxvt-unicode", "alacritty", "kitty",
                                              "foot", "wezterm", "vte", "gnome", "konsole"};
  for (const char* family : kFamilies)
    if (term.starts_with(family)) return true;
  return false;
}

}  // namespace tk::term
