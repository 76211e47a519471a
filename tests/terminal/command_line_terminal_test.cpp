// The file named on the command line, in a real terminal: opened once the
// title screen is left, as File > Open would open it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zrterm::SessionOptions;
using zrterm::TmuxSession;

// A folder of the test's own for files that must exist before zr starts.
class Prepared {
 public:
  Prepared() {
    path_ = fs::temp_directory_path() / ("zr-prepared-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
    fs::create_directories(path_);
  }
  ~Prepared() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  static inline int count_ = 0;
  fs::path path_;
};

SessionOptions WithArguments(std::vector<std::string> arguments) {
  SessionOptions options;
  options.arguments = std::move(arguments);
  return options;
}

// The name of a dataset file's first person (its fifth line).
std::string FirstPerson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  for (int n = 0; n < 5; ++n) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

TEST(TerminalCommandLine, TheFileOpensInTheTimelineOnceTheTitleIsLeft) {
  const std::string rome = std::string(ZR_SOURCE_DIR) + "/samples/rome.zr1";
  const std::string first = FirstPerson(rome);
  ASSERT_FALSE(first.empty());
  TmuxSession s(WithArguments({rome}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  EXPECT_FALSE(s.Contains("Section: People"));
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: " + first)) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  // Display is usable now: it shows the same timeline again.
  s.SendKeys({"Right", "Right", "Right"});
  ASSERT_TRUE(s.WaitForText("Display current dataset in scrolling window")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: " + first)) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Display current dataset in scrolling window")) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  std::ifstream log(s.WorkDir() + "/zr.log");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("After loading rome  "), std::string::npos) << all;
}

// The cell (row and column from 0) where `text` starts on the screen, or
// nothing. The rows are UTF-8: a column is a character, not a byte.
std::optional<std::pair<size_t, size_t>> Find(TmuxSession& s, const std::string& text) {
  const std::vector<std::string> rows = s.Text();
  for (size_t r = 0; r < rows.size(); ++r) {
    const size_t at = rows[r].find(text);
    if (at == std::string::npos) continue;
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    const auto before = std::count_if(rows[r].begin(), rows[r].begin() + static_cast<long>(at),
                                      [&](char c) { return !continuation(c); });
    return std::make_pair(r, static_cast<size_t>(before));
  }
  return std::nullopt;
}

// A spreadsheet of one's own (name, start, end, faction, and a row of type
// event), imported, opens in the timeline with each faction in its colour:
// the first Yellow, the second LtCyan.
TEST(TerminalCommandLine, AnImportedSpreadsheetShowsItsFactionsInTheirColours) {
  Prepared files;
  const std::string csv = files.Write("greeks.csv",
                                      "name,start,end,faction,type\r\n"
                                      "Solon,-600,-560,Athens,\r\n"
                                      "Pericles,-590,-550,Athens,\r\n"
                                      "Xerxes,-580,-540,Persia,\r\n"
                                      "Marathon,-570,-570,,event\r\n");
  const std::string dataset = fs::path(csv).replace_extension(".zr1").string();
  const std::string import = "'" ZR_BINARY "' --import '" + csv + "' '" + dataset + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0);
  TmuxSession s(WithArguments({dataset}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: Solon")) << s.Dump();
  const auto cells = s.Cells();
  // Colours as the terminal numbers them: PC Yellow is bright yellow (11),
  // PC LtCyan bright cyan (14).
  for (const auto& [name, colour] : std::vector<std::pair<std::string, int>>{
           {"Solon", 11}, {"Pericles", 11}, {"Xerxes", 14}}) {
    SCOPED_TRACE(name);
    const auto at = Find(s, name);
    ASSERT_TRUE(at) << s.Dump();
    for (size_t k = 0; k < name.size(); ++k) {
      EXPECT_EQ(cells[at->first][at->second + k].fg, colour) << s.Dump();
    }
  }
  ASSERT_TRUE(s.WaitForText("Marathon")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

// A count the reader refuses: File > Open says so and the program goes on
// without a dataset; the same file given on the command line is refused
// before the screen starts.
TEST(TerminalCommandLine, AFileTheReaderRefusesLeavesTheProgramWithoutADataset) {
  const auto writeBig = [](const std::string& work) {
    std::ofstream(work + "/big.zr1", std::ios::binary) << "700 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n";
  };
  {
    SessionOptions options;
    options.prepare = writeBig;
    TmuxSession s(options);
    ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
    s.SendKeys({"Enter", "Enter"});
    ASSERT_TRUE(s.WaitForText("big.zr1")) << s.Dump();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("has 700 people (0 to 600)")) << s.Dump();
    ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
    // Display still needs a dataset: Right from File goes straight to Quit.
    s.SendKeys({"Right"});
    ASSERT_TRUE(s.WaitForText("Leave the program")) << s.Dump();
    s.SendKeys({"Enter"});
    EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  }
  SessionOptions options = WithArguments({"big.zr1"});
  options.prepare = writeBig;
  options.stderrToFile = true;
  TmuxSession s(options);
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_EQ(s.Stderr(), "big.zr1:1:1: error: 700 people (a dataset holds 0 to 600)");
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_FALSE(s.Contains("\u2550"));
}

TEST(TerminalCommandLine, AMissingFileIsToldBeforeTheScreenStarts) {
  SessionOptions options = WithArguments({"absent.zr1"});
  options.stderrToFile = true;
  TmuxSession s(options);
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_EQ(s.Stderr(), "zr: absent.zr1: No such file or directory");
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  EXPECT_FALSE(s.Contains("═"));
}

}  // namespace

namespace {

// A run-time error keeps its report line on standard output and its exit
// code; once the terminal is back, standard error says what failed.
struct ErrorRun {
  std::string report;  // the last line the pane shows before the wrapper's
  std::string explanation;
  int exitCode = -1;
};

ErrorRun EndOfRun(TmuxSession& s) {
  ErrorRun run;
  run.exitCode = s.WaitForExit().value_or(-1);
  EXPECT_TRUE(s.WaitForText("[program ended with")) << s.Dump();
  const auto rows = s.Text();
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i].starts_with("[program ended with")) {
      run.report = rows[i - 1];
      while (!run.report.empty() && run.report.back() == ' ') run.report.pop_back();
    }
  run.explanation = s.Stderr();
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  return run;
}

SessionOptions Capturing(std::function<void(const std::string&)> prepare, std::vector<std::string> arguments = {}) {
  SessionOptions options;
  options.stderrToFile = true;
  options.prepare = std::move(prepare);
  options.arguments = std::move(arguments);
  return options;
}

TEST(TerminalRuntimeError, ALogThatCannotBeCreatedIsExplained) {
  TmuxSession s(Capturing([](const std::string& work) { fs::create_directory(work + "/zr.log"); }));
  const ErrorRun run = EndOfRun(s);
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.report, "Runtime error 5 at 0003:0000.") << s.Dump();
  EXPECT_EQ(run.explanation, "zr: cannot create zr.log in " + s.WorkDir() + ": Is a directory");
}

// Open lists a file; it is gone (or its folder is a file now) before Enter.
struct VanishingCase {
  const char* name;
  std::vector<std::string> keys;  // in the pick list, up to the file
  std::function<void(const std::string&)> take;
  int code;
  std::string explanation;  // after "zr: cannot open "
};

TEST(TerminalRuntimeError, AFileGoneBeforeItIsReadIsExplained) {
  const std::vector<VanishingCase> cases = {
      {"file",
       {},
       [](const std::string& w) { fs::remove(w + "/gone.zr1"); },
       2,
       "gone.zr1 in WORK: No such file or directory"},
      {"folder",
       {"End", "Enter"},  // into sub/
       [](const std::string& w) {
         fs::remove_all(w + "/sub");
         std::ofstream(w + "/sub") << "now a file";
       },
       3,
       "inner.zr1 in WORK/sub: Not a directory"},
  };
  for (const VanishingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession s(Capturing([](const std::string& work) {
      std::ofstream(work + "/gone.zr1") << "0\r\n0\r\n";
      fs::create_directory(work + "/sub");
      std::ofstream(work + "/sub/inner.zr1") << "0\r\n0\r\n";
    }));
    ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
    s.SendKeys({"Enter", "Enter"});
    ASSERT_TRUE(s.WaitForText("gone.zr1")) << s.Dump();
    if (!c.keys.empty()) {
      s.SendKeys(c.keys);
      ASSERT_TRUE(s.WaitForText("inner.zr1")) << s.Dump();
    }
    c.take(s.WorkDir());
    s.SendKeys({"Enter"});
    const ErrorRun run = EndOfRun(s);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_EQ(run.report, "Runtime error " + std::to_string(c.code) + " at 0001:0000.") << s.Dump();
    std::string expected = "zr: cannot open " + c.explanation;
    for (size_t at; (at = expected.find("WORK")) != std::string::npos;) expected.replace(at, 4, s.WorkDir());
    EXPECT_EQ(run.explanation, expected);
  }
}

// A bad number in a file opened with File > Open, the file named with bytes
// a terminal would act on: the explanation shows them escaped, and the
// terminal's title stays as it was. Given on the command line, the same file
// is refused before the screen starts, named escaped too.
const std::string kHostileName = "\x1b]2;owned\x07.zr1";
void WriteHostileFile(const std::string& work) {
  std::ofstream(work + "/" + kHostileName, std::ios::binary)
      << "1 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n-1\r\nAlda\r\nabout\x9b"
         "2J 1200\r\n";
}

TEST(TerminalRuntimeError, ABadNumberIsExplainedWithItsLineAndTextAndTheNameEscaped) {
  TmuxSession s(Capturing(WriteHostileFile));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  const std::string title = s.Format("#{pane_title}");
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  s.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(s.WaitForText(".zr1")) << s.Dump();
  s.SendKeys({"Enter"});
  const ErrorRun run = EndOfRun(s);
  EXPECT_EQ(run.exitCode, 106);
  EXPECT_EQ(run.report, "Runtime error 106 at 0001:0000.") << s.Dump();
  EXPECT_EQ(run.explanation,
            "zr: line 6 of \\x1b]2;owned\\x07.zr1 in " + s.WorkDir() + ": 'about\\x9b2J' is not a number");
  EXPECT_EQ(s.Format("#{pane_title}"), title);
}

TEST(TerminalCommandLine, ABadNumberInTheFileGivenIsToldBeforeTheScreenStarts) {
  TmuxSession s(Capturing(WriteHostileFile, {kHostileName}));
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_EQ(s.Stderr(), "\\e]2;owned\\x07.zr1:6:1: error: 'about\u00a22J' is not a number of 16 bits");
  EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  EXPECT_EQ(s.Format("#{alternate_on}"), "0");
  EXPECT_FALSE(s.Contains("\u2550"));
}

}  // namespace

namespace {

// The rescue report names the rescue file with the dataset's name in it:
// its control bytes come out escaped too.
TEST(TerminalRescueReport, AHostileDatasetNameIsEscapedInTheReport) {
  const std::string hostile = "r\x1b]2;owned\x07.zr1";
  const std::string rome = std::string(ZR_SOURCE_DIR) + "/samples/rome.zr1";
  TmuxSession s(Capturing([&](const std::string& work) { fs::copy_file(rome, work + "/" + hostile); }, {hostile}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  const std::string title = s.Format("#{pane_title}");
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: ")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  // Event > Groups, left at once: an entry form marks the dataset changed.
  s.SendKeys({"Right", "Right", "Enter", "Down", "Down", "Down"});
  ASSERT_TRUE(s.WaitForText("Edit group descriptions")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Groups ─")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Contains("Groups ─"); })) << s.Dump();
  const int pid = s.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(s.WaitForExit(), 128 + SIGTERM) << s.Dump();
  EXPECT_EQ(s.Stderr(), "zr: unsaved changes written to r\\x1b]2;owned\\x07.save.zr1");
  EXPECT_TRUE(fs::exists(s.WorkDir() + "/r\x1b]2;owned\x07.save.zr1"));
  EXPECT_EQ(s.Format("#{pane_title}"), title);
}

}  // namespace
