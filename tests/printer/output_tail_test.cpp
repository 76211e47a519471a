// The last 64 KB of a printer command's output.
#include "printer/output_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrtest {
namespace {

constexpr size_t kKept = zr::OutputTail::kKept;

// A run of bytes that says where each byte came from.
std::string Numbered(size_t from, size_t count) {
  std::string bytes;
  // The letter depends on the byte's place in the whole output, so text kept from a wrong offset
  // differs. 65536 is 16 more than a multiple of 26, so an error of one whole ring shows too.
  for (size_t k = from; k < from + count; ++k) bytes += static_cast<char>('a' + k % 26);
  return bytes;
}

TEST(OutputTail, KeepsTheLast64KbWhateverThePiecesAre) {
  struct Case {
    const char* what;
    std::vector<size_t> pieces;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"a little", {10, 20}},
      {"exactly full", {kKept}},
      {"one byte over", {kKept, 1}},
      {"a piece larger than the whole", {3 * kKept + 7}},
      {"many pieces across the end of the ring", {40000, 40000, 40000, 1, 65535, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zr::OutputTail tail;
    std::string all;
    for (size_t size : c.pieces) {
      // The size so far is this piece's offset, which lets the letters run on across pieces.
      const std::string piece = Numbered(all.size(), size);
      tail.Append(piece);
      all += piece;
    }
    // The size is tested first because the unsigned subtraction would wrap round for a shorter
    // output.
    const std::string expected = all.size() > kKept ? all.substr(all.size() - kKept) : all;
    EXPECT_EQ(tail.Size(), expected.size());
    EXPECT_EQ(tail.Text(), expected);
  }
}

TEST(OutputTail, TheLastLineIsShownAsPrintableAscii) {
  struct Case {
    std::string output;
    std::string line;
  };
  // Empty lines at the end are passed over, and a trailing blank and CR are dropped. Each byte
  // outside printable ASCII becomes one '?', so the two bytes of é give two.
  const Case cases[] = {
      {"", ""},
      {"paper jam\n", "paper jam"},
      {"first\nsecond \r\n\n", "second"},
      {"bell\a and caf\xC3\xA9\n", "bell? and caf??"},
      {std::string(5000, 'x') + "\nlast", "last"},
      {std::string(5000, 'x'), std::string(1024, 'x')},  // a line without end: its last kilobyte
  };
  for (const Case& c : cases) {
    zr::OutputTail tail;
    tail.Append(c.output);
    EXPECT_EQ(tail.LastLine(), c.line) << c.output.substr(0, 40);
  }
}

}  // namespace
}  // namespace zrtest
