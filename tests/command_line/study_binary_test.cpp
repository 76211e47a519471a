// --stats run by the built program as a shell would: the figures of a study
// history on standard output, one "name: value" line each, exit 0; and what
// it says when the history cannot be read. The reviews are written around
// the real time of the run, as the program reads the system's clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "command_line/run_zr.h"

namespace {

namespace fs = std::filesystem;
using zrtest::Outcome;

constexpr int64_t kDay = 86400;

std::string Time(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string Day(int64_t seconds) { return Time(seconds).substr(0, 10); }

// One review line: TIME KEY GRADE DUE STABILITY DIFFICULTY REPS LAPSES.
std::string Review(int64_t time, const std::string& key, int grade, int64_t due, int reps) {
  return Time(time) + "\t" + key + "\t" + std::to_string(grade) + "\t" + Day(due) +
         "\t2.3065000000000002\t2.1181039704590150\t" + std::to_string(reps) + "\t0\n";
}

class StudyStatsBinary : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zr-stats-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::copy_file(fs::path(ZR_SOURCE_DIR) / "samples" / "rome.zr1", folder_ / "rome.zr1");
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  Outcome Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    return zrtest::RunZr(arguments, folder_.string(), "", environment);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Header() const { return "# zr study 1 " + fs::canonical(folder_ / "rome.zr1").string() + "\n"; }
  fs::path folder_;
};

// The number after "name: " on a line of the output, or -1.
int Figure(const std::string& out, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("(^|\n)" + name + ": ([0-9]+)\n"))) return -1;
  return std::stoi(m[2]);
}

TEST_F(StudyStatsBinary, WithoutAHistoryEveryCardIsNewAndNothingIsMade) {
  const Outcome o = Run({"--stats", "rome.zr1"}, {"XDG_STATE_HOME=" + (folder_ / "state").string()});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const std::regex shape("study file: " + (folder_ / "state").string() +
                         "/zr/rome-[0-9a-f]{8}\\.study\n"
                         "cards: ([0-9]+)\nnew: ([0-9]+)\ndue today: 0\ndue in 7 days: 0\n"
                         "reviews in the last 30 days: 0\nmeasured retention: none\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(o.out, m, shape)) << o.out;
  EXPECT_EQ(m[1], m[2]);
  EXPECT_GT(std::stoi(m[1]), 3 * 39);  // at least a card for each year of each record
  EXPECT_FALSE(fs::exists(folder_ / "state"));
}

TEST_F(StudyStatsBinary, TheFiguresOfAHistory) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const int64_t midnight = now - now % kDay;
  std::string history = Header();
  // Cicero's birth: learnt 40 days ago, reviewed right 2 days ago, due today.
  history += Review(midnight - 40 * kDay + 3600, "born|p|Cicero|-106", 3, midnight - 37 * kDay, 1);
  history += Review(midnight - 2 * kDay + 3600, "born|p|Cicero|-106", 3, midnight, 2);
  // Cicero's death: learnt yesterday, forgotten today, due tomorrow.
  history += Review(midnight - kDay + 60, "died|p|Cicero|-106", 3, midnight + kDay, 1);
  history += Review(midnight + 1, "died|p|Cicero|-106", 1, midnight + kDay, 2);
  // Pompey's birth: learnt today, due in 8 days (not within 7).
  history += Review(midnight + 2, "born|p|Pompey|-106", 4, midnight + 8 * kDay, 1);
  // A card whose record is gone stays in the file and counts for nothing.
  history += Review(midnight - kDay, "born|p|Nobody|-1", 3, midnight, 1);
  Write("rome.study", history);

  const Outcome o = Run({"--stats", "--study-file", "rome.study", "rome.zr1"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(o.out.starts_with("study file: rome.study\n")) << o.out;
  const int cards = Figure(o.out, "cards");
  EXPECT_EQ(Figure(o.out, "new"), cards - 3) << o.out;
  EXPECT_EQ(Figure(o.out, "due today"), 1) << o.out;
  EXPECT_EQ(Figure(o.out, "due in 7 days"), 2) << o.out;
  // The review of 40 days ago is out of the 30 days; every other review of
  // the file counts, the gone card's too (it is in the history).
  EXPECT_EQ(Figure(o.out, "reviews in the last 30 days"), 5) << o.out;
  // Of the reviews of cards answered before: one right, one Again.
  EXPECT_NE(o.out.find("\nmeasured retention: 0.50\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("measured retention"), o.out.rfind("measured retention"));
  // The file is read, never changed.
  std::ifstream in(folder_ / "rome.study", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), history);
}

// The figures need no writing: a history the user may not write gives them.
TEST_F(StudyStatsBinary, AReadOnlyHistoryGivesItsFigures) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const std::string history = Header() + Review(now - kDay, "born|p|Cicero|-106", 3, now + 2 * kDay, 1);
  Write("rome.study", history);
  fs::permissions(folder_ / "rome.study", fs::perms::owner_read);
  const Outcome o = Run({"--stats", "--study-file", "rome.study", "rome.zr1"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(Figure(o.out, "reviews in the last 30 days"), 1) << o.out;
  EXPECT_EQ(Figure(o.out, "due in 7 days"), 1) << o.out;
  std::ifstream in(folder_ / "rome.study", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), history);
}

TEST_F(StudyStatsBinary, AHistoryThatCannotBeReadIsNamedOnStandardError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;  // a part of standard error
  };
  const std::vector<Case> cases = {
      {{"--stats", "absent.zr1"}, "absent.zr1"},
      // --study's FILE is checked as the FILE of zr FILE, before the terminal.
      {{"--study", "absent.zr1"}, "zr: absent.zr1: No such file or directory\n"},
      {{"--stats", "--study-file", "folder/", "rome.zr1"}, "folder"},
  };
  fs::create_directories(folder_ / "folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back() + " " + c.err);
    const Outcome o = Run(c.arguments);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with("zr: ")) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

// The options of study, refused as every option is: one line and the hint,
// exit status 2, nothing started.
TEST_F(StudyStatsBinary, WrongStudyOptionsAreRefused) {
  const std::string hint = "Try 'zr --help'.\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--retention", "0.5", "--study", "rome.zr1"},
       "zr: option '--retention': '0.5' is not a number from 0.70 to 0.97\n"},
      {{"--new", "1000", "rome.zr1"}, "zr: option '--new': '1000' is not a whole number from 0 to 999\n"},
      {{"--study"}, "zr: --study needs the dataset FILE to study\n"},
      {{"--stats"}, "zr: --stats needs the dataset FILE\n"},
      {{"--stats", "--new", "3", "rome.zr1"}, "zr: --new does not go with --stats\n"},
      {{"--study", "--stats", "rome.zr1"}, "zr: --study and --stats do not go together\n"},
  };
  for (const auto& [arguments, err] : cases) {
    SCOPED_TRACE(err);
    const Outcome o = Run(arguments);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, err + hint);
  }
  EXPECT_FALSE(fs::exists(folder_ / "zr.log"));
}

}  // namespace
