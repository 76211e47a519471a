// The timed messages a scripted run showed, read off the message window.
#pragma once
#include <string>
#include <vector>

#include "support/screen_text.h"
#include "toolkit/scripted_terminal.h"

namespace zrtest {

// The text of each message window shown during a delay of `ms` milliseconds:
// row 16 between the frame's sides, without the blanks around it.
inline std::vector<std::string> ShownMessages(const tk::ScriptedTerminal& term, int ms = 1000) {
  std::vector<std::string> out;
  const std::string side = "│";
  for (const auto& delay : term.Delays()) {
    if (delay.milliseconds != ms) continue;
    const std::string row = RowText(delay.shown, 16);
    const size_t a = row.find(side), b = row.rfind(side);
    if (a == std::string::npos || b == a) {
      out.push_back("?");
      continue;
    }
    std::string inner = row.substr(a + side.size(), b - a - side.size());
    const size_t first = inner.find_first_not_of(' '), last = inner.find_last_not_of(' ');
    out.push_back(first == std::string::npos ? "" : inner.substr(first, last - first + 1));
  }
  return out;
}

}  // namespace zrtest
