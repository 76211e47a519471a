// The study mode's clock and its calendar: UTC seconds since 1970, UTC days.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr::study {

inline constexpr int64_t kSecondsPerDay = 86400;

// Where the study mode gets the time from: the system's clock in the
// program, a fixed one in the tests.
class Clock {
 public:
  virtual ~Clock() = default;
  // UTC seconds since 1970-01-01T00:00:00Z.
  virtual int64_t Now() const = 0;
};

class SystemClock : public Clock {
 public:
  int64_t Now() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(int64_t seconds) : seconds_(seconds) {}
  int64_t Now() const override { return seconds_; }
  void Set(int64_t seconds) { seconds_ = seconds; }
  void Advance(int64_t seconds) { seconds_ += seconds; }

 private:
  int64_t seconds_;
};

// The UTC day a moment falls on, counted from 1970-01-01 (day 0).
int64_t DayOf(int64_t seconds);

// The day number of a date of the proleptic Gregorian calendar, and back.
int64_t DayFromDate(int64_t year, int month, int day);
struct CivilDate {
  int64_t year = 1970;
  int month = 1;
  int day = 1;
};
CivilDate DateFromDay(int64_t day);

// "2027-01-05T09:30:00Z" and "2027-01-05".
std::string FormatTime(int64_t seconds);
std::string FormatDay(int64_t day);
// The forms above read back; nothing else is accepted (no other offset, no
// fraction of a second, no date that does not exist).
std::optional<int64_t> ParseTime(std::string_view text);
std::optional<int64_t> ParseDay(std::string_view text);

}  // namespace zr::study
