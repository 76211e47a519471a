#include "toolkit/term/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/cp437.h"

namespace tk::term {
namespace {

constexpr char kEsc = '\x1b';
// A CSI sequence longer than this is no key: it is dropped whole.
constexpr size_t kLongestCsi = 32;
// Numbers in a sequence stop growing here; no key or cell needs more.
constexpr int kLargestParameter = 100000;

// Bytes of the PC control keys Ctrl-\ Ctrl-] Ctrl-6 Ctrl-_ (28-31).
constexpr std::array<uint16_t, 4> kCtrlPunctuation = {0x2B1C, 0x1B1D, 0x071E, 0x0C1F};

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The PC key word of a character the terminal sent as itself (below 128).
std::optional<uint16_t> KeyOfAscii(int ch) {
  switch (ch) {
    case 13: case 10: return key::Enter;
    case 9: return key::Tab;
    // Backspace sends DEL on most terminals; where it sends ^H the key
    // strings say so, and a ^H arriving here is Ctrl-H.
    case 127: return key::Backspace;
    case 27: return key::Esc;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return key::Ctrl(static_cast<char>('a' + ch - 1));
  if (ch >= 28 && ch <= 31) return kCtrlPunctuation[static_cast<size_t>(ch - 28)];
  if (ch >= 32 && ch <= 126) return key::ForChar(static_cast<uint8_t>(ch));
  return std::nullopt;
}

// A key reported with modifiers (xterm's modifyOtherKeys "CSI 27;m;c ~" or
// "CSI c;m u"): `code` is the character, `modifiers` xterm's 1 + bit mask
// (1 Shift, 2 Alt, 4 Ctrl). Nothing for a combination with no use here; an
// untypable character gives Untypable.
std::optional<DecodedInput> KeyOfModifiedCharacter(int code, int modifiers) {
  const int mask = modifiers > 0 ? modifiers - 1 : 0;
  const bool shift = mask & 1;
  const bool ctrl = mask & 4;
  if (mask & 2) return std::nullopt;  // Alt combinations have no use here
  switch (code) {
    case 13: return DecodedInput::Key(ctrl ? key::CtrlEnter : key::Enter);
    case 9: return DecodedInput::Key(shift ? key::ShiftTab : key::Tab);
    case 27: return DecodedInput::Key(key::Esc);
    case 8: case 127: return DecodedInput::Key(key::Backspace);
    default: break;
  }
  if (ctrl) {
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
      return DecodedInput::Key(key::Ctrl(static_cast<char>(code)));
    return std::nullopt;
  }
  if (code >= 32 && code < 127) return DecodedInput::Key(key::ForChar(static_cast<uint8_t>(code)));
  if (code >= 128 && code <= 0x10FFFF) {
    if (const auto cp = zr::UnicodeToCp437(static_cast<char32_t>(code))) return DecodedInput::Key(key::ForChar(*cp));
    return DecodedInput::Untypable();
  }
  return std::nullopt;
}

// The numbers of a CSI sequence's parameter string "a;b;c"; empty ones are 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';' || c == ':') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = values.back();
      if (v < kLargestParameter) v = v * 10 + (c - '0');
    }
  }
  return values;
}

// The key of a complete CSI sequence ESC [ params final (no intermediates).
std::optional<DecodedInput> KeyOfCsi(std::string_view params, char final) {
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return std::nullopt;  // private
  const std::vector<int> p = Parameters(params);
  const auto k = [](uint16_t word) { return std::optional<DecodedInput>(DecodedInput::Key(word)); };
  switch (final) {
    case 'A': return k(key::Up);
    case 'B': return k(key::Down);
    case 'C': return k(key::Right);
    case 'D': return k(key::Left);
    case 'H': return k(key::Home);
    case 'F': return k(key::End);
    case 'Z': return k(key::ShiftTab);
    case 'P': return k(key::F1);
    case 'Q': return k(key::F2);
    case 'R': return k(key::F3);
    case 'S': return k(key::F4);
    case 'u': return KeyOfModifiedCharacter(p[0], p.size() > 1 ? p[1] : 1);
    case '~': break;
    default: return std::nullopt;
  }
  switch (p[0]) {
    case 1: case 7: return k(key::Home);
    case 2: return k(key::Ins);
    case 3: return k(key::Del);
    case 4: case 8: return k(key::End);
    case 5: return k(key::PgUp);
    case 6: return k(key::PgDn);
    case 11: return k(key::F1);
    case 12: return k(key::F2);
    case 13: return k(key::F3);
    case 14: return k(key::F4);
    case 15: return k(key::F5);
    case 17: return k(key::F6);
    case 18: return k(key::F7);
    case 19: return k(key::F8);
    case 20: return k(key::F9);
    case 21: return k(key::F10);
    case 27:
      if (p.size() >= 3) return KeyOfModifiedCharacter(p[2], p[1]);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// ESC O x: the keypad in application mode, cursor keys, F1-F4.
std::optional<uint16_t> KeyOfSs3(uint8_t final) {
  switch (final) {
    case 'k': return key::KeypadPlus;
    case 'm': return key::KeypadMinus;
    case 'M': return key::Enter;
    case 'j': return key::ForChar('*');
    case 'o': return key::ForChar('/');
    case 'n': return key::ForChar('.');
    case 'l': return key::ForChar(',');
    case 'X': return key::ForChar('=');
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: break;
  }
  if (final >= 'p' && final <= 'y') return key::ForChar(static_cast<uint8_t>('0' + final - 'p'));
  return std::nullopt;
}

// The length of the UTF-8 sequence a lead byte starts, 0 when it starts none.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether the byte at `index` of a sequence of `lead` can follow; the second
// byte's range rules out overlong forms, surrogates and codes past U+10FFFF.
bool Utf8Follows(uint8_t lead, size_t index, uint8_t byte) {
  if (index == 1) {
    if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
    if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;
    if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
    if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
  }
  return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace

KeyDecoder::KeyDecoder(KeyDecoderOptions options) : options_(std::move(options)) {
  // Empty strings would match everywhere.
  std::erase_if(options_.keyStrings, [](const auto& entry) { return entry.first.empty(); });
  // Sorted by their bytes, so that the strings a sequence begins with, and
  // those it may still grow into, are found by binary search; of two equal
  // strings the one listed first stays first, and wins. Their places are
  // sorted rather than the strings themselves, which are then moved once;
  // most are told apart by their first eight bytes, compared as one number.
  auto& keys = options_.keyStrings;
  struct Place {
    uint64_t head;  // the first eight bytes, big-endian, zeros past the end
    size_t index;
  };
  std::vector<Place> order;
  order.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    uint64_t head = 0;
    for (size_t b = 0; b < 8; ++b)
      head = (head << 8) | (b < keys[i].first.size() ? static_cast<unsigned char>(keys[i].first[b]) : 0u);
    order.push_back({head, i});
  }
  // Heads that differ order the strings as their bytes do (a string that
  // ends first has zeros where the other has a byte, or is its beginning).
  std::sort(order.begin(), order.end(), [&keys](const Place& a, const Place& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = keys[a.index].first.compare(keys[b.index].first);
    return c < 0 || (c == 0 && a.index < b.index);
  });
  std::vector<std::pair<std::string, uint16_t>> sorted;
  sorted.reserve(keys.size());
  for (const Place& place : order) sorted.push_back(std::move(keys[place.index]));
  keys = std::move(sorted);
  for (const auto& entry : options_.keyStrings) longestKeyString_ = std::max(longestKeyString_, entry.first.size());
}

// The first key string not less than `bytes`.
std::vector<std::pair<std::string, uint16_t>>::const_iterator KeyDecoder::FirstNotBefore(std::string_view bytes) const {
  return std::lower_bound(options_.keyStrings.begin(), options_.keyStrings.end(), bytes,
                          [](const auto& entry, std::string_view b) { return std::string_view(entry.first) < b; });
}

void KeyDecoder::SetTerminalSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<DecodedInput>& out) {
  held_.append(bytes);
  Decode(false, out);
}

void KeyDecoder::Flush(std::vector<DecodedInput>& out) { Decode(true, out); }

void KeyDecoder::Decode(bool final, std::vector<DecodedInput>& out) {
  size_t at = 0;
  while (at < held_.size()) {
    const size_t start = at;
    if (DecodeAt(at, final, out) == Step::NeedMore) {
      if (!final) break;
      // The delay passed: a lone ESC is the Esc key, the rest is dropped.
      if (held_[start] == kEsc && start + 1 == held_.size()) out.push_back(DecodedInput::Key(key::Esc));
      at = held_.size();
    }
  }
  held_.erase(0, at);
}

KeyDecoder::Step KeyDecoder::DecodeAt(size_t& at, bool final, std::vector<DecodedInput>& out) const {
  bool matched = false;
  if (DecodeKeyString(at, final, out, matched) == Step::NeedMore) return Step::NeedMore;
  if (matched) return Step::Done;
  const uint8_t byte = Byte(held_, at);
  if (byte == kEsc) return DecodeEscape(at, out);
  return DecodeText(at, out);
}

// The longest key string of the description that the bytes at `at` begin
// with; waits when they could still become a longer one.
KeyDecoder::Step KeyDecoder::DecodeKeyString(size_t& at, bool final, std::vector<DecodedInput>& out,
                                             bool& matched) const {
  const std::string_view rest = std::string_view(held_).substr(at);
  const auto end = options_.keyStrings.end();
  if (!final) {
    // The strings that begin with `rest` sort together, from the first not
    // before it; one of them longer than `rest` means more may follow.
    auto grows = FirstNotBefore(rest);
    while (grows != end && grows->first == rest) ++grows;
    if (grows != end && grows->first.starts_with(rest)) return Step::NeedMore;
  }
  size_t longest = 0;
  uint16_t word = 0;
  for (size_t length = std::min(rest.size(), longestKeyString_); length > 0 && longest == 0; --length) {
    const std::string_view head = rest.substr(0, length);
    const auto found = FirstNotBefore(head);
    if (found != end && found->first == head) {
      longest = length;
      word = found->second;
    }
  }
  if (longest == 0) return Step::Done;
  matched = true;
  at += longest;
  if (word != 0) out.push_back(DecodedInput::Key(word));
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(size_t& at, std::vector<DecodedInput>& out) const {
  if (at + 1 >= held_.size()) return Step::NeedMore;
  const uint8_t next = Byte(held_, at + 1);
  if (next == '[') return DecodeCsi(at, out);
  if (next == 'O') {
    if (at + 2 >= held_.size()) return Step::NeedMore;
    if (const auto k = KeyOfSs3(Byte(held_, at + 2))) out.push_back(DecodedInput::Key(*k));
    at += 3;
    return Step::Done;
  }
  if (next == kEsc) {  // Esc, then whatever the second ESC starts
    out.push_back(DecodedInput::Key(key::Esc));
    at += 1;
    return Step::Done;
  }
  at += 2;  // Alt with a key: no use here
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeCsi(size_t& at, std::vector<DecodedInput>& out) const {
  const size_t begin = at + 2;
  if (begin < held_.size() && held_[begin] == 'M') return DecodeX10Mouse(at, out);
  size_t i = begin;
  size_t paramsEnd = begin;
  bool intermediates = false;
  for (; i < held_.size(); ++i) {
    const uint8_t c = Byte(held_, i);
    if (c >= 0x30 && c <= 0x3F && !intermediates) {
      paramsEnd = i + 1;
      continue;
    }
    if (c >= 0x20 && c <= 0x2F) {
      intermediates = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) break;
    // Not a sequence after all: it is dropped, the byte is read afresh.
    at = i;
    return Step::Done;
  }
  if (i >= held_.size()) return Step::NeedMore;
  const std::string_view params = std::string_view(held_).substr(begin, paramsEnd - begin);
  const char final = held_[i];
  at = i + 1;
  if (intermediates || i - begin > kLongestCsi) return Step::Done;  // no key here is like these
  if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
    const std::vector<int> p = Parameters(params.substr(1));
    if (p.size() == 3) AddMouse(p[0], p[1], p[2], final == 'm', out);
    return Step::Done;
  }
  if (const auto k = KeyOfCsi(params, final)) out.push_back(*k);
  return Step::Done;
}

// ESC [ M b x y, each of the three a byte 32 above its value.
KeyDecoder::Step KeyDecoder::DecodeX10Mouse(size_t& at, std::vector<DecodedInput>& out) const {
  if (at + 6 > held_.size()) return Step::NeedMore;
  const int code = Byte(held_, at + 3) - 32;
  const int col = Byte(held_, at + 4) - 32;
  const int row = Byte(held_, at + 5) - 32;
  at += 6;
  if (code < 0) return Step::Done;
  // X10 reports have no release of a particular button: code 3 is "all up".
  if ((code & 3) == 3 && (code & 32) == 0 && (code & 64) == 0) {
    AddMouse(0, col, row, true, out);
    AddMouse(2, col, row, true, out);
    return Step::Done;
  }
  AddMouse(code, col, row, false, out);
  return Step::Done;
}

// A mouse report: `code` holds the button in its low two bits (0 left, 1
// middle, 2 right), 32 for motion and 64 for the wheel.
void KeyDecoder::AddMouse(int code, int col, int row, bool release, std::vector<DecodedInput>& out) const {
  if (col < 1 || row < 1 || col > columns_ || row > rows_) return;
  const Point at{col, row};
  const int button = code & 3;
  // The wheel: buttons 4 and 5 (up, down), 6 and 7 (sideways), reported as
  // presses; Shift (4) turns the vertical wheel sideways. A release of
  // them means nothing.
  if ((code & 64) != 0 && (code & 32) == 0 && (code & 128) == 0) {
    if (release) return;
    const bool shift = (code & 4) != 0;
    static constexpr WheelTurn kTurns[2][4] = {{WheelTurn::Up, WheelTurn::Down, WheelTurn::Left, WheelTurn::Right},
                                               {WheelTurn::Left, WheelTurn::Right, WheelTurn::Left, WheelTurn::Right}};
    out.push_back(DecodedInput::Wheel(kTurns[shift ? 1 : 0][button], at));
    return;
  }
  const bool motion = (code & 32) != 0 || (code & 64) != 0 || (code & 128) != 0;
  if (motion || button == 1 || button == 3) {
    out.push_back(DecodedInput::Mouse(DecodedInput::Kind::Motion, MouseButton::None, at));
    return;
  }
  const MouseButton which = button == 0 ? MouseButton::Left : MouseButton::Right;
  out.push_back(DecodedInput::Mouse(release ? DecodedInput::Kind::Release : DecodedInput::Kind::Press, which, at));
}

void KeyDecoder::AddCharacter(char32_t ch, std::vector<DecodedInput>& out) const {
  if (const auto code = zr::UnicodeToCp437(ch)) {
    out.push_back(DecodedInput::Key(key::ForChar(*code)));
  } else {
    out.push_back(DecodedInput::Untypable());
  }
}

KeyDecoder::Step KeyDecoder::DecodeText(size_t& at, std::vector<DecodedInput>& out) const {
  const uint8_t lead = Byte(held_, at);
  if (lead < 0x80) {
    if (const auto k = KeyOfAscii(lead)) out.push_back(DecodedInput::Key(*k));
    at += 1;
    return Step::Done;
  }
  if (!options_.utf8) {
    const char32_t ch = options_.highBytes[static_cast<size_t>(lead - 0x80)];
    if (ch >= 0x80) AddCharacter(ch, out);
    at += 1;
    return Step::Done;
  }
  const size_t length = Utf8Length(lead);
  if (length == 0) {  // a byte no character starts with
    at += 1;
    return Step::Done;
  }
  char32_t ch = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= held_.size()) return Step::NeedMore;
    const uint8_t byte = Byte(held_, at + i);
    if (!Utf8Follows(lead, i, byte)) {
      // A broken character is dropped with the byte that broke it, unless
      // that byte begins a sequence of its own.
      at += byte == kEsc || Utf8Length(byte) != 0 ? i : i + 1;
      return Step::Done;
    }
    ch = (ch << 6) | (byte & 0x3F);
  }
  at += length;
  AddCharacter(ch, out);
  return Step::Done;
}

}  // namespace tk::term
