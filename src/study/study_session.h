// The study session's screens: a question with the progress of the session,
// the answer in its place among the dataset's records, the grade the answer
// gets (the user may give another), and a summary at the end. Each answer is
// appended to the study file as soon as its grade is settled.
//
// The screen, on the light grey desktop (rows 2 to 23, so that it fits 24
// lines as well as 25):
//   rows  2- 4  the progress window: due left, new left, done, right so far
//   rows  6-13  the question window: the question, the year field or the
//               choices, the keys
//   rows 14-23  the answer window once an answer is given: the verdict, the
//               right date, the record's two description lines, the records
//               just before and after it on the timeline, the grade
//   rows  4-19  the summary window at the end
#pragma once
#include <string>

#include "app/app_context.h"
#include "study/clock.h"
#include "toolkit/geometry.h"

namespace zr::study {

inline constexpr tk::Rect kProgressWindow{3, 3, 78, 3};
inline constexpr tk::Rect kQuestionWindow{5, 7, 76, 12};
inline constexpr tk::Rect kAnswerWindow{3, 15, 78, 22};
inline constexpr tk::Rect kSummaryWindow{11, 5, 70, 18};
inline constexpr int kYearFieldWidth = 12;
inline constexpr int kForecastDays = 7;
inline constexpr int kLongestBar = 36;

// Where the history of the dataset file `datasetFile` is kept: the dataset's
// absolute path, the study file (the one the settings name, else the
// default place under XDG_STATE_HOME or HOME), and whether the settings
// named it.
// `error` says why there is none.
struct StudyFilePlace {
  std::string datasetPath;
  std::string studyFile;
  bool given = false;
  std::string error;
};
StudyFilePlace PlaceOfStudyFile(const std::string& datasetFile, const StudySettings& settings);

// One study session on the open dataset, with the settings of the run
// (ctx.shell.study) and the time from `clock`. Returns "" once the session
// has been held (to its end, or ended early by the user), else why none could
// start (no dataset, no cards, the study file refused), which has been shown
// on the screen too. Leaves the screen to the caller to repaint.
std::string RunStudySession(AppContext& ctx, const Clock& clock);

// The year as the session writes it: 480 BC for -480, 1066 for 1066;
// "about" before an approximate year, "reign" after a year of a reign.
std::string YearWords(int year, int kind = 0);

}  // namespace zr::study
