// The years a spreadsheet's cell may give, and the texts that are no year.
#include "interchange/year_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An era turns the number's sign with no shift, so 384 BC gives -384. The limits are checked on
// the result and not on the digits: 32768 BC is -32768 and still fits 16 bits, while a bare 32768
// does not.
TEST(YearText, ReadsPlainYearsErasAndApproximateYears) {
  struct Case {
    const char* text;
    int year;
    bool approximate;
  };
  const Case cases[] = {
      {"1450", 1450, false},      {" -480 ", -480, false},     {"+12", 12, false},      {"0", 0, false},
      {"-32768", -32768, false},  {"32767", 32767, false},     {"384 BC", -384, false}, {"384 BCE", -384, false},
      {"384 B.C.", -384, false},  {"384 b.c.e.", -384, false}, {"384bc", -384, false},  {"32768 BC", -32768, false},
      {"AD 1160", 1160, false},   {"A.D. 1160", 1160, false},  {"ad1160", 1160, false}, {"1160 AD", 1160, false},
      {"1160 CE", 1160, false},   {"1160 c.e.", 1160, false},  {"c. 1450", 1450, true}, {"c.1450", 1450, true},
      {"c 1450", 1450, true},     {"ca. 1450", 1450, true},    {"Ca 1450", 1450, true}, {"circa 1450", 1450, true},
      {"CIRCA -500", -500, true}, {"1450?", 1450, true},       {"1450 ?", 1450, true},  {"c. 384 BC", -384, true},
      {"384 BC?", -384, true},    {"c. AD 30", 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<zr::YearText> year = zr::ParseYearText(c.text);
    // Ends the test at the first text that fails, since the next lines read through the optional.
    ASSERT_TRUE(year);
    EXPECT_EQ(year->year, c.year);
    EXPECT_EQ(year->approximate, c.approximate);
  }
}

// Many of these sit one step from a text that reads: "0" is a year but "0 BC" and "AD 0" are not,
// and "c 1450" reads where "c1450" does not.
TEST(YearText, RefusesWhatIsNoYear) {
  for (const char* text :
       {"",         " ",        "BC",         "AD",      "c.",         "circa",      "?",      "384 BX",
        "384 B",    "384 BCEE", "15o0",       "1500.5",  "1,450",      "-32769",     "32768",  "32769 BC",
        "32768 AD", "0 BC",     "AD 0",       "-384 BC", "AD 1160 AD", "1160 AD BC", "BC 384", "384 BC BC",
        "c1450",    "1450??",   "about 1450", "- 5",     "99999999999"}) {
    // The quotes keep the empty text and the single space visible in a failure's trace.
    SCOPED_TRACE(std::string("'") + text + "'");
    EXPECT_FALSE(zr::ParseYearText(text));
  }
}

}  // namespace
