/*
 * Checks that seconds since 1970 and their UTC text convert both ways without loss, that other
 * spellings are refused, and that the fixed clock stands still between calls that move it.
 */
#include "study/clock.h"

#include <gtest/gtest.h>

namespace zr::study {
namespace {

TEST(StudyClock, DaysAndTimesReadBackAsWritten) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // The edges are the epoch, the second before it, the leap day of 2000 and the end of February
  // 2100, which has no 29th.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00Z"},  {1798450200, "2026-12-28T09:30:00Z"}, {951782400, "2000-02-29T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"}, {4107542399, "2100-02-28T23:59:59Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTime(c.seconds), c.text);
    EXPECT_EQ(ParseTime(c.text), c.seconds) << c.text;
    EXPECT_EQ(ParseDay(std::string(c.text).substr(0, 10)), DayOf(c.seconds)) << c.text;
  }
  // Days round down, not toward zero: plain integer division would put -1 into day 0.
  EXPECT_EQ(DayOf(-1), -1);
  EXPECT_EQ(DayOf(86399), 0);
  EXPECT_EQ(DayOf(86400), 1);
}

TEST(StudyClock, RefusesTimesOfAnyOtherForm) {
  for (const char* text :
       {"2027-01-05T09:30:00", "2027-01-05 09:30:00Z", "2027-02-29T00:00:00Z", "2027-13-01T00:00:00Z",
        "2027-01-05T24:00:00Z", "2027-01-05T09:30:00.5Z", "2027-01-0xT09:30:00Z", ""}) {
    EXPECT_FALSE(ParseTime(text)) << text;
  }
  for (const char* text : {"2027-1-05", "2027-01-32", "2027/01/05", "2027-01-05 "})
    EXPECT_FALSE(ParseDay(text)) << text;
}

TEST(StudyClock, FixedClockMovesOnlyWhenTold) {
  FixedClock clock(100);
  EXPECT_EQ(clock.Now(), 100);
  clock.Advance(kSecondsPerDay);
  EXPECT_EQ(clock.Now(), 100 + kSecondsPerDay);
  clock.Set(5);
  EXPECT_EQ(clock.Now(), 5);
  // Real time moves on, so only a lower bound can be checked.
  EXPECT_GT(SystemClock().Now(), 1700000000);
}

}  // namespace
}  // namespace zr::study
