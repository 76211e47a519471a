// The file named on the command line, in a real terminal: opened once the
// title screen is left, as File > Open would open it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST(TerminalCommandLine, TheFileOpensInTheTimelineOnceTheTitleIsLeft) {
  const std::string rome = std::string(ZR_SOURCE_DIR) + "/samples/rome.zr1";
  TmuxSession s(WithArguments({rome}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  EXPECT_FALSE(s.Contains("Section: People"));
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: Cicero")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  // Display is usable now: it shows the same timeline again.
  s.SendKeys({"Right", "Right", "Right"});
  ASSERT_TRUE(s.WaitForText("Display current dataset in scrolling window")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: Cicero")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Display current dataset in scrolling window")) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  std::ifstream log(s.WorkDir() + "/zr.log");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("After loading rome  "), std::string::npos) << all;
}

TEST(TerminalCommandLine, AFileTheReaderRefusesLeavesTheProgramWithoutADataset) {
  Prepared files;
  const std::string big = files.Write("big.zr1", "700 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n");
  TmuxSession s(WithArguments({big}));
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("has 700 people (0 to 600)")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  // Display still needs a dataset: Right from File goes straight to Quit.
  s.SendKeys({"Right"});
  ASSERT_TRUE(s.WaitForText("Leave the program")) << s.Dump();
  s.SendKeys({"Enter"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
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
