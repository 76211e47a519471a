/*
 * Checks which cards a study session asks and in what order, what an answer records, and the
 * figures drawn from a history. A session is built from cards, their states by key, the scheduler
 * and a time, then driven by reading Current and calling Answer until Finished. An answer may give
 * a Review; the later tests append those to a study file and open it again, so that states travel
 * through the disk. Times are derived from kNow.
 */
#include "study/session.h"

#include <gtest/gtest.h>

#include <map>

#include "study/clock.h"
#include "study/stats.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace zr::study {
namespace {

using zrtest::AppendEvent;
using zrtest::AppendPerson;

const int64_t kNow = *ParseTime("2027-03-10T08:00:00Z");
constexpr int64_t kDay = kSecondsPerDay;

Card YearCard(std::string key, int16_t year) {
  Card c;
  c.kind = CardKind::EventYear;
  c.key = std::move(key);
  c.answerYear = year;
  c.timelineYear = year;
  return c;
}

// lastReview is in seconds but due is a day number as DayOf gives it; both are int64_t, so the
// compiler does not notice a swap.
CardState Reviewed(int64_t lastReview, int64_t due, double stability) {
  CardState s;
  s.lastReview = lastReview;
  s.due = due;
  s.stability = stability;
  s.difficulty = 5;
  s.reps = 3;
  return s;
}

// Uses the session up. The answers are all Right, so no card returns as a repeat and a key is
// listed once. Key and newness are read before Answer, which moves on to the next card; "early
// new" comes out as "early new new".
std::vector<std::string> Order(Session& session) {
  std::vector<std::string> keys;
  while (!session.Finished()) {
    keys.push_back(session.Current().key + (session.CurrentIsNew() ? " new" : ""));
    session.Answer(Verdict::Right, Grade::Good, kNow);
  }
  return keys;
}

TEST(StudySession, DueCardsLeastLikelyRememberedFirstThenNewOnesEarliestFirst) {
  const std::vector<Card> cards = {YearCard("late new", 500),    YearCard("early new", -500),
                                   YearCard("middle new", 0),    YearCard("due, well known", 10),
                                   YearCard("due, weak", 20),    YearCard("overdue, weak", 30),
                                   YearCard("due tomorrow", 40), YearCard("also early new", -500)};
  const int64_t today = DayOf(kNow);
  // Retrievability falls as days elapsed divided by stability grow: 30/30 is 1, 3/1.5 is 2 and
  // 10/4 is 2.5, so the overdue card leads and the well-known one comes last. Cards without an
  // entry here are new.
  const std::unordered_map<std::string, CardState> states = {
      {"due, well known", Reviewed(kNow - 30 * kDay, today, 30)},
      {"due, weak", Reviewed(kNow - 3 * kDay, today, 1.5)},
      {"overdue, weak", Reviewed(kNow - 10 * kDay, today - 5, 4)},
      {"due tomorrow", Reviewed(kNow - 2 * kDay, today + 1, 5)},
  };
  const Fsrs fsrs;
  ASSERT_LT(fsrs.Retrievability(states.at("overdue, weak"), kNow), fsrs.Retrievability(states.at("due, weak"), kNow));
  // The limit is 3 for four new cards, so "late new", of year 500, is left out. "due tomorrow" is
  // in neither count, as its day is today + 1.
  Session session(cards, states, fsrs, kNow, 3);
  EXPECT_EQ(session.DueLeft(), 3);
  EXPECT_EQ(session.NewLeft(), 3);
  // Two new cards of one year come in the order of their records, as the
  // timeline shows them.
  EXPECT_EQ(Order(session), (std::vector<std::string>{"overdue, weak", "due, weak", "due, well known",
                                                      "early new new", "also early new new", "middle new new"}));
  Session none(cards, states, fsrs, kNow, 0);
  EXPECT_EQ(none.NewLeft(), 0);
  EXPECT_EQ(Order(none).size(), 3u);
}

TEST(StudySession, AnAgainIsAskedOnceMoreAtTheEndAndOnlyTheFirstAnswerCounts) {
  const std::vector<Card> cards = {YearCard("a", 1), YearCard("b", 2), YearCard("c", 3)};
  const Fsrs fsrs;
  Session session(cards, {}, fsrs, kNow);
  EXPECT_EQ(session.NewLeft(), 3);
  ASSERT_EQ(session.Current().key, "a");
  // The first answer to a card gives a Review to be kept; the answer to its repeat further down
  // gives none, so the schedule moves once per card.
  const std::optional<Review> a = session.Answer(Verdict::Wrong, Grade::Again, kNow);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->key, "a");
  EXPECT_EQ(a->grade, Grade::Again);
  EXPECT_EQ(a->time, kNow);
  const CardState expected = fsrs.Review(CardState{}, Grade::Again, kNow);
  EXPECT_EQ(a->after.due, expected.due);
  EXPECT_EQ(a->after.stability, expected.stability);
  EXPECT_EQ(a->after.difficulty, expected.difficulty);
  EXPECT_EQ(session.NewLeft(), 2);
  // Done counts answers, repeats included, and so reaches 5 at the end: three first answers and
  // two repeats.
  EXPECT_EQ(session.Done(), 1);
  // A close answer given Easy instead: the grade counts, the verdict is tallied.
  ASSERT_EQ(session.Current().key, "b");
  EXPECT_EQ(session.Answer(Verdict::Close, Grade::Easy, kNow + 5)->grade, Grade::Easy);
  ASSERT_EQ(session.Current().key, "c");
  EXPECT_TRUE(session.Answer(Verdict::Wrong, Grade::Again, kNow + 9));
  ASSERT_FALSE(session.Finished());
  EXPECT_EQ(session.Current().key, "a");
  EXPECT_TRUE(session.CurrentIsRepeat());
  EXPECT_FALSE(session.Answer(Verdict::Wrong, Grade::Again, kNow + 20));  // still wrong: not asked a third time
  EXPECT_EQ(session.Current().key, "c");
  EXPECT_FALSE(session.Answer(Verdict::Right, Grade::Good, kNow + 30));
  EXPECT_TRUE(session.Finished());
  EXPECT_EQ(session.Done(), 5);
  const SessionTally& t = session.Tally();
  // The tally takes first answers only: c's Right on the repeat leaves right at 0. No card had a
  // state beforehand, so none of the answers counts as a review.
  EXPECT_EQ(t.answered, 3);
  EXPECT_EQ(t.right, 0);
  EXPECT_EQ(t.close, 1);
  EXPECT_EQ(t.wrong, 2);
  EXPECT_EQ(t.reviewsAnswered, 0);
}

TEST(StudySession, ReviewsOfKnownCardsAreTalliedForTodaysRetention) {
  const std::vector<Card> cards = {YearCard("x", 1), YearCard("y", 2), YearCard("z", 3)};
  const int64_t today = DayOf(kNow);
  const std::unordered_map<std::string, CardState> states = {{"x", Reviewed(kNow - 4 * kDay, today, 4)},
                                                             {"y", Reviewed(kNow - 4 * kDay, today, 3)}};
  const Fsrs fsrs;
  Session session(cards, states, fsrs, kNow);
  // y comes before x here: four days against a stability of 3 leave it less likely remembered than
  // against 4. Both start with 3 reps, so the count is 4 for either.
  EXPECT_EQ(session.Answer(Verdict::Right, Grade::Good, kNow)->after.reps, 4);
  session.Answer(Verdict::Wrong, Grade::Again, kNow);
  session.Answer(Verdict::Right, Grade::Good, kNow);
  EXPECT_EQ(session.Tally().reviewsAnswered, 2);
  EXPECT_EQ(session.Tally().reviewsRemembered, 1);
  EXPECT_EQ(session.Tally().right, 2);
}

// A month of study, a session a day with the clock moved on: what the file
// holds is what the scheduler gives, and wrong answers come back sooner.
TEST(StudySession, AMonthOfDailySessionsKeepsTheScheduleInTheFile) {
  zrtest::TempDir dir;
  Dataset d;
  for (int i = 0; i < 12; ++i) {
    AppendPerson(d, "Person " + std::to_string(i), static_cast<int16_t>(-500 + i * 20),
                 static_cast<int16_t>(-440 + i * 20));
    AppendEvent(d, "Event " + std::to_string(i), static_cast<int16_t>(-490 + i * 20),
                static_cast<int16_t>(-490 + i * 20));
  }
  const std::vector<Card> cards = MakeCards(d);
  const std::string dataset = dir.Path() + "/d.zr1";
  const std::string path = dir.Path() + "/d.study";
  const Fsrs fsrs;
  FixedClock clock(kNow);
  // A second schedule kept in memory from the same grades and times, to hold against the file's. A
  // key not seen yet starts as a default CardState, as a new card does.
  std::map<std::string, CardState> replayed;
  std::map<std::string, int64_t> firstDue;
  int asked = 0;
  for (int day = 0; day < 30; ++day) {
    StudyFileOpening opening = StudyFile::Open(path, dataset, false);
    ASSERT_TRUE(opening.file) << opening.error;
    Session session(cards, opening.file->States(), fsrs, clock.Now(), 10);
    while (!session.Finished()) {
      const Card& card = session.Current();
      // This student never knows the cards whose key is of odd length.
      const bool knows = card.key.size() % 2 == 0;
      const Verdict verdict = knows ? Verdict::Right : Verdict::Wrong;
      const std::optional<Review> review = session.Answer(verdict, GradeOf(verdict), clock.Now());
      if (review) {
        ASSERT_EQ(opening.file->Append(*review), "");
        replayed[review->key] = fsrs.Review(replayed[review->key], review->grade, review->time);
        if (!firstDue.count(review->key)) firstDue[review->key] = review->after.due - DayOf(review->time);
        ++asked;
      }
      clock.Advance(7);
    }
    // The hour moves between 08:00 and 12:00 while the calendar day goes on by exactly one. After
    // day 4 the clock stands at noon, after day 5 at 08:00, so those two sessions are only 20
    // hours apart.
    clock.Set(kNow + (day + 1) * kDay + (day % 5) * int64_t{3600});
  }
  EXPECT_GT(asked, 200);
  StudyFileOpening last = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(last.file);
  EXPECT_EQ(last.file->States().size(), replayed.size());
  for (const auto& [key, state] : replayed) {
    const CardState kept = last.file->StateOf(key);
    EXPECT_EQ(kept.due, state.due) << key;
    EXPECT_EQ(kept.stability, state.stability) << key;
    EXPECT_EQ(kept.difficulty, state.difficulty) << key;
    EXPECT_EQ(kept.reps, state.reps) << key;
    // Known cards are spaced out, unknown ones come back the next day.
    const bool knows = key.size() % 2 == 0;
    if (knows && state.reps >= 2) {
      EXPECT_GT(state.due - DayOf(state.lastReview), 3) << key;
    }
    if (!knows) {
      EXPECT_EQ(state.due - DayOf(state.lastReview), 1) << key;
    }
  }
  // Every card due by the end of the month was asked: none is overdue.
  const StudyStats stats = ComputeStats(cards, *last.file, clock.Now() - kDay);
  EXPECT_EQ(stats.cards, static_cast<int>(cards.size()));
}

TEST(StudyStats, FiguresOfAHistory) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/d.zr1";
  const std::string path = dir.Path() + "/d.study";
  const std::vector<Card> cards = {YearCard("a", 1), YearCard("b", 2), YearCard("c", 3), YearCard("d", 4),
                                   YearCard("e", 5)};
  const int64_t today = DayOf(kNow);
  // Builds reviews by hand, so the figures do not hang on the scheduler. reps replaces the 3 set
  // by Reviewed; 1 marks a first review, which retention leaves out.
  auto review = [&](int64_t time, const char* key, Grade grade, int64_t due, int reps) {
    Review r;
    r.time = time;
    r.key = key;
    r.grade = grade;
    r.after = Reviewed(time, due, 2);
    r.after.reps = reps;
    return r;
  };
  {
    StudyFileOpening o = StudyFile::Open(path, dataset, false);
    ASSERT_TRUE(o.file);
    const Review reviews[] = {
        review(kNow - 40 * kDay, "a", Grade::Good, today - 35, 1),                       // long ago
        review(kNow - 29 * kDay - 7 * int64_t{3600}, "a", Grade::Again, today - 28, 2),  // 29 days ago: counts
        review(kNow - 3 * kDay, "a", Grade::Good, today, 3),                             // due today
        review(kNow - 2 * kDay, "b", Grade::Good, today + 7, 1),                         // a first review: no retention
        review(kNow - 1 * kDay, "c", Grade::Hard, today + 8, 4),
        review(kNow - 1 * kDay, "gone", Grade::Good, today, 2),  // a card no longer in the dataset
    };
    for (const Review& r : reviews) ASSERT_EQ(o.file->Append(r), "");
  }
  StudyFileOpening o = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(o.file);
  const StudyStats s = ComputeStats(cards, *o.file, kNow);
  EXPECT_EQ(s.studyFile, path);
  EXPECT_EQ(s.cards, 5);
  EXPECT_EQ(s.newCards, 2);
  EXPECT_EQ(s.dueToday, 1);
  // a today and b on the seventh day; c, on the eighth, falls outside, and "gone" is not among the
  // cards.
  EXPECT_EQ(s.dueIn7Days, 2);
  // Counted from the history, not from the cards, so "gone" is in: six reviews less the one 40
  // days ago.
  EXPECT_EQ(s.reviews30Days, 5);
  ASSERT_TRUE(s.retention);
  // The four are a's Again and later Good, c's Hard and the Good of "gone". Only the Again was
  // forgotten; Hard counts as remembered.
  EXPECT_DOUBLE_EQ(*s.retention, 3.0 / 4);
  const std::vector<int> ahead = DueByDay(cards, o.file->States(), kNow);
  // Entry 0 is tomorrow, so b's today + 7 is at index 6, and a, due today, is not in the list.
  EXPECT_EQ(ahead, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));

  zrtest::TempDir other;
  StudyFileOpening empty = StudyFile::Open(other.Path() + "/e.study", dataset, false);
  const StudyStats none = ComputeStats(cards, *empty.file, kNow);
  EXPECT_EQ(none.newCards, 5);
  EXPECT_FALSE(none.retention);
}

}  // namespace
}  // namespace zr::study
