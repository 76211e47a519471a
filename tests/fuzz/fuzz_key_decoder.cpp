// The key decoder under libFuzzer: any bytes from a terminal, in any number
// of reads, give no crash and only known inputs: a PC key word the program
// knows, an untypable character, or a mouse report (a button, the pointer, a
// notch of the wheel) on a cell of the terminal.
// Cut into two reads, the same bytes give the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "toolkit/term/key_decoder.h"

namespace {

using tk::term::DecodedInput;
using tk::term::KeyDecoder;
using tk::term::KeyDecoderOptions;
namespace key = tk::key;

// A key word missing from this set makes the target abort, so a key the decoder learns to give
// must be added here too.
std::set<uint16_t> KnownKeyWords() {
  std::set<uint16_t> words = {key::Esc,    key::Enter,      key::CtrlEnter,  key::Tab,   key::ShiftTab,
                              key::Backspace, key::Up,      key::Down,       key::Left,  key::Right,
                              key::Home,   key::End,        key::PgUp,       key::PgDn,  key::Ins,
                              key::Del,    key::KeypadPlus, key::KeypadMinus, 0x2B1C,    0x1B1D,
                              0x071E,      0x0C1F};
  for (uint16_t f = key::F1; f <= key::F10; f = static_cast<uint16_t>(f + 0x100)) words.insert(f);
  // The counter is an int because a uint8_t would wrap before 256 and loop forever; character 0 is
  // left out.
  for (int ch = 1; ch < 256; ++ch) words.insert(key::ForChar(static_cast<uint8_t>(ch)));
  for (char letter = 'a'; letter <= 'z'; ++letter) words.insert(key::Ctrl(letter));
  return words;
}

// Bit 0 adds a key string, bit 1 turns UTF-8 off and the higher bits set the step through the high
// bytes. A choice of 6 gives no UTF-8 and a step of 2: entries 0, 2, 4 and so on become 0x80,
// 0x82, 0x84, and the others keep their default.
KeyDecoderOptions Options(uint8_t choice) {
  KeyDecoderOptions o;
  // "\x1b!" is also the start of "\x1b!!", so after the shorter one the decoder can't yet know
  // which key is meant.
  o.keyStrings = {{"\x1bOA", key::Up}, {"\x1b[3~", key::Del}, {"\x7f", key::Backspace},
                  {"\x1b[23~", 0},     {"\x1b!", key::F5},   {"\x1b!!", key::F6}};
  if (choice & 1) o.keyStrings.emplace_back("\b", key::Backspace);
  o.utf8 = (choice & 2) == 0;
  if (!o.utf8)
    for (size_t b = 0; b < 128; b += (choice >> 2) % 3 + 1) o.highBytes[b] = static_cast<char32_t>(0x80 + b);
  return o;
}

// `cut` must not be past the end of `bytes`, or substr throws.
std::vector<DecodedInput> Run(const KeyDecoderOptions& options, int columns, int rows, const std::string& bytes,
                              size_t cut) {
  KeyDecoder decoder(options);
  decoder.SetTerminalSize(columns, rows);
  std::vector<DecodedInput> out;
  decoder.Feed(bytes.substr(0, cut), out);
  decoder.Feed(bytes.substr(cut), out);
  decoder.Flush(out);
  // Flush has to settle a sequence left unfinished at the end of the input.
  if (decoder.Holding()) std::abort();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<uint16_t> known = KnownKeyWords();
  // Four bytes steer the run: options, columns, rows and cut. The rest is what the terminal sends,
  // and may be empty.
  if (size < 4) return 0;
  const KeyDecoderOptions options = Options(data[0]);
  const int columns = 1 + data[1] % 250;
  const int rows = 1 + data[2] % 100;
  const std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t cut = bytes.empty() ? 0 : data[3] % (bytes.size() + 1);

  const std::vector<DecodedInput> whole = Run(options, columns, rows, bytes, bytes.size());
  for (const DecodedInput& in : whole) {
    switch (in.kind) {
      case DecodedInput::Kind::Key:
        if (!known.count(in.key)) std::abort();
        break;
      case DecodedInput::Kind::Untypable: break;
      case DecodedInput::Kind::Press:
      case DecodedInput::Kind::Release:
        if (in.button != tk::MouseButton::Left && in.button != tk::MouseButton::Right) std::abort();
        // A press or release goes on to the cell check; the wheel test between them looks at the
        // kind again and lets it pass.
        [[fallthrough]];
      case DecodedInput::Kind::Wheel:
        if (in.kind == DecodedInput::Kind::Wheel && in.wheel == tk::WheelTurn::None) std::abort();
        [[fallthrough]];
      case DecodedInput::Kind::Motion:
        if (in.at.col < 1 || in.at.col > columns || in.at.row < 1 || in.at.row > rows) std::abort();
        break;
    }
  }
  if (Run(options, columns, rows, bytes, cut) != whole) std::abort();
  return 0;
}
