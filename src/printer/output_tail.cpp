/*
 * Keeps the newest bytes in a ring of fixed size, where next_ and size_ together tell where the
 * oldest byte is.
 */
#include "printer/output_tail.h"

#include <algorithm>
#include <cstring>

namespace zr {

void OutputTail::Append(std::string_view bytes) {
  // Only the end of an oversized piece can survive, so the loop runs at most twice: up to the
  // ring's end, then from its start.
  if (bytes.size() >= kKept) bytes = bytes.substr(bytes.size() - kKept);
  while (!bytes.empty()) {
    const size_t run = std::min(bytes.size(), kKept - next_);
    std::memcpy(ring_.data() + next_, bytes.data(), run);
    next_ = (next_ + run) % kKept;
    size_ = std::min(kKept, size_ + run);
    bytes.remove_prefix(run);
  }
}

std::string OutputTail::Text() const {
  // kKept is added before size_ is taken off because size_t cannot go below zero: next_ 10 in a
  // full ring gives start 10.
  const size_t start = (next_ + kKept - size_) % kKept;
  std::string text;
  text.reserve(size_);
  const size_t first = std::min(size_, kKept - start);
  text.append(ring_.data() + start, first);
  text.append(ring_.data(), size_ - first);
  return text;
}

std::string OutputTail::LastLine() const {
  // The last kilobyte is plenty for one line of a message.
  constexpr size_t kLooked = 1024;
  std::string tail = Text();
  if (tail.size() > kLooked) tail.erase(0, tail.size() - kLooked);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
  // Trailing line ends are gone by now; otherwise this would find the last one and the line would
  // be empty.
  const size_t start = tail.find_last_of('\n');
  const std::string line = start == std::string::npos ? tail : tail.substr(start + 1);
  std::string shown;
  for (char c : line) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  return shown;
}

}  // namespace zr
