// The scheduler against ts-fsrs: the same review histories run through both,
// every state after every review compared (the due day exactly, stability
// and difficulty to a relative 1e-6). The reference runs in node from
// tests/study/reference (installed there by scripts/setup-deps.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "study/clock.h"
#include "study/fsrs.h"

namespace zr::study {
namespace {

// One review: seconds since 1970 and a grade from 1 (Again) to 4 (Easy), cast to Grade when the
// history is replayed.
struct Step {
  int64_t time;
  int grade;
};
struct History {
  std::string name;
  std::vector<Step> steps;
};

// The time of day matters: the midnight history takes nine and a half hours off it to reach 00:00.
const int64_t kStart = *ParseTime("2027-01-05T09:30:00Z");
constexpr int64_t kDay = kSecondsPerDay;
constexpr int64_t kHour = 3600;

// Reviews at the given day offsets (each at the hour given) with grades.
History At(std::string name, const std::vector<std::pair<double, int>>& reviews) {
  History h{std::move(name), {}};
  // Fractions of a day become whole seconds. From 09:30, an offset of 0.6 is 51840 seconds and
  // lands at 23:54, still the same day; anything from about 0.605 on would cross midnight.
  for (const auto& [days, grade] : reviews) h.steps.push_back({kStart + static_cast<int64_t>(days * kDay), grade});
  return h;
}

// A card reviewed on its due day (or a little before or after it) with the
// grades a random student gives: the history a month or years of study make.
History Studied(std::string name, uint32_t seed, int reviews, double retention) {
  // The standard fixes this generator's output for a seed, and taking remainders avoids the
  // library's distributions, whose results may differ between implementations. Adding or moving a
  // call changes the rest of the history.
  std::mt19937 random(seed);
  const Fsrs fsrs(retention);
  History h{std::move(name), {}};
  CardState card;
  int64_t now = kStart + static_cast<int64_t>(random() % kDay);
  for (int i = 0; i < reviews; ++i) {
    const auto roll = random() % 100;
    // Of 100 rolls, 12 give Again, 13 Hard, 60 Good and 15 Easy.
    const int grade = roll < 12 ? 1 : roll < 25 ? 2 : roll < 85 ? 3 : 4;
    h.steps.push_back({now, grade});
    // Our own scheduler picks the due days that the next review is placed around. The reference is
    // later given the finished times, so both sides judge the same reviews.
    card = fsrs.Review(card, static_cast<Grade>(grade), now);
    const int64_t shift = static_cast<int64_t>(random() % 7) - 3;  // up to three days early or late
    // The day must not fall before that of the last review: with a card due tomorrow and a shift
    // of -3 the sum is two days ago, and today is taken instead.
    const int64_t day = std::max(DayOf(now), card.due + shift);
    now = day * kDay + static_cast<int64_t>(random() % kDay);
  }
  return h;
}

// The retention is needed for the long histories alone, whose dates follow the due days it leads
// to. The hand-written ones are the same for each retention.
std::vector<History> Histories(double retention) {
  std::vector<History> all = {
      At("new card, Again", {{0, 1}}),
      At("new card, Hard", {{0, 2}}),
      At("new card, Good", {{0, 3}}),
      At("new card, Easy", {{0, 4}}),
      At("learnt, then a lapse, then relearnt", {{0, 3}, {3, 3}, {13, 3}, {40, 1}, {41, 3}, {44, 3}, {52, 2}}),
      At("a lapse on the first review", {{0, 3}, {3, 1}, {4, 1}, {5, 3}}),
      At("a review long overdue", {{0, 3}, {3, 3}, {400, 3}}),
      At("a lapse long overdue", {{0, 4}, {900, 1}, {901, 4}}),
      // Forgotten at once and again decades later: the stability after the
      // lapse is held below the one before it.
      At("forgotten twice, decades apart", {{0, 1}, {10000, 1}, {10001, 3}}),
      At("forgotten twice, months apart", {{0, 1}, {250, 1}, {251, 3}}),
      At("a review early", {{0, 3}, {1, 3}, {2, 4}}),
      At("again on the same day", {{0, 3}, {0.5, 3}, {0.55, 1}, {0.6, 4}}),
      At("difficulty down to its floor", {{0, 4}, {8, 4}, {60, 4}, {400, 4}, {3000, 4}, {9000, 4}}),
      At("difficulty toward its ceiling", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}}),
      At("hard after hard", {{0, 2}, {2, 2}, {5, 2}, {10, 2}, {20, 2}}),
      At("easy to the longest interval", {{0, 4}, {8, 4}, {100, 4}, {1500, 4}, {20000, 4}, {60000, 4}}),
      // 23:59 and then 00:01 the next day: a calendar day apart.
      {"just before and after midnight",
       {{kStart - 9 * kHour - kHour / 2 + kDay - 60, 3},
        {kStart - 9 * kHour - kHour / 2 + kDay + 60, 3},
        {kStart - 9 * kHour - kHour / 2 + 4 * kDay - 1, 2}}},
  };
  // The length grows with the seed, from 25 reviews for seed 1 to 80 for seed 12.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    all.push_back(
        Studied("a long history, seed " + std::to_string(seed), seed, 20 + static_cast<int>(seed) * 5, retention));
  }
  return all;
}

// Returns what the command wrote to standard output; error output is included only if the command
// redirects it. The status is what pclose reports, 0 when the command succeeded, or -1 if no pipe
// could be opened.
std::string Shell(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  status = ::pclose(pipe);
  return out;
}

const std::string kReference = std::string(ZR_SOURCE_DIR) + "/tests/study/reference";

// The reference's states for each history, or a failure saying why there are none.
nlohmann::json RunReference(const std::vector<History>& histories, double retention) {
  nlohmann::json input;
  input["retention"] = retention;
  // Set even when there are no histories: an empty list is then sent as an empty array and the key
  // is not left out.
  input["histories"] = nlohmann::json::array();
  for (const History& h : histories) {
    nlohmann::json reviews = nlohmann::json::array();
    // Two name and value pairs in braces make a JSON object, so each review is sent with a time
    // and a grade field, in order.
    for (const Step& s : h.steps) reviews.push_back({{"time", FormatTime(s.time)}, {"grade", s.grade}});
    input["histories"].push_back(reviews);
  }
  char path[] = "/tmp/zr-fsrs-reference-XXXXXX";
  // mkstemp writes the chosen name over the X's, so the path has to be a writable array. The file
  // now exists and is reopened by name, which is why the descriptor can be closed at once.
  const int fd = ::mkstemp(path);
  if (fd < 0) return nullptr;
  ::close(fd);
  // The stream is a temporary, closed at the end of this statement, so the text is on file before
  // node reads it.
  std::ofstream(path) << input.dump();
  int status = 0;
  // Error output is merged in so that the failure message below can show why node stopped.
  const std::string out = Shell("node '" + kReference + "/reference_fsrs.mjs' < '" + path + "' 2>&1", status);
  ::unlink(path);
  if (status != 0) {
    ADD_FAILURE() << "the reference scheduler failed (exit " << status << "):\n" << out;
    return nullptr;
  }
  return nlohmann::json::parse(out);
}

// The parameter is the retention that both schedulers run with.
class SchedulerAgainstReference : public ::testing::TestWithParam<double> {};

TEST(SchedulerReference, IsInstalled) {
  int status = 0;
  const std::string version = Shell("node --version 2>&1", status);
  ASSERT_EQ(status, 0) << "node is missing: scripts/setup-deps.sh installs it (" << version << ")";
  std::ifstream package(kReference + "/node_modules/ts-fsrs/package.json");
  ASSERT_TRUE(package) << "ts-fsrs is missing from " << kReference
                       << "/node_modules: scripts/setup-deps.sh installs it";
  const std::string version5 = nlohmann::json::parse(package).value("version", "");
  // The dot is part of the comparison, so a version such as 50.1 does not pass.
  EXPECT_EQ(version5.substr(0, 2), "5.") << "ts-fsrs " << version5 << " is not of version 5";
}

TEST(SchedulerReference, DefaultWeightsAreTheReferences) {
  // No histories are needed, as the reply carries the weights in any case.
  const nlohmann::json out = RunReference({}, kDefaultRetention);
  ASSERT_FALSE(out.is_null());
  // Checked before the loop, which indexes both lists by the same number.
  ASSERT_EQ(out["weights"].size(), kDefaultWeights.size());
  for (size_t i = 0; i < kDefaultWeights.size(); ++i)
    EXPECT_EQ(out["weights"][i].get<double>(), kDefaultWeights[i]) << "w" << i;
}

TEST_P(SchedulerAgainstReference, EveryStateAfterEveryReview) {
  const double retention = GetParam();
  const std::vector<History> histories = Histories(retention);
  const nlohmann::json out = RunReference(histories, retention);
  ASSERT_FALSE(out.is_null());
  ASSERT_EQ(out["histories"].size(), histories.size());
  const Fsrs fsrs(retention);
  for (size_t h = 0; h < histories.size(); ++h) {
    const History& history = histories[h];
    const nlohmann::json& expected = out["histories"][h];
    ASSERT_EQ(expected.size(), history.steps.size()) << history.name;
    // Each history starts from a new card, and every review works on the state the one before it
    // left.
    CardState card;
    for (size_t i = 0; i < history.steps.size(); ++i) {
      const Step& step = history.steps[i];
      card = fsrs.Review(card, static_cast<Grade>(step.grade), step.time);
      const nlohmann::json& want = expected[i];
      const std::string dueTime = want["due"].get<std::string>();
      const std::string where = history.name + ", review " + std::to_string(i + 1) + " at " + FormatTime(step.time) +
                                " graded " + std::to_string(step.grade);
      // The first ten characters of the reference's time are its date. Asserting, not expecting,
      // ends the test at the first difference, since later states build on this one and would only
      // repeat it.
      ASSERT_EQ(FormatDay(card.due), dueTime.substr(0, 10)) << where;
      const double s = want["stability"].get<double>();
      const double d = want["difficulty"].get<double>();
      // The tolerance scales with the value: a stability of 100 may differ by 0.0001.
      ASSERT_NEAR(card.stability, s, 1e-6 * s) << where;
      ASSERT_NEAR(card.difficulty, d, 1e-6 * d) << where;
      ASSERT_EQ(card.reps, want["reps"].get<int>()) << where;
      ASSERT_EQ(card.lapses, want["lapses"].get<int>()) << where;
    }
  }
}

// Each value replays the whole set against the reference, with the long histories made anew for
// it.
INSTANTIATE_TEST_SUITE_P(Retentions, SchedulerAgainstReference, ::testing::Values(0.90, 0.70, 0.80, 0.97));

}  // namespace
}  // namespace zr::study
