#include "text/search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts are code page 437 bytes: 0x82 is é, 0x81 ü, 0x90 É, 0xA4 ñ, 0xE1 ß,
// 0x87 ç, 0xE0 α.
TEST(SearchText, CaseAndAccentsAreLeftOut) {
  struct Case {
    std::string text;
    std::string typed;
    bool found;
  };
  const Case cases[] = {
      {"P\x82riandre", "peri", true},     {"P\x82riandre", "P\x82R", true},   {"Pericles", "p\x82r", true},
      {"\x90mile", "emi", true},          {"M\x81nster", "MUN", true},        {"Espa\xA4" "a", "spana", true},
      {"Stra\xE1" "e", "strasse", true},  {"Fran\x87ois", "francois", true},  {"\xE0 Centauri", "\xE0", true},
      {"Thales", "ale", true},            {"Thales", "als", false},           {"Solon", "", true},
      {"Solon", "solon of athens", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.typed);
    EXPECT_EQ(zr::ContainsFolded(c.text, zr::SearchFolded(c.typed)), c.found);
  }
  EXPECT_EQ(zr::SearchFolded("P\x82riCL\x90S"), "pericles");
}

}  // namespace
