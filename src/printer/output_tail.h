// The last bytes a printer command wrote, for the failure message that
// quotes its last line: at most 64 KB, the older bytes dropped as newer
// ones come, so a command that writes without end costs no more than that.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

class OutputTail {
 public:
  static constexpr size_t kKept = size_t{64} * 1024;

  void Append(std::string_view bytes);
  // What is kept, oldest first.
  std::string Text() const;
  size_t Size() const { return size_; }
  // The last line that holds something, its control bytes and everything
  // outside printable ASCII shown as '?': what a message window can show.
  std::string LastLine() const;

 private:
  std::vector<char> ring_ = std::vector<char>(kKept);
  size_t next_ = 0;  // where the next byte goes
  size_t size_ = 0;
};

}  // namespace zr
