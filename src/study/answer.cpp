#include "study/answer.h"

namespace zr::study {

YearReading ReadYear(std::string_view) { return {}; }
int16_t CloseTolerance(DateKind) { return 0; }
Verdict JudgeYear(int16_t, int16_t, DateKind) { return Verdict::Wrong; }
Verdict JudgeYearText(const Card&, std::string_view) { return Verdict::Wrong; }
Verdict JudgeChoice(const Card&, int) { return Verdict::Wrong; }
Grade GradeOf(Verdict) { return Grade::Again; }

}  // namespace zr::study
