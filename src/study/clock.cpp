/*
 * Converts between UTC seconds, day numbers and calendar text. DayFromDate and DateFromDay carry
 * the arithmetic and undo each other. The formatting functions go through DateFromDay; the parsing
 * ones go through ReadDate, which checks that a date exists before handing it to DayFromDate, and
 * they give nullopt for any departure from the fixed form.
 */
#include "study/clock.h"

#include <chrono>
#include <cstdio>

namespace zr::study {
namespace {

// Rounds down where plain division rounds towards zero, so the second before 1970 falls on day -1
// and not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

bool ReadDigits(std::string_view text, size_t at, size_t count, int64_t& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// YYYY-MM-DD at the start of `text`.
std::optional<int64_t> ReadDate(std::string_view text) {
  int64_t year = 0, month = 0, day = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day)) {
    return std::nullopt;
  }
  // The month is checked first because DaysInMonth indexes its table with it.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<int>(month))) return std::nullopt;
  return DayFromDate(year, static_cast<int>(month), static_cast<int>(day));
}

}  // namespace

int64_t SystemClock::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t DayOf(int64_t seconds) { return FloorDiv(seconds, kSecondsPerDay); }

// Howard Hinnant's days-from-civil.
int64_t DayFromDate(int64_t year, int month, int day) {
  // Years are counted from March, which puts the leap day at the end of a year. 1970-01-01 thus
  // falls in year 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 is
  // 0.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate DateFromDay(int64_t day) {
  day += 719468;
  const int64_t era = FloorDiv(day, 146097);
  const int64_t doe = day - era * 146097;
  // The corrections take the leap days out before the division by 365. On the last day of an era,
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = yoe + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

std::string FormatDay(int64_t day) {
  const CivilDate date = DateFromDay(day);
  char text[32];
  // A year outside 0 to 9999 can be written but not read back, as ReadDate wants exactly four
  // digits.
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
  return text;
}

std::string FormatTime(int64_t seconds) {
  const int64_t day = DayOf(seconds);
  // Lies in 0..86399 even before 1970, because DayOf rounds down: second -1 gives 23:59:59 on
  // 1969-12-31.
  const int64_t within = seconds - day * kSecondsPerDay;
  char text[32];
  std::snprintf(text, sizeof text, "T%02d:%02d:%02dZ", static_cast<int>(within / 3600),
                static_cast<int>(within / 60 % 60), static_cast<int>(within % 60));
  return FormatDay(day) + text;
}

std::optional<int64_t> ParseDay(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  return ReadDate(text);
}

std::optional<int64_t> ParseTime(std::string_view text) {
  if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const std::optional<int64_t> day = ReadDate(text);
  int64_t hour = 0, minute = 0, second = 0;
  if (!day || !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  return *day * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

}  // namespace zr::study
