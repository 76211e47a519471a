// The study session's screens, driven through the scripted terminal with a
// fixed clock (2027-01-05T09:30:00Z) on a dataset of four records. What a
// session will ask is taken from a session of the core made alongside, so
// the scripts answer as a student who knows (or misses) each date.
#include "study/study_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/menu_ops.h"
#include "shell/program.h"
#include "study/answer.h"
#include "study/cards.h"
#include "study/clock.h"
#include "study/session.h"
#include "study/stats.h"
#include "study/study_file.h"
#include "support/records.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "timeline/timeline_viewer.h"
#include "toolkit/colors.h"

namespace {

namespace st = zr::study;
using tk::key::Enter;
using tk::key::Esc;
using tk::key::ForChar;
using zrtest::RectText;
using zrtest::RowText;
using zrtest::ScreenContains;
using zrtest::TextAt;

constexpr int64_t kNow = 1799141400;  // 2027-01-05T09:30:00Z

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void AddRecords(zr::Dataset& d) {
  zrtest::AppendPerson(d, "Solon", -638, -558).description1 = "Lawgiver of Athens";
  zrtest::AppendPerson(d, "Pericles", -495, -429).description1 = "Statesman of Athens";
  zr::EventRec& marathon = zrtest::AppendEvent(d, "Marathon", -490, -490);
  marathon.description1 = "The Athenians beat the Persians";
  marathon.description2 = "on the plain of Marathon";
  zrtest::AppendEvent(d, "Salamis", -480, -480).description1 = "A sea battle";
  for (int n = 1; n <= d.personCount; ++n) d.Person(n).selected = true;
  for (int n = 1; n <= d.eventCount; ++n) d.Event(n).selected = true;
  d.loaded = true;
}

enum class Answer { Right, Close, Wrong };

struct StudyScreens : ::testing::Test {
  zrtest::TestApp app;
  st::FixedClock clock{kNow};
  std::vector<st::Card> cards;

  void SetUp() override {
    ASSERT_EQ(st::ParseTime("2027-01-05T09:30:00Z"), kNow);
    AddRecords(app.dataset());
    app.dataset().fileName = app.dir.Path() + "/small.zr1";
    app.context().shell.study.studyFile = "small.study";
    app.context().shell.messageSeconds = 1;
    app.context().shell.windowOptions = zr::WindowOptions{true, true, true};
    cards = st::MakeCards(app.dataset());
  }

  // The cards a fresh history asks, in order (repeats not included).
  std::vector<const st::Card*> Order(int newLimit = 20) {
    const st::Fsrs fsrs;
    st::Session session(cards, {}, fsrs, kNow, newLimit);
    std::vector<const st::Card*> order;
    while (!session.Finished()) {
      order.push_back(&session.Current());
      session.Answer(st::Verdict::Right, st::Grade::Good, kNow);
    }
    return order;
  }

  // Types the answer of `quality` to `card`.
  void Script(const st::Card& card, Answer quality) {
    if (card.IsYearCard()) {
      const int year = quality == Answer::Right   ? card.answerYear
                       : quality == Answer::Close ? card.answerYear + st::CloseTolerance(card.answerKind)
                                                  : card.answerYear + 100;
      app.term.Type(std::to_string(year)).Key(Enter);
      return;
    }
    const int choice = quality == Answer::Wrong ? (card.rightChoice == 1 ? 2 : 1) : card.rightChoice;
    app.term.Key(ForChar(static_cast<uint8_t>('0' + choice)));
  }

  std::string Run() { return st::RunStudySession(app.context(), clock); }

  std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    std::istringstream in(app.dir.Read("small.study"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
  }

  // The wait screen at which the answer window first showed `title`.
  const tk::Screen* AnswerScreen(const std::string& title, int nth = 0) {
    for (const tk::Screen& s : app.term.WaitScreens()) {
      if (TextAt(s, 2, 14, 78).find("─ " + title + " ─") == std::string::npos) continue;
      if (nth-- == 0) return &s;
    }
    return nullptr;
  }
};

// The question window, the progress above it, and the answer window of a
// right, a close and a wrong answer, each with its proposed grade; a grade
// changed with a digit; the file gets each first answer with that grade.
TEST_F(StudyScreens, RightCloseAndWrongAnswersWithTheirGradesAndTheFile) {
  const std::vector<const st::Card*> order = Order();
  ASSERT_GE(order.size(), 4u);
  // The first three cards: right (kept with Enter), close (graded Easy
  // instead), wrong (kept: Again); then q ends the session.
  std::vector<Answer> plan = {Answer::Right, Answer::Close, Answer::Wrong};
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!order[i]->IsYearCard() && plan[i] == Answer::Close) plan[i] = Answer::Right;
    Script(*order[i], plan[i]);
    app.term.Key(plan[i] == Answer::Close ? ForChar('4') : Enter);
  }
  app.term.Key(ForChar('q')).Key(Enter);
  EXPECT_EQ(Run(), "");

  const tk::Screen& first = app.term.WaitScreens().front();
  const std::string progress = "Due left 0    New left " + std::to_string(order.size()) + "    Done 0    Right 0";
  EXPECT_EQ(TextAt(first, 2, 3, 3 + static_cast<int>(progress.size())), "│ " + progress + " ");
  EXPECT_NE(TextAt(first, 2, 2, 78).find("─ Study: small.zr1 ─"), std::string::npos) << TextAt(first, 2, 2, 78);
  EXPECT_NE(TextAt(first, 4, 6, 74).find("─ New card ─"), std::string::npos);
  EXPECT_EQ(TextAt(first, 6, 7, 70), Padded(st::QuestionText(*order[0], app.dataset()), 70));
  EXPECT_EQ(zrtest::AttrAt(first, 6, 7), tk::MainColors.text.color);
  EXPECT_EQ(zrtest::AttrAt(first, 2, 3), tk::PromptColors.frame.color);
  EXPECT_EQ(zrtest::AttrAt(first, 1, 1), zr::kDesktopAttr);
  // Nothing on rows 1, 24 and 25: the screen fits 24 lines too.
  for (int row : {1, 24, 25}) EXPECT_EQ(RowText(first, row), "") << row;
  if (order[0]->IsYearCard()) {
    EXPECT_EQ(TextAt(first, 6, 9, 6), "Year: ");
    EXPECT_TRUE(first.cursor.visible);
    EXPECT_EQ(first.cursor.at, (tk::Point{12, 9}));
  } else {
    EXPECT_EQ(TextAt(first, 6, 9, 3), "1  ");
  }

  // Right: the verdict, the right date in the title colour, the record's
  // description and its neighbours on the timeline, the grade Good.
  const tk::Screen* right = AnswerScreen("Right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(TextAt(*right, 4, 15, 6), "Right.");
  EXPECT_EQ(zrtest::AttrAt(*right, 4, 16), tk::PromptColors.title.color);
  EXPECT_EQ(zrtest::AttrAt(*right, 4, 15), tk::PromptColors.text.color);
  EXPECT_EQ(TextAt(*right, 4, 22, 14), "Grade 3 Good  ");
  EXPECT_NE(RowText(*right, 22).find("Enter keeps it   T timeline"), std::string::npos);

  if (plan[1] == Answer::Close) {
    const tk::Screen* close = AnswerScreen("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(TextAt(*close, 4, 22, 14), "Grade 2 Hard  ");
    EXPECT_NE(RowText(*close, 15).find("Close: you said "), std::string::npos) << RowText(*close, 15);
  }
  const tk::Screen* wrong = AnswerScreen("Wrong");
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(TextAt(*wrong, 4, 22, 14), "Grade 1 Again ");
  EXPECT_NE(RowText(*wrong, 15).find("Wrong: you "), std::string::npos);

  // The summary of three first answers.
  const tk::Screen& summary = app.term.WaitScreens().back();
  const int rightCount = static_cast<int>(std::count(plan.begin(), plan.end(), Answer::Right));
  const int closeCount = static_cast<int>(std::count(plan.begin(), plan.end(), Answer::Close));
  EXPECT_EQ(TextAt(summary, 12, 5, 47), "Cards answered 3:   right " + std::to_string(rightCount) + "   close " +
                                            std::to_string(closeCount) + "   wrong 1");

  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "# zr study 1 " + app.dir.Path() + "/small.zr1");
  const std::vector<std::string> grades = {"3", plan[1] == Answer::Close ? "4" : "3", "1"};
  for (size_t i = 0; i < 3; ++i) {
    const std::vector<std::string> f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[0], "2027-01-05T09:30:00Z");
    EXPECT_EQ(f[1], order[i]->key);
    EXPECT_EQ(f[2], grades[i]) << lines[i + 1];
  }
}

// A card of four people shows all four choices above the line of its keys.
TEST_F(StudyScreens, AllFourChoicesOfACardOfPeopleAreShown) {
  zr::Dataset& d = app.dataset();
  zrtest::AppendPerson(d, "Homer", -750, -700).selected = true;
  zrtest::AppendPerson(d, "Plato", -428, -348).selected = true;
  cards = st::MakeCards(d);
  const std::vector<const st::Card*> order = Order();
  const st::Card* alive = nullptr;
  for (const st::Card* c : order) {
    if (c->kind == st::CardKind::Contemporary) {
      alive = c;
      break;
    }
    Script(*c, Answer::Right);
    app.term.Key(Enter);
  }
  ASSERT_NE(alive, nullptr);
  ASSERT_EQ(alive->choices.size(), 4u);
  app.term.Key(ForChar('q')).Key(Enter);
  EXPECT_EQ(Run(), "");
  const tk::Screen* asked = nullptr;
  for (const tk::Screen& s : app.term.WaitScreens())
    if (TextAt(s, 6, 7, 70).find("Who was alive when") == 0) asked = &s;
  ASSERT_NE(asked, nullptr);
  std::vector<std::string> rows;
  for (int row = 7; row <= 12; ++row) rows.push_back(TextAt(*asked, 6, row, 3));
  EXPECT_EQ(rows, (std::vector<std::string>{"Who", "1  ", "2  ", "3  ", "4  ", "Pre"}));
  EXPECT_EQ(TextAt(*asked, 6, 12, 22), "Press 1 to 4 to answer");
}

// On a terminal without colours the windows take their colour sets'
// monochrome values.
TEST(StudyScreensMonochrome, TheWindowsUseTheMonochromeValues) {
  tk::ScriptedTerminal::Options options;
  options.monochrome = true;
  zrtest::TestApp app(options);
  AddRecords(app.dataset());
  app.dataset().fileName = app.dir.Path() + "/small.zr1";
  app.context().shell.study.studyFile = "small.study";
  const st::FixedClock clock(kNow);
  app.term.Type("1").Key(Enter).Key(ForChar('q')).Key(Enter);
  EXPECT_EQ(st::RunStudySession(app.context(), clock), "");
  const tk::Screen& question = app.term.WaitScreens().front();
  EXPECT_EQ(zrtest::AttrAt(question, 6, 7), tk::MainColors.text.mono);
  EXPECT_EQ(zrtest::AttrAt(question, 4, 3), tk::PromptColors.text.mono);
  const tk::Screen& summary = app.term.WaitScreens().back();
  EXPECT_EQ(zrtest::AttrAt(summary, 12, 5), tk::PromptColors.text.mono);
}

// No session without a dataset or without a record: the reason in the
// message window, and back.
TEST(StudyScreensRefused, NoDatasetOrNoRecordsHoldsNoSession) {
  zrtest::TestApp app;
  const st::FixedClock clock(kNow);
  EXPECT_EQ(st::RunStudySession(app.context(), clock), "No dataset to study: open one first");
  app.dataset().loaded = true;
  app.dataset().fileName = app.dir.Path() + "/empty.zr1";
  EXPECT_EQ(st::RunStudySession(app.context(), clock), "No cards: the dataset has no records to study");
  ASSERT_EQ(app.term.Delays().size(), 2u);
  EXPECT_TRUE(ScreenContains(app.term.Delays()[1].shown, "No cards: the dataset has no records to study"));
  EXPECT_EQ(app.term.Delays()[1].milliseconds, 3000);
  EXPECT_EQ(app.term.WaitScreens().size(), 0u);  // nothing waited for a key
  EXPECT_FALSE(app.dir.Exists("state"));         // and no history was made
}

// A history refused at a path too long for the message window: the window
// names the file by its name, so that the reason still shows; the whole
// path is in what the session returns.
TEST_F(StudyScreens, ARefusedHistoryFarAwayShowsItsReason) {
  const std::string folder = app.dir.Path() + "/a-folder-of-histories/kept-for-the-class-of-2027";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/greece-3f2a9c0d.study";
  app.dir.Write("a-folder-of-histories/kept-for-the-class-of-2027/greece-3f2a9c0d.study",
                "# zr study 1 " + app.dir.Path() + "/small.zr1\n");
  ::chmod(path.c_str(), 0400);
  app.context().shell.study.studyFile = path;
  const std::string why = Run();
  EXPECT_EQ(why.find(path + ": the study file is read-only"), 0u) << why;
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_TRUE(ScreenContains(app.term.Delays()[0].shown, "greece-3f2a9c0d.study: the study file is read-only"));
}

// The answer of a year card in full: the right date, the description lines
// and the records before and after it on the timeline.
TEST_F(StudyScreens, TheAnswerShowsTheDateTheDescriptionAndTheNeighbours) {
  const std::vector<const st::Card*> order = Order();
  size_t at = 0;
  while (at < order.size() && order[at]->key.find("Marathon") == std::string::npos) ++at;
  ASSERT_LT(at, order.size());
  // Every card before Marathon's year card right, then Marathon wrong.
  const st::Card* marathon = nullptr;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i]->IsYearCard() && order[i]->record.isEvent && order[i]->record.number == 1) {
      marathon = order[i];
      app.term.Type("480 bc").Key(Enter).Key(ForChar('q'));
      break;
    }
    Script(*order[i], Answer::Right);
    app.term.Key(Enter);
  }
  ASSERT_NE(marathon, nullptr);
  app.term.Key(Enter);
  EXPECT_EQ(Run(), "");
  const tk::Screen* wrong = AnswerScreen("Wrong");
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(RectText(*wrong, tk::Rect{4, 15, 77, 20}), (std::vector<std::string>{
                                                           Padded("Wrong: you said 480 BC.", 74),
                                                           Padded("Marathon: 490 BC", 74),
                                                           Padded("The Athenians beat the Persians", 74),
                                                           Padded("on the plain of Marathon", 74),
                                                           Padded("Before: Pericles, born 495 BC, died 429 BC", 74),
                                                           Padded("After:  Salamis, 480 BC", 74),
                                                       }));
  // q once the answer is shown keeps the grade and ends the session.
  const std::vector<std::string> lines = FileLines();
  EXPECT_EQ(Fields(lines.back())[1], marathon->key);
  EXPECT_EQ(Fields(lines.back())[2], "1");
}

// T shows the record in the viewer, current and in view, every record drawn
// whatever the selection; Esc gives back the answer screen as it was, and
// the selection is as before.
TEST_F(StudyScreens, TShowsTheRecordOnTheTimelineAndEscComesBack) {
  zr::Dataset& d = app.dataset();
  d.Event(1).selected = false;  // Marathon is not in the selection
  const std::vector<const st::Card*> order = Order();
  const st::Card* marathon = nullptr;
  for (const st::Card* c : order) {
    if (c->IsYearCard() && c->record.isEvent && c->record.number == 1) {
      marathon = c;
      break;
    }
    Script(*c, Answer::Right);
    app.term.Key(Enter);
  }
  ASSERT_NE(marathon, nullptr);
  Script(*marathon, Answer::Right);
  app.term.Key(ForChar('T')).Key(Esc).Key(Enter).Key(ForChar('q')).Key(Enter);
  EXPECT_EQ(Run(), "");

  const auto& waits = app.term.WaitScreens();
  size_t viewer = 0;
  while (viewer < waits.size() && RowText(waits[viewer], 25).find("Section:") == std::string::npos) ++viewer;
  ASSERT_LT(viewer, waits.size());
  ASSERT_GE(viewer, 1u);
  const tk::Screen& timeline = waits[viewer];
  EXPECT_EQ(TextAt(timeline, 1, 25, 36), " Section: Events  Item: Marathon    ");
  // Marathon's chart line is in the events window, its name on it.
  bool shown = false;
  for (int row = zr::kEventsWindow.top; row <= zr::kEventsWindow.bottom; ++row)
    shown = shown || RowText(timeline, row).find("Marathon") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(d.currentEvent, 1);
  // Back at the answer, exactly as it was before T.
  ASSERT_LT(viewer + 1, waits.size());
  EXPECT_EQ(waits[viewer + 1].cells, waits[viewer - 1].cells);
  EXPECT_FALSE(d.Event(1).selected);
  EXPECT_TRUE(d.Event(2).selected);
}

// A card answered Again comes once more at the end of the session; its
// second answer is not written.
TEST_F(StudyScreens, AWrongCardIsAskedOnceMoreAndOnlyItsFirstAnswerCounts) {
  const std::vector<const st::Card*> order = Order(2);
  ASSERT_EQ(order.size(), 2u);
  Script(*order[0], Answer::Wrong);
  app.term.Key(Enter);
  Script(*order[1], Answer::Right);
  app.term.Key(Enter);
  Script(*order[0], Answer::Right);
  app.term.Key(Enter).Key(Enter);
  app.context().shell.study.newCards = 2;
  EXPECT_EQ(Run(), "");
  bool onceMore = false;
  for (const tk::Screen& s : app.term.WaitScreens())
    onceMore = onceMore || TextAt(s, 4, 6, 74).find("─ Once more ─") != std::string::npos;
  EXPECT_TRUE(onceMore);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Fields(lines[1])[2], "1");
  EXPECT_EQ(Fields(lines[2])[2], "3");
  const tk::Screen& summary = app.term.WaitScreens().back();
  EXPECT_EQ(TextAt(summary, 12, 5, 47), "Cards answered 2:   right 1   close 0   wrong 1");
  EXPECT_EQ(TextAt(summary, 12, 7, 47), Padded("Retention today: no reviews yet (asked for 90%)", 47));
}

// The summary the next day: the reviews due are asked first; today's
// retention counts the reviews of cards answered before; the forecast is
// a bar per day.
TEST_F(StudyScreens, TheSummaryGivesTodaysRetentionAndTheForecast) {
  const std::vector<const st::Card*> order = Order(2);
  Script(*order[0], Answer::Right);
  app.term.Key(ForChar('1'));  // Again: due tomorrow
  Script(*order[1], Answer::Right);
  app.term.Key(ForChar('2'));  // Hard: due in 2 days
  app.context().shell.study.newCards = 2;
  Script(*order[0], Answer::Right);
  app.term.Key(Enter).Key(Enter);
  EXPECT_EQ(Run(), "");
  // The next day: the card graded Again is due and is asked first, then no
  // new card (--new 0); remembered.
  app.term.ForgetHistory();
  clock.Advance(st::kSecondsPerDay);
  app.context().shell.study.newCards = 0;
  Script(*order[0], Answer::Right);
  app.term.Key(Enter).Key(Enter);
  EXPECT_EQ(Run(), "");
  const tk::Screen& first = app.term.WaitScreens().front();
  EXPECT_EQ(TextAt(first, 4, 3, 39), "Due left 1    New left 0    Done 0    R");
  EXPECT_NE(TextAt(first, 4, 6, 74).find("─ Review ─"), std::string::npos);
  const tk::Screen& summary = app.term.WaitScreens().back();
  EXPECT_EQ(TextAt(summary, 12, 5, 47), "Cards answered 1:   right 1   close 0   wrong 0");
  EXPECT_NE(RowText(summary, 7).find("Retention today 100%, 1 of 1 reviews (asked for 90%)"), std::string::npos)
      << RowText(summary, 7);
  EXPECT_EQ(TextAt(summary, 12, 9, 31), "Reviews due on the next 7 days:");
  // The bars show the core's forecast of the history as written.
  st::StudyFileOpening opened =
      st::StudyFile::Open(app.dir.Path() + "/small.study", app.dir.Path() + "/small.zr1", false, false);
  ASSERT_TRUE(opened.file) << opened.error;
  const std::vector<int> due = st::DueByDay(cards, opened.file->States(), clock.Now(), 7);
  ASSERT_EQ(due.size(), 7u);
  const int most = *std::max_element(due.begin(), due.end());
  ASSERT_GT(most, 0);
  const std::vector<std::string> days = {"Thu 07 Jan", "Fri 08 Jan", "Sat 09 Jan", "Sun 10 Jan",
                                         "Mon 11 Jan", "Tue 12 Jan", "Wed 13 Jan"};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(days[i]);
    const int row = 10 + static_cast<int>(i);
    const int cells = due[i] == 0 ? 0 : (due[i] * 36 + most - 1) / most;
    std::string bar;
    for (int c = 0; c < cells; ++c) bar += "█";
    EXPECT_EQ(TextAt(summary, 12, row, 11 + cells + 1 + static_cast<int>(std::to_string(due[i]).size())),
              days[i] + " " + bar + " " + std::to_string(due[i]));
    if (cells > 0) {
      EXPECT_EQ(zrtest::AttrAt(summary, 23, row), tk::PromptColors.frame.color);
    }
  }
  EXPECT_EQ(due[0], 1);  // the card graded Hard the day before
}

// A history whose last line was torn (the program was killed while writing
// it): a warning for two seconds, the session as usual, and the next answer
// on a line of its own.
TEST_F(StudyScreens, ATornLastLineIsPassedOverWithAWarning) {
  const std::vector<const st::Card*> order = Order();
  const std::string header = "# zr study 1 " + app.dir.Path() + "/small.zr1\n";
  app.dir.Write("small.study", header + "2027-01-04T08:00:00Z\t" + order[0]->key + "\t3\t2027-01-0");
  Script(*order[0], Answer::Right);
  app.term.Key(Enter).Key(ForChar('q')).Key(Enter);
  EXPECT_EQ(Run(), "");
  bool warned = false;
  for (const auto& delay : app.term.Delays())
    warned = warned || (delay.milliseconds == 2000 && ScreenContains(delay.shown, "small.study"));
  EXPECT_TRUE(warned);
  // The torn line was no review: the card is new and asked first.
  EXPECT_NE(TextAt(app.term.WaitScreens().front(), 4, 6, 74).find("─ New card ─"), std::string::npos);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u) << app.dir.Read("small.study");
  EXPECT_EQ(Fields(lines[2]).size(), 8u) << lines[2];
  EXPECT_EQ(Fields(lines[2])[1], order[0]->key);
}

// A hangup while an answer is on the screen, or while T's timeline shows
// its record: the answer is kept with the grade proposed before the program
// ends; one at a question loses nothing but the answer being typed.
TEST_F(StudyScreens, AHangupKeepsTheAnswerOnTheScreen) {
  const std::vector<const st::Card*> order = Order();
  ASSERT_GE(order.size(), 3u);
  Script(*order[0], Answer::Wrong);
  app.term.Push(tk::Input::Hangup());
  EXPECT_THROW(Run(), tk::HangupRequested);
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Fields(lines[1])[1], order[0]->key);
  EXPECT_EQ(Fields(lines[1])[2], "1");

  // The next session: the first new card is the second of the order; T,
  // then the hangup in the timeline.
  Script(*order[1], Answer::Right);
  app.term.Key(ForChar('t')).Push(tk::Input::Hangup());
  EXPECT_THROW(Run(), tk::HangupRequested);
  lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Fields(lines[2])[1], order[1]->key);
  EXPECT_EQ(Fields(lines[2])[2], "3");
  // Every record's selection and chart line as they were.
  for (int n = 1; n <= app.dataset().eventCount; ++n) EXPECT_TRUE(app.dataset().Event(n).selected);

  // At a question, with an answer half typed: nothing more is written.
  app.term.Type("12").Push(tk::Input::Hangup());
  EXPECT_THROW(Run(), tk::HangupRequested);
  EXPECT_EQ(FileLines().size(), 3u);
}

// A month of study, a session a day at 09:30, as a student who misses every
// third answer: each day the cards due are asked first, all of them, then
// at most two new ones; a card missed comes back the next day and one
// remembered later than the time before; every first answer is in the file.
TEST_F(StudyScreens, AMonthOfDailySessions) {
  app.context().shell.study.newCards = 2;
  const std::string path = app.dir.Path() + "/small.study";
  std::map<std::string, int64_t> lastInterval;  // days, by key, after a right answer
  size_t written = 0;
  int answers = 0;
  for (int day = 0; day < 30; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    clock.Set(kNow + day * st::kSecondsPerDay);
    const int64_t today = st::DayOf(clock.Now());
    std::unordered_map<std::string, st::CardState> states;
    if (app.dir.Exists("small.study")) {
      st::StudyFileOpening opened = st::StudyFile::Open(path, app.dir.Path() + "/small.zr1", false, false);
      ASSERT_TRUE(opened.file) << opened.error;
      states = opened.file->States();
    }
    int due = 0;
    for (const st::Card& c : cards) {
      const auto found = states.find(c.key);
      if (found != states.end() && !found->second.IsNew() && found->second.due <= today) ++due;
    }
    // The session's order, answered: every third answer of the run wrong,
    // and a card missed asked once more, answered right.
    const st::Fsrs fsrs;
    st::Session replica(cards, states, fsrs, clock.Now(), 2);
    std::vector<std::pair<std::string, bool>> firsts;  // key, right
    app.term.ForgetHistory();
    while (!replica.Finished()) {
      const st::Card& card = replica.Current();
      const bool repeat = replica.CurrentIsRepeat();
      const bool right = repeat || ++answers % 3 != 0;
      if (!repeat) firsts.emplace_back(card.key, right);
      Script(card, right ? Answer::Right : Answer::Wrong);
      app.term.Key(Enter);
      replica.Answer(right ? st::Verdict::Right : st::Verdict::Wrong, right ? st::Grade::Good : st::Grade::Again,
                     clock.Now());
    }
    app.term.Key(Enter);  // the summary
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(TextAt(app.term.WaitScreens().front(), 4, 3, 10 + static_cast<int>(std::to_string(due).size())),
              "Due left " + std::to_string(due) + " ");
    EXPECT_EQ(app.term.PendingInputs(), 0u);

    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 1 + written + firsts.size());  // the header, the days before, today's
    for (size_t i = 0; i < firsts.size(); ++i) {
      const std::vector<std::string> f = Fields(lines[lines.size() - firsts.size() + i]);
      ASSERT_EQ(f.size(), 8u);
      EXPECT_EQ(f[1], firsts[i].first);
      const int64_t dueDay = *st::ParseDay(f[3]);
      const auto was = states.find(firsts[i].first);
      const st::CardState before = was == states.end() ? st::CardState{} : was->second;
      if (!firsts[i].second) {
        // Missed: back sooner than had it been remembered.
        EXPECT_EQ(f[2], "1");
        EXPECT_LT(dueDay, fsrs.Review(before, st::Grade::Good, clock.Now()).due) << firsts[i].first;
        EXPECT_GT(dueDay, today);
        lastInterval.erase(firsts[i].first);
      } else {
        // Remembered: later than had it been missed, and never sooner than
        // the time before.
        EXPECT_EQ(f[2], "3");
        EXPECT_GT(dueDay, fsrs.Review(before, st::Grade::Again, clock.Now()).due) << firsts[i].first;
        const int64_t interval = dueDay - today;
        const auto last = lastInterval.find(firsts[i].first);
        if (last != lastInterval.end()) {
          EXPECT_GE(interval, last->second) << firsts[i].first;
        }
        lastInterval[firsts[i].first] = interval;
      }
    }
    written = lines.size() - 1;
  }
  EXPECT_GT(written, 20u);
}

// S in the viewer: a session on the open dataset; the viewer then goes on
// where it was.
TEST_F(StudyScreens, SInTheViewerHoldsASessionAndTheViewerGoesOn) {
  app.context().studySession = [this](zr::AppContext& c) { return st::RunStudySession(c, clock); };
  const std::vector<const st::Card*> order = Order();
  app.term.Key(tk::key::Down);
  app.term.Key(ForChar('S'));
  Script(*order[0], Answer::Right);
  app.term.Key(Enter).Key(ForChar('q')).Key(Enter).Key(Esc);
  zr::ShowTimeline(app.context());
  const auto& waits = app.term.WaitScreens();
  ASSERT_GE(waits.size(), 4u);
  // Before S and after the summary: the same viewer frame.
  const tk::Screen& beforeS = waits[1];
  const tk::Screen& after = waits.back();
  EXPECT_EQ(after.cells, beforeS.cells);
  EXPECT_EQ(FileLines().size(), 2u);
}

// --study: the session follows the title screen and the program ends with
// it; a study file another user's link points at is refused, and the
// program ends with status 1 and the reason.
TEST_F(StudyScreens, TheStudyOfTheCommandLineEndsTheProgram) {
  app.term.Key(Enter);  // the title screen
  app.term.Key(ForChar('q')).Key(Enter);
  app.context().studySession = [this](zr::AppContext& c) { return st::RunStudySession(c, clock); };
  // A real dataset file, read as Open reads it.
  {
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1", std::ios::binary);
    std::ofstream out(app.dir.Path() + "/real.zr1", std::ios::binary);
    out << in.rdbuf();
  }
  app.context().shell.study.studyFile = "real.study";
  app.dataset() = zr::Dataset{};
  EXPECT_EQ(zr::RunProgram(app.context(), "real.zr1", true), 0);
  EXPECT_TRUE(app.dir.Exists("real.study"));

  // A dataset the reader refuses: its message, then exit status 1.
  app.dir.Write("big.zr1", "700 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n");
  {
    zrtest::TestApp refused;
    refused.term.Key(Enter);
    refused.context().studySession = [this](zr::AppContext& c) { return st::RunStudySession(c, clock); };
    try {
      zr::RunProgram(refused.context(), app.dir.Path() + "/big.zr1", true);
      ADD_FAILURE() << "no exit";
    } catch (const zr::ProgramExit& e) {
      EXPECT_EQ(e.code, 1);
      EXPECT_TRUE(e.onStandardError);
      EXPECT_EQ(e.message, app.dir.Path() + "/big.zr1: not opened");
    }
    bool told = false;
    for (const auto& delay : refused.term.Delays()) told = told || ScreenContains(delay.shown, "has 700 people");
    EXPECT_TRUE(told);
  }

  // A read-only history: refused with a message, exit status 1.
  ::chmod((app.dir.Path() + "/real.study").c_str(), 0400);
  zrtest::TestApp second;
  second.term.Key(Enter);
  second.context().studySession = [this](zr::AppContext& c) { return st::RunStudySession(c, clock); };
  second.context().shell.study.studyFile = app.dir.Path() + "/real.study";
  try {
    zr::RunProgram(second.context(), app.dir.Path() + "/real.zr1", true);
    ADD_FAILURE() << "no exit";
  } catch (const zr::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.onStandardError);
    EXPECT_NE(e.message.find("real.study"), std::string::npos) << e.message;
  }
}

}  // namespace
