// The command line's parser and texts: what each argument list asks for.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

using Action = zr::CommandLine::Action;

struct ParseCase {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  std::string error;
};

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + ("[" + w + "]");
  return text;
}

TEST(CommandLine, EachArgumentListGivesItsAction) {
  const std::vector<ParseCase> cases = {
      {{}, Action::Run, "", ""},
      {{"greece.zr1"}, Action::Run, "greece.zr1", ""},
      {{"--", "-odd.zr1"}, Action::Run, "-odd.zr1", ""},
      {{"-"}, Action::Run, "-", ""},
      {{"-h"}, Action::ShowHelp, "", ""},
      {{"--help"}, Action::ShowHelp, "", ""},
      {{"--he"}, Action::ShowHelp, "", ""},  // a unique abbreviation
      {{"-V"}, Action::ShowVersion, "", ""},
      {{"--version"}, Action::ShowVersion, "", ""},
      {{"-V", "-h"}, Action::ShowHelp, "", ""},
      {{"-hV"}, Action::ShowHelp, "", ""},
      {{"rome.zr1", "--version"}, Action::ShowVersion, "rome.zr1", ""},
      {{"-x"}, Action::Refuse, "", "unknown option '-x'"},
      {{"-hx"}, Action::Refuse, "", "unknown option '-x'"},
      {{"--bogus"}, Action::Refuse, "", "unknown option '--bogus'"},
      {{"--bogus=3"}, Action::Refuse, "", "unknown option '--bogus'"},
      {{"--help=yes"}, Action::Refuse, "", "option '--help' takes no value"},
      {{"a.zr1", "b.zr1"}, Action::Refuse, "", "one file at most: 'b.zr1' follows 'a.zr1'"},
      {{"a.zr1", "-h", "b.zr1"}, Action::Refuse, "", "one file at most: 'b.zr1' follows 'a.zr1'"},
      {{""}, Action::Refuse, "", "the file name is empty"},
      // An error anywhere wins over --help.
      {{"--help", "--bogus"}, Action::Refuse, "", "unknown option '--bogus'"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const zr::CommandLine line = zr::ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    if (c.action != Action::Refuse) {
      EXPECT_EQ(line.file, c.file);
    }
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, ParsingTwiceGivesTheSameAnswer) {
  // getopt_long keeps its place between calls: each parse starts afresh.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(zr::ParseCommandLine({"-x"}).error, "unknown option '-x'");
    EXPECT_EQ(zr::ParseCommandLine({"greece.zr1"}).file, "greece.zr1");
    EXPECT_EQ(zr::ParseCommandLine({"--version"}).action, Action::ShowVersion);
  }
}

TEST(CommandLine, UsageNamesEveryOptionOnOneLineWithinEightyColumns) {
  const std::string usage = zr::UsageText();
  ASSERT_TRUE(usage.starts_with("Usage: zr [OPTION]... [FILE]\n"));
  ASSERT_TRUE(usage.ends_with("\n"));
  std::istringstream lines(usage);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    all.push_back(line);
  }
  for (const zr::OptionRow& row : zr::CommandLineOptions()) {
    SCOPED_TRACE(row.longName);
    int found = 0;
    for (const std::string& line : all) {
      if (line.find(std::string("--") + row.longName) == std::string::npos) continue;
      ++found;
      EXPECT_NE(line.find(row.help), std::string::npos) << line;
      if (row.shortName) {
        EXPECT_NE(line.find(std::string("-") + row.shortName + ","), std::string::npos) << line;
      }
    }
    EXPECT_EQ(found, 1);
  }
  for (const char* word : {"zr.log", "zr.prn", ".save.zr1", "TERM", "NO_COLOR", "80 x 25"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(CommandLine, VersionIsTheProjectVersionWithTheGitDescriptionWhenKnown) {
  const std::string version = zr::VersionText();
  ASSERT_TRUE(version.starts_with("zr 2.18")) << version;
  ASSERT_TRUE(version.ends_with("\n"));
  const std::string rest = version.substr(7, version.size() - 8);
  EXPECT_TRUE(rest.empty() || (rest.starts_with(" (git ") && rest.ends_with(")") && rest.size() > 7)) << version;
}

TEST(CommandLine, StartFileProblemSaysWhyAFileCannotBeRead) {
  zrtest::TempDir dir;
  { std::ofstream("there.zr1") << "0\r\n"; }
  EXPECT_EQ(zr::StartFileProblem("there.zr1"), "");
  EXPECT_EQ(zr::StartFileProblem("absent.zr1"), "absent.zr1: No such file or directory");
  EXPECT_EQ(zr::StartFileProblem("there.zr1/x"), "there.zr1/x: Not a directory");
  EXPECT_EQ(zr::StartFileProblem("."), ".: Is a directory");
  EXPECT_EQ(zr::StartFileProblem("/dev/null"), "/dev/null: not a regular file");
}

}  // namespace
