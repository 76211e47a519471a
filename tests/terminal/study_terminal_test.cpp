// Study sessions as a student has them: the built program in tmux, its
// clock set by faketime to 2027-01-05 09:30 UTC (a Tuesday), on a dataset of
// three records. The test answers as a student would, reading each
// question off the screen; the study file is read back afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zrterm::ReadFile;
using zrterm::SessionOptions;
using zrterm::TmuxSession;

constexpr const char* kNow = "@2027-01-05 09:30:00";

struct Span {
  int start;
  int end;
  bool event;
};

// The dataset: its records by name.
const std::map<std::string, Span>& Records() {
  static const std::map<std::string, Span> records = {
      {"Solon", {-638, -558, false}},
      {"Pericles", {-495, -429, false}},
      {"Marathon", {-490, -490, true}},
  };
  return records;
}

void WriteDataset(const std::string& work) {
  {
    std::ofstream csv(work + "/small.csv", std::ios::binary);
    csv << "name,start,end,type,description\r\n";
    for (const auto& [name, span] : Records())
      csv << name << "," << span.start << "," << span.end << "," << (span.event ? "event" : "") << ",About " << name
          << "\r\n";
  }
  const std::string import = "cd '" + work + "' && '" ZR_BINARY "' --import small.csv small.zr1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0);
}

// zr on the dataset under faketime, with `arguments` before the file.
SessionOptions StudyRun(std::vector<std::string> arguments, bool fakeClock = true) {
  SessionOptions options;
  if (fakeClock) {
    options.program = "faketime";
    options.arguments = {"-f", kNow, ZR_BINARY};
  }
  options.environment = {"TZ=UTC", "FAKETIME_DONT_FAKE_MONOTONIC=1"};
  for (std::string& a : arguments) options.arguments.push_back(std::move(a));
  options.arguments.push_back("small.zr1");
  options.prepare = WriteDataset;
  return options;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return text.substr(first);
}

// The text of a screen row between the question window's sides.
std::string QuestionRow(TmuxSession& s, int row) {
  const std::string line = s.Row(row);
  // "│ text │": the text starts after the frame and a blank.
  const size_t bar = line.find("│");
  if (bar == std::string::npos) return {};
  std::string inner = line.substr(bar + std::string("│").size());
  const size_t end = inner.rfind("│");
  if (end != std::string::npos) inner = inner.substr(0, end);
  return Trimmed(inner);
}

std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const size_t a = text.find(before);
  if (a == std::string::npos) return {};
  const size_t from = a + before.size();
  const size_t b = text.find(after, from);
  return b == std::string::npos ? std::string() : text.substr(from, b - from);
}

enum class Quality { Right, Close, Wrong };

// A window's title as its top border shows it.
std::string Title(const std::string& text) { return "─ " + text + " ─"; }

struct Asked {
  bool yearCard = false;
  int year = 0;         // year cards: the right year
  int rightChoice = 0;  // choice cards
  std::string record;   // the record the answer is about
};

// Reads the question on the screen and works out its answer.
std::optional<Asked> ReadQuestion(TmuxSession& s) {
  const std::string q = QuestionRow(s, 7);
  Asked a;
  if (std::string n = Between(q, "When was ", " born?"); !n.empty()) {
    a = {true, Records().at(n).start, 0, n};
  } else if (std::string d = Between(q, "When did ", " die?"); !d.empty()) {
    a = {true, Records().at(d).end, 0, d};
  } else if (std::string e = Between(q, "When did ", " happen?"); !e.empty()) {
    a = {true, Records().at(e).start, 0, e};
  } else if (q == "Which came first?") {
    std::vector<std::string> names;
    for (int row = 9; row <= 10; ++row) {
      std::string choice = QuestionRow(s, row).substr(3);  // "1  "
      if (choice.starts_with("the birth of ")) choice = choice.substr(13);
      names.push_back(choice);
    }
    if (!Records().count(names[0]) || !Records().count(names[1])) return std::nullopt;
    a.rightChoice = Records().at(names[0]).start < Records().at(names[1]).start ? 1 : 2;
    a.record = names[static_cast<size_t>(a.rightChoice - 1)];
  } else {
    return std::nullopt;
  }
  return a;
}

// Waits for a question window, reads it and answers it.
std::optional<Asked> Answer(TmuxSession& s, Quality quality) {
  if (!s.WaitUntil([&] {
        return s.Contains(Title("New card")) || s.Contains(Title("Review")) || s.Contains(Title("Once more"));
      }))
    return std::nullopt;
  std::optional<Asked> a = ReadQuestion(s);
  if (!a) return std::nullopt;
  if (a->yearCard) {
    const int typed = quality == Quality::Right ? a->year : quality == Quality::Close ? a->year + 1 : a->year + 100;
    // Years before 0 typed with their era, as a student would.
    s.SendText(typed < 0 ? std::to_string(-typed) + " BC" : std::to_string(typed));
    s.SendKeys({"Enter"});
  } else {
    const int choice = quality == Quality::Wrong ? 3 - a->rightChoice : a->rightChoice;
    s.SendText(std::to_string(choice));
  }
  const char* verdict = quality == Quality::Right ? "Right" : quality == Quality::Close ? "Close" : "Wrong";
  if (!s.WaitForText(Title(verdict))) return std::nullopt;
  return a;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

bool Gone(int pid) { return ::kill(pid, 0) != 0; }

// The program under faketime: the child of the faketime process `pid`.
int ChildOf(int pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int child = 0;
  children >> child;
  return child;
}

// Closes the terminal and waits until the program has ended.
void CloseAndWait(TmuxSession& s) {
  const int faketime = s.ProgramPid();
  ASSERT_GT(faketime, 0);
  const int zr = ChildOf(faketime);
  ASSERT_GT(zr, 0);
  s.CloseTerminal();
  const auto deadline = std::chrono::steady_clock::now() + zrterm::kPatience;
  while (!(Gone(zr) && Gone(faketime)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(Gone(zr));
}

// A right answer looked at on the timeline and kept, a close one graded Good
// instead of Hard, a wrong one that comes back once more at the end, then
// the summary with its figures; every first answer is in the file with the
// due day FSRS-6 gives a new card without learning steps: Again 1 day, then
// each grade at least a day past the one below it (Hard 2, Good 3, Easy 8).
TEST(TerminalStudy, RightCloseAndWrongAnswersAGradeChangedTheTimelineAndTheSummary) {
  TmuxSession s(StudyRun({"--study", "--study-file", "small.study"}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(Title("New card"))) << s.Dump();
  ASSERT_TRUE(s.WaitForText("Due left 0")) << s.Dump();
  EXPECT_TRUE(s.Contains("Done 0    Right 0")) << s.Dump();

  // Year cards: the first right, the second close, the third wrong; choice
  // cards right.
  int yearCards = 0, right = 0, answered = 0;
  bool lookedAtTimeline = false;
  std::string closeRecord, wrongRecord;
  for (int card = 0; card < 12; ++card) {
    if (s.WaitUntil([&] { return s.Contains(Title("Session summary")); }, std::chrono::milliseconds(300))) break;
    if (s.Contains(Title("Once more"))) break;
    const std::optional<Asked> peek = [&]() -> std::optional<Asked> {
      if (!s.WaitUntil([&] { return s.Contains(Title("New card")); })) return std::nullopt;
      return ReadQuestion(s);
    }();
    ASSERT_TRUE(peek) << s.Dump();
    Quality quality = Quality::Right;
    if (peek->yearCard) {
      ++yearCards;
      quality = yearCards == 2 ? Quality::Close : yearCards == 3 ? Quality::Wrong : Quality::Right;
    }
    const std::optional<Asked> a = Answer(s, quality);
    ASSERT_TRUE(a) << s.Dump();
    ++answered;
    if (quality == Quality::Right) ++right;
    // The right date and the record's description are on the answer.
    EXPECT_TRUE(s.Contains("About " + a->record)) << s.Dump();
    if (quality == Quality::Right && peek->yearCard && !lookedAtTimeline) {
      EXPECT_TRUE(s.Contains("Grade 3 Good")) << s.Dump();
      s.SendKeys({"t"});
      const std::string section = Records().at(a->record).event ? "Events" : "People";
      ASSERT_TRUE(s.WaitForText("Section: " + section + "  Item: " + a->record)) << s.Dump();
      s.SendKeys({"Escape"});
      ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Section: "); })) << s.Dump();
      EXPECT_TRUE(s.Contains(Title("Right"))) << s.Dump();
      lookedAtTimeline = true;
      s.SendKeys({"Enter"});
    } else if (quality == Quality::Close) {
      EXPECT_TRUE(s.Contains("Grade 2 Hard")) << s.Dump();
      closeRecord = a->record;
      s.SendText("3");
    } else {
      if (quality == Quality::Wrong) {
        EXPECT_TRUE(s.Contains("Grade 1 Again")) << s.Dump();
        wrongRecord = a->record;
      }
      s.SendKeys({"Enter"});
    }
    ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Enter keeps it"); })) << s.Dump();
  }
  ASSERT_TRUE(lookedAtTimeline);
  ASSERT_FALSE(closeRecord.empty());
  ASSERT_FALSE(wrongRecord.empty());
  // The wrong card once more, answered right: the schedule keeps its Again.
  ASSERT_TRUE(s.WaitForText(Title("Once more"))) << s.Dump();
  ASSERT_TRUE(Answer(s, Quality::Right)) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText(Title("Session summary"))) << s.Dump();
  EXPECT_TRUE(s.Contains("Cards answered " + std::to_string(answered) + ":   right " + std::to_string(right) +
                         "   close 1   wrong 1"))
      << s.Dump();
  EXPECT_TRUE(s.Contains("Retention today: no reviews yet (asked for 90%)")) << s.Dump();
  // Tomorrow the wrong card, in three days every other one: the longest bar
  // is 36 cells, the others in proportion, rounded up.
  const int most = answered - 1;
  EXPECT_TRUE(s.Contains("Wed 06 Jan " + zrterm::Repeat("█", (36 + most - 1) / most) + " 1")) << s.Dump();
  EXPECT_TRUE(s.Contains("Thu 07 Jan  0")) << s.Dump();
  EXPECT_TRUE(s.Contains("Fri 08 Jan " + zrterm::Repeat("█", 36) + " " + std::to_string(most))) << s.Dump();
  EXPECT_TRUE(s.Contains("Sat 09 Jan  0")) << s.Dump();
  s.SendKeys({"Space"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();

  const std::vector<std::string> lines = Lines(ReadFile(s.WorkDir() + "/small.study"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(answered + 1)) << ReadFile(s.WorkDir() + "/small.study");
  EXPECT_EQ(lines[0], "# zr study 1 " + fs::canonical(s.WorkDir() + "/small.zr1").string());
  int again = 0, good = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 8u) << lines[i];
    EXPECT_TRUE(f[0].starts_with("2027-01-05T09:3")) << lines[i];
    EXPECT_EQ(f[6], "1") << lines[i];  // reps
    EXPECT_EQ(f[7], "0") << lines[i];  // lapses
    if (f[2] == "1") {
      ++again;
      EXPECT_EQ(f[3], "2027-01-06") << lines[i];
      EXPECT_NE(f[1].find(wrongRecord), std::string::npos) << lines[i];
    } else {
      ++good;
      EXPECT_EQ(f[2], "3") << lines[i];
      EXPECT_EQ(f[3], "2027-01-08") << lines[i];
    }
  }
  EXPECT_EQ(again, 1);
  EXPECT_EQ(good, answered - 1);
}

// q at a question ends the session and leaves that card as it was; Esc at a
// question gives the card up (Again) and ends the session too.
TEST(TerminalStudy, QAndEscAtAQuestionEndTheSessionEarly) {
  std::string study;
  {
    TmuxSession s(StudyRun({"--study", "--study-file", "small.study"}));
    ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(Answer(s, Quality::Right)) << s.Dump();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Done 1    Right 1")) << s.Dump();
    s.SendText("q");
    ASSERT_TRUE(s.WaitForText(Title("Session summary"))) << s.Dump();
    EXPECT_TRUE(s.Contains("Cards answered 1:   right 1   close 0   wrong 0")) << s.Dump();
    s.SendKeys({"Enter"});
    EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
    study = ReadFile(s.WorkDir() + "/small.study");
  }
  ASSERT_EQ(Lines(study).size(), 2u) << study;
  EXPECT_EQ(Fields(Lines(study)[1])[2], "3");

  // The same history again the same day: the card answered is not due, the
  // first of the others is asked; Esc gives it up.
  // The dataset is made anew in the new folder; the history comes along,
  // put there before the program starts.
  SessionOptions again = StudyRun({"--study", "--study-file", "small.study"});
  again.prepare = [&study](const std::string& folder) {
    WriteDataset(folder);
    std::ofstream(folder + "/small.study", std::ios::binary) << study;
  };
  TmuxSession s(again);
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText(Title("New card"))) << s.Dump();
  ASSERT_TRUE(s.WaitForText("Done 0    Right 0")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText(Title("Session summary"))) << s.Dump();
  EXPECT_TRUE(s.Contains("Cards answered 1:   right 0   close 0   wrong 1")) << s.Dump();
  s.SendKeys({"Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  const std::vector<std::string> lines = Lines(ReadFile(s.WorkDir() + "/small.study"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], Lines(study)[1]);
  EXPECT_EQ(Fields(lines[2])[2], "1");
  EXPECT_EQ(Fields(lines[2])[3], "2027-01-06");
  EXPECT_NE(Fields(lines[2])[1], Fields(lines[1])[1]);
}

// The terminal closed in mid-session: the program ends, and the file holds
// every answer given, each on a whole line.
TEST(TerminalStudy, AHangupInMidSessionLosesNoAnswerGiven) {
  TmuxSession s(StudyRun({"--study", "--study-file", "small.study"}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(Answer(s, Quality::Right)) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(Answer(s, Quality::Wrong)) << s.Dump();
  s.SendText("4");  // graded Easy instead
  ASSERT_TRUE(s.WaitForText("Done 2")) << s.Dump();
  // The third answer is being typed when the terminal goes.
  s.SendText("1");
  const std::string file = s.WorkDir() + "/small.study";
  CloseAndWait(s);
  const std::string study = ReadFile(file);
  const std::vector<std::string> lines = Lines(study);
  ASSERT_EQ(lines.size(), 3u) << study;
  EXPECT_TRUE(study.ends_with("\n"));
  EXPECT_EQ(Fields(lines[1])[2], "3");
  EXPECT_EQ(Fields(lines[2])[2], "4");
  EXPECT_EQ(Fields(lines[2])[3], "2027-01-13");  // Easy: 8 days
}

// The terminal closed while an answer is on the screen, its grade not yet
// settled: the answer is kept with the grade proposed.
TEST(TerminalStudy, AHangupWithAnAnswerOnTheScreenKeepsIt) {
  TmuxSession s(StudyRun({"--study", "--study-file", "small.study"}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(Answer(s, Quality::Wrong)) << s.Dump();
  ASSERT_TRUE(s.WaitForText("Grade 1 Again")) << s.Dump();
  const std::string file = s.WorkDir() + "/small.study";
  CloseAndWait(s);
  const std::vector<std::string> lines = Lines(ReadFile(file));
  ASSERT_EQ(lines.size(), 2u) << ReadFile(file);
  EXPECT_EQ(Fields(lines[1])[2], "1");
  EXPECT_EQ(Fields(lines[1])[3], "2027-01-06");
}

// S in the timeline: a session on the open dataset, its history in the
// usual place under XDG_STATE_HOME, then the timeline again where it was.
TEST(TerminalStudy, SInTheTimelineStudiesTheOpenDatasetAndComesBack) {
  char state[] = "/tmp/zr-study-state-XXXXXX";
  ASSERT_NE(::mkdtemp(state), nullptr);
  SessionOptions options = StudyRun({});
  options.environment.push_back(std::string("XDG_STATE_HOME=") + state);
  {
    TmuxSession s(options);
    ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Section: People  Item: ")) << s.Dump();
    s.SendKeys({"Down"});
    s.SendText("S");
    ASSERT_TRUE(Answer(s, Quality::Right)) << s.Dump();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Done 1")) << s.Dump();
    s.SendText("q");
    ASSERT_TRUE(s.WaitForText(Title("Session summary"))) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Section: People  Item: ")) << s.Dump();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
    s.SendKeys({"q"});
    EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(std::string(state) + "/zr")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("small-")) << files[0];
  EXPECT_EQ(files[0].extension(), ".study");
  EXPECT_EQ(Lines(ReadFile(files[0].string())).size(), 2u);
  EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(std::string(state) + "/zr").permissions() & fs::perms::all, fs::perms::owner_all);
  fs::remove_all(state);
}

}  // namespace
