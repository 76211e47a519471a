#include "toolkit/term/terminal_codes.h"

#include <unistd.h>

#include <iterator>
#include <string_view>

#include <ncursesw/term.h>
// term.h names every capability as a variable of the current description
// (a macro); these clash with the members here. bell is read through a
// function written before its name goes; lines and columns by their names.
namespace {
const char* BellString() { return bell; }
}  // namespace
#undef bell
#undef lines
#undef columns

#include "toolkit/input.h"

namespace tk::term {
namespace {

// A string without its padding ("$<5>", "$<2*/>": delays for terminals of
// the past, which today's terminals do not need). Written here rather than
// through tputs, which hands its output only to a callback without context.
std::string WithoutPadding(std::string_view text) {
  if (text.find("$<") == std::string_view::npos) return std::string(text);  // most strings have none
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t end = text.find('>', i + 2);
      const bool delay = end != std::string_view::npos &&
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

// A string of the description as it is held, "" when it has none
// (absent, or cancelled in the description).
std::string Held(const char* value) {
  return (value && value != reinterpret_cast<const char*>(-1)) ? WithoutPadding(value) : std::string();  // NOLINT(performance-no-int-to-ptr)
}

// A string capability by its name, "" when the description has none
// (tigetstr gives (char*)-1 for a name that is no string capability).
std::string Text(const char* name) { return Held(tigetstr(name)); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

int Number(const char* name) {
  const int n = tigetnum(name);
  return n > 0 ? n : 0;
}

// The key capabilities the program knows, with their key words. Keys with
// Shift, Ctrl or Alt that a description names (kUP5 is Ctrl-Up) act as the
// key without them; the function keys above F10 mean nothing here. Of two
// capabilities with the same string, the one listed first wins.
struct KeyCapability {
  const char* value;  // as the description holds it: absent, cancelled or the string
  uint16_t word;
};

// The modified keys: extended capabilities named by a prefix and the
// modifier's number, 2 to 8 (kUP2 Shift-Up ... kUP8 Shift-Alt-Ctrl-Up).
constexpr std::pair<const char*, uint16_t> kModifiedKeys[] = {
    {"kUP", key::Up},   {"kDN", key::Down},  {"kLFT", key::Left}, {"kRIT", key::Right}, {"kHOM", key::Home},
    {"kEND", key::End}, {"kPRV", key::PgUp}, {"kNXT", key::PgDn}, {"kIC", key::Ins},    {"kDC", key::Del}};
constexpr int kFirstModifier = 2, kLastModifier = 8, kModifiers = kLastModifier - kFirstModifier + 1;

// The extended key capabilities of the description (kpADD, kpSUB, the
// modified keys), found in one pass over its extended names: tigetstr
// would search them all once for every name asked for.
struct ExtendedKeys {
  const char* keypadPlus = nullptr;
  const char* keypadMinus = nullptr;
  const char* modified[std::size(kModifiedKeys)][kModifiers] = {};
};

ExtendedKeys ExtendedKeysOf(const TERMTYPE& type) {
  ExtendedKeys found;
  bool seen[std::size(kModifiedKeys)][kModifiers] = {};
  bool seenPlus = false, seenMinus = false;
  // The extended strings are the last ext_Strings of Strings; their names
  // follow those of the extended booleans and numbers in ext_Names.
  const int first = type.num_Strings - type.ext_Strings;
  for (int i = 0; i < type.ext_Strings; ++i) {
    const std::string_view name = type.ext_Names[type.ext_Booleans + type.ext_Numbers + i];
    const char* value = type.Strings[first + i];
    if (name == "kpADD") {
      if (!seenPlus) found.keypadPlus = value;
      seenPlus = true;
      continue;
    }
    if (name == "kpSUB") {
      if (!seenMinus) found.keypadMinus = value;
      seenMinus = true;
      continue;
    }
    if (name.size() < 2) continue;
    const int modifier = name.back() - '0';
    if (modifier < kFirstModifier || modifier > kLastModifier) continue;
    const std::string_view prefix = name.substr(0, name.size() - 1);
    for (size_t k = 0; k < std::size(kModifiedKeys); ++k) {
      if (prefix != kModifiedKeys[k].first) continue;
      if (!seen[k][modifier - kFirstModifier]) found.modified[k][modifier - kFirstModifier] = value;
      seen[k][modifier - kFirstModifier] = true;
      break;
    }
  }
  return found;
}

// The key capabilities in the order they are listed, each with its value
// in the current description. The standard ones are read through term.h's
// capability variables, without a search by name.
std::vector<KeyCapability> KeyCapabilities() {
  const ExtendedKeys extended = ExtendedKeysOf(cur_term->type);
  std::vector<KeyCapability> caps = {
      {key_up, key::Up},       {key_down, key::Down},   {key_left, key::Left},   {key_right, key::Right},
      {key_home, key::Home},   {key_end, key::End},     {key_ppage, key::PgUp},  {key_npage, key::PgDn},
      {key_ic, key::Ins},      {key_dc, key::Del},      {key_backspace, key::Backspace},
      {key_enter, key::Enter}, {key_btab, key::ShiftTab}, {key_find, key::Home}, {key_select, key::End},
      {key_a1, key::Home},     {key_c1, key::End},      {key_a3, key::PgUp},     {key_c3, key::PgDn},
      {key_b2, 0},             {extended.keypadPlus, key::KeypadPlus}, {extended.keypadMinus, key::KeypadMinus}};
  const char* const functionKeys[] = {
      key_f1, key_f2, key_f3, key_f4, key_f5, key_f6, key_f7, key_f8,
      key_f9, key_f10, key_f11, key_f12, key_f13, key_f14, key_f15, key_f16,
      key_f17, key_f18, key_f19, key_f20, key_f21, key_f22, key_f23, key_f24,
      key_f25, key_f26, key_f27, key_f28, key_f29, key_f30, key_f31, key_f32,
      key_f33, key_f34, key_f35, key_f36, key_f37, key_f38, key_f39, key_f40,
      key_f41, key_f42, key_f43, key_f44, key_f45, key_f46, key_f47, key_f48,
      key_f49, key_f50, key_f51, key_f52, key_f53, key_f54, key_f55, key_f56,
      key_f57, key_f58, key_f59, key_f60, key_f61, key_f62, key_f63};
  caps.reserve(caps.size() + std::size(functionKeys) + std::size(kModifiedKeys) * kModifiers);
  for (int f = 1; f <= 63; ++f)
    caps.push_back({functionKeys[f - 1], f <= 10 ? static_cast<uint16_t>(key::F1 + ((f - 1) << 8)) : uint16_t{0}});
  for (size_t k = 0; k < std::size(kModifiedKeys); ++k)
    for (int m = 0; m < kModifiers; ++m) caps.push_back({extended.modified[k][m], kModifiedKeys[k].second});
  return caps;
}

// The description's key strings; a single printable character is a
// character, whatever a description says.
std::vector<std::pair<std::string, uint16_t>> KeyStrings() {
  const std::vector<KeyCapability> caps = KeyCapabilities();
  std::vector<std::pair<std::string, uint16_t>> keys;
  keys.reserve(caps.size());
  for (const auto& [value, word] : caps) {
    const std::string bytes = Held(value);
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
  // The strings through term.h's capability variables, without a search by
  // name (the extended XM by its name); the flags and numbers by their
  // names: tigetnum gives numbers the variables' short cannot hold (pairs
  // is 65536 in xterm-256color).
  c.cup = Held(cursor_address);  // cup
  c.hpa = Held(column_address);  // hpa
  c.csr = Held(change_scroll_region);  // csr
  c.setaf = Held(set_a_foreground);  // setaf
  c.setab = Held(set_a_background);  // setab
  c.kmous = Held(key_mouse);  // kmous
  c.mouseMode = Text("XM");
  c.sgrMouse_ = !c.kmous.empty() && ReportsSgrMouse(term, c.kmous, c.mouseMode);
  c.clear = Held(clear_screen);  // clear
  c.carriageReturn = Held(carriage_return);  // cr
  c.resetAttributes = Held(exit_attribute_mode);  // sgr0
  c.bold = Held(enter_bold_mode);  // bold
  c.reverse = Held(enter_reverse_mode);  // rev
  c.underline = Held(enter_underline_mode);  // smul
  c.hideCursor = Held(cursor_invisible);  // civis
  c.showCursor = Held(cursor_normal);  // cnorm
  c.bell = Held(BellString());  // bel
  c.enterFullScreen = Held(enter_ca_mode);  // smcup
  c.exitFullScreen = Held(exit_ca_mode);  // rmcup
  c.keypadOn = Held(keypad_xmit);  // smkx
  c.keypadOff = Held(keypad_local);  // rmkx
  c.enterLineDrawing = Held(enter_alt_charset_mode);  // smacs
  c.exitLineDrawing = Held(exit_alt_charset_mode);  // rmacs
  c.enableLineDrawing = Held(ena_acs);  // enacs
  c.lineDrawingPairs = Held(acs_chars);  // acsc
  c.deleteChar = Held(delete_character);  // dch1
  c.insertChar = Held(insert_character);  // ich1
  c.ind = Held(scroll_forward);  // ind
  c.ri = Held(scroll_reverse);  // ri
  c.lineDown = Held(cursor_down);  // cud1
  c.rep = Held(repeat_char);  // rep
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
