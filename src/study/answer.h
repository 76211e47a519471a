// Reading a typed year and judging an answer.
//
// A year is typed in the dataset's convention (-480 for 480 BC) or with an
// era: "480 BC", "480 BCE", "BC 480", "AD 9", "9 AD", "9 CE" (any case,
// blanks anywhere between the parts, dots allowed after the era's letters
// as in "480 B.C."). With an era the number is at least 1;
// a year in the dataset's convention fits in 16 bits.
//
// An answer is right when it is the year, close when it lies within the
// tolerance of the year's kind (exact: 2 years, approximate: 10, reign: 5,
// any other kind counts as exact), wrong otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "study/cards.h"
#include "study/fsrs.h"

namespace zr::study {

enum class Verdict : uint8_t { Right, Close, Wrong };

struct YearReading {
  bool ok = false;
  int16_t year = 0;
  std::string error;  // why the text is not a year, when not ok
};

// The year in a typed text; an empty text, a text with anything else in it
// or a year out of range is refused with the reason.
YearReading ReadYear(std::string_view text);

// The close band's half-width for a year of this kind.
int16_t CloseTolerance(DateKind kind);

// A typed year against the right one.
Verdict JudgeYear(int16_t typed, int16_t right, DateKind kind);
// A year card's answer; a text that is not a year is wrong.
Verdict JudgeYearText(const Card& card, std::string_view typed);
// A choice card's answer (1, 2, ...).
Verdict JudgeChoice(const Card& card, int choice);

// Right gives Good, close Hard, wrong (or Esc) Again.
Grade GradeOf(Verdict verdict);

}  // namespace zr::study
