// A dataset file whose texts hold every byte a text can hold, for the tests
// that make sure no byte of a dataset reaches the terminal as a control
// character. Header only: the terminal tests, which do not link the program's
// code, write the file too.
#pragma once
#include <string>
#include <vector>

namespace robust {

// Every byte a text can hold: 0 to 255 but the line ends (10, 13) and Ctrl-Z
// (26), which ends the file.
inline std::string TextBytes() {
  std::string bytes;
  for (int b = 0; b <= 255; ++b)
    if (b != 10 && b != 13 && b != 26) bytes += static_cast<char>(b);
  return bytes;
}

// Those bytes cut into texts of `width` (the last one shorter).
inline std::vector<std::string> TextChunks(size_t width) {
  const std::string all = TextBytes();
  std::vector<std::string> chunks;
  for (size_t at = 0; at < all.size(); at += width) chunks.push_back(all.substr(at, width));
  return chunks;
}

// Thirteen people and thirteen events whose names (20 bytes each) hold every
// text byte, as do the people's first descriptions (50 bytes each, people 1
// to 6) and the factions' names; people n live from 1500 + 10n to 1540 + 10n,
// event n happens in 1505 + 10n.
inline std::string HostileDatasetBytes() {
  const std::vector<std::string> names = TextChunks(20);
  const std::vector<std::string> descriptions = TextChunks(50);
  const int n = static_cast<int>(names.size());
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(std::to_string(n) + " -- Number of people in file");
  line(std::to_string(n) + " -- Number of events in file");
  line("=== PEOPLE ");
  for (int i = 1; i <= n; ++i) {
    line("-" + std::to_string(i));
    line(names[static_cast<size_t>(i - 1)]);
    line(std::to_string(1500 + 10 * i) + " 0");
    line(std::to_string(1540 + 10 * i) + " 0");
    line(i <= static_cast<int>(descriptions.size()) ? descriptions[static_cast<size_t>(i - 1)] : "");
    line("");
    line(std::to_string(i));
    line("1");
  }
  line("=== EVENTS");
  for (int i = 1; i <= n; ++i) {
    line("-" + std::to_string(i));
    line(names[static_cast<size_t>(i - 1)]);
    line(std::to_string(1505 + 10 * i) + " 0");
    line(std::to_string(1505 + 10 * i) + " 0");
    line("");
    line("");
    line("1");
    line("1");
    line("1");
  }
  for (const char* table : {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS", "=== NATIONS"}) {
    line(table);
    const bool hostile = std::string(table) == "=== FACTIONS";
    for (int k = 1; k <= 20; ++k) {
      line("-" + std::to_string(k));
      line(hostile && k <= n ? names[static_cast<size_t>(k - 1)] : "Entry " + std::to_string(k));
      line(std::to_string(7 + k % 9));
    }
  }
  return out;
}

}  // namespace robust
