// A year as a spreadsheet cell may spell it: a plain whole number (-384,
// 1160), or with its era ("384 BC", "384 BCE", "384 B.C.", "AD 1160",
// "1160 AD", "1160 CE"), or marked as approximate ("c. 1450", "ca. 1450",
// "circa 1450", "1450?"). A year before Christ is negative, as the dataset
// keeps it: "384 BC" is -384. Case does not matter.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zr {

struct YearText {
  int16_t year = 0;
  bool approximate = false;  // "c.", "ca.", "circa" or a closing "?"
};

// Nothing for a text that is no year: letters that are no era ("384 BX"),
// an era without a number ("BC"), a year outside 16 bits (-32768 to 32767;
// 1 to 32768 BC), a year 0 or a minus sign with an era, two eras.
std::optional<YearText> ParseYearText(std::string_view text);

}  // namespace zr
