// What the program writes to standard output and standard error shows control
// bytes escaped, in a UTF-8 locale and in the C locale.
#include "shell/console_line.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Sets LC_CTYPE for the length of a test.
class CtypeLocale {
 public:
  explicit CtypeLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CtypeLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
  CtypeLocale(const CtypeLocale&) = delete;
  CtypeLocale& operator=(const CtypeLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

struct EscapeCase {
  std::string text;
  std::string shown;
};

void ExpectEscapes(const std::vector<EscapeCase>& cases) {
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(zr::EscapeControlBytes(c.text), c.shown);
  }
}

TEST(ConsoleLine, Utf8LocaleEscapesC0C1AndStrayBytesAndKeepsCharacters) {
  CtypeLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.ok());
  ExpectEscapes({
      {"greece.zr1", "greece.zr1"},
      {"", ""},
      {"a\x1b]2;owned\x07z", "a\\x1b]2;owned\\x07z"},  // a title change
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"tab\tcr\rlf\n", "tab\\x09cr\\x0dlf\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"\x1f !~", "\\x1f !~"},
      {"Z\xc3\xbcrich \xe2\x95\x90", "Z\xc3\xbcrich \xe2\x95\x90"},  // ü and ═ stay
      {"csi\xc2\x9b"
       "2J",
       "csi\\xc2\\x9b2J"},                                           // U+009B, a C1 control
      {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},  // C1 from end to end; U+00A0 is not one
      {"raw\x9b"
       "2J",
       "raw\\x9b2J"},  // not UTF-8: the byte alone
      {"cp437 \x81\xcd", "cp437 \\x81\\xcd"},
      {"cut \xe2\x95", "cut \\xe2\\x95"},  // a character cut off at the end
  });
}

TEST(ConsoleLine, CLocaleEscapesEveryByteAboveAscii) {
  CtypeLocale c("C");
  ASSERT_TRUE(c.ok());
  ExpectEscapes({
      {"plain text", "plain text"},
      {"a\x1b[2Jb", "a\\x1b[2Jb"},
      {"\x9b\xc3\xbc", "\\x9b\\xc3\\xbc"},
      {"\x7f", "\\x7f"},
  });
}

TEST(ConsoleLine, PrintLinesEscapesEachLineAndEndsIt) {
  CtypeLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.ok());
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  zr::PrintLines(out, "one\x1b\ntwo\n\nthree");
  zr::PrintLine(out, "four\nstill four");
  std::rewind(out);
  char buffer[256] = {};
  const size_t got = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, got), "one\\x1b\ntwo\n\nthree\nfour\\x0astill four\n");
}

}  // namespace
