/*
 * Turns a typed year into a number and an answer into a review grade. ReadYear squeezes the text,
 * splits it into an era and a number and returns either the year or the reason for refusing it.
 * JudgeYearText passes that year to JudgeYear, which holds its distance from the card's year
 * against the tolerance; a refused text is simply wrong and its reason is dropped. GradeOf then
 * maps the verdict to a grade for the scheduler.
 */
#include "study/answer.h"

#include <cctype>
#include <cstdlib>

namespace zr::study {
namespace {

// Tolerances of the close band, by the kind of the year.
constexpr int16_t kExactTolerance = 2;
constexpr int16_t kApproximateTolerance = 10;
constexpr int16_t kReignTolerance = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The text in upper case, its blanks and the dots after letters gone:
// "480 b.c." is "480BC".
std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A dot goes only after a letter. In "4.80" it stays, so ReadYear takes ".80" for an unknown
    // era and refuses the text.
    if (IsBlank(c) || (c == '.' && !out.empty() && IsLetter(out.back()))) continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

YearReading Refused(std::string error) {
  YearReading r;
  r.error = std::move(error);
  return r;
}

}  // namespace

YearReading ReadYear(std::string_view text) {
  const std::string s = Squeezed(text);
  if (s.empty()) return Refused("no year typed");
  // Blanks may part an era from its number, never the digits of a number.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    // Squeezing has joined "4 80" into 480, so the typed text is searched instead: each run of
    // blanks is followed both ways and refused when digits stand at both ends.
    if (!IsBlank(text[i])) continue;
    size_t before = i;
    while (before > 0 && IsBlank(text[before - 1])) --before;
    size_t after = i;
    while (after < text.size() && IsBlank(text[after])) ++after;
    if (before > 0 && after < text.size() && IsDigit(text[before - 1]) && IsDigit(text[after])) {
      return Refused("not a year: " + std::string(text));
    }
  }
  // The number and what stands before and after it.
  size_t first = 0;
  while (first < s.size() && !IsDigit(s[first]) && s[first] != '-' && s[first] != '+') ++first;
  size_t end = first;
  if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
  const size_t digitsStart = end;
  while (end < s.size() && IsDigit(s[end])) ++end;
  if (digitsStart == end) return Refused("not a year: " + std::string(text));
  const std::string prefix = s.substr(0, first);
  const std::string suffix = s.substr(end);
  const std::string number = s.substr(first, end - first);
  if (!prefix.empty() && !suffix.empty()) return Refused("not a year: " + std::string(text));
  const std::string era = prefix.empty() ? suffix : prefix;
  // At most six digits keep strtol within a 32-bit long. The 16-bit range is checked later, once
  // the era has set the sign.
  if (end - digitsStart > 6) return Refused("year out of range: " + std::string(text));
  const long value = std::strtol(number.c_str(), nullptr, 10);
  long year = value;
  if (!era.empty()) {
    // The era already gives the sign, so "-480 BC" is refused.
    if (number[0] == '-' || number[0] == '+') return Refused("not a year: " + std::string(text));
    if (value < 1) return Refused("no year 0 with an era: " + std::string(text));
    if (era == "BC" || era == "BCE") {
      year = -value;
    } else if (era == "AD" || era == "CE") {
      year = value;
    } else {
      return Refused("not a year: " + std::string(text));
    }
  }
  if (year < INT16_MIN || year > INT16_MAX) return Refused("year out of range: " + std::string(text));
  YearReading r;
  r.ok = true;
  r.year = static_cast<int16_t>(year);
  return r;
}

int16_t CloseTolerance(DateKind kind) {
  switch (kind) {
    case kApproximate: return kApproximateTolerance;
    case kReign: return kReignTolerance;
    default: return kExactTolerance;
  }
}

Verdict JudgeYear(int16_t typed, int16_t right, DateKind kind) {
  // Widened first, since -32768 and 32767 lie 65535 apart, more than 16 bits hold. For an exact
  // -480, a typed -478 is 2 off and close, -477 is wrong.
  const int32_t off = std::abs(static_cast<int32_t>(typed) - static_cast<int32_t>(right));
  if (off == 0) return Verdict::Right;
  return off <= CloseTolerance(kind) ? Verdict::Close : Verdict::Wrong;
}

Verdict JudgeYearText(const Card& card, std::string_view typed) {
  const YearReading reading = ReadYear(typed);
  if (!reading.ok) return Verdict::Wrong;
  return JudgeYear(reading.year, card.answerYear, card.answerKind);
}

Verdict JudgeChoice(const Card& card, int choice) {
  return choice == card.rightChoice ? Verdict::Right : Verdict::Wrong;
}

Grade GradeOf(Verdict verdict) {
  switch (verdict) {
    // No verdict leads to Easy.
    case Verdict::Right: return Grade::Good;
    case Verdict::Close: return Grade::Hard;
    default: return Grade::Again;
  }
}

}  // namespace zr::study
