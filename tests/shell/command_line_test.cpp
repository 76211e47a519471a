// The command line's parser and texts: what each argument list asks for.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

using Action = zr::CommandLine::Action;

// One argument list and what the parser must make of it. The file is compared only when the list
// is accepted, so the empty file in a refused row states no expectation. The error is compared in
// each row, so an accepted list must leave it empty.
struct ParseCase {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  std::string error;
};

// Builds the trace label of a case. The brackets keep blanks inside an argument and empty
// arguments visible: {"a b", ""} becomes "[a b] []". An empty list gives an empty label.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + ("[" + w + "]");
  return text;
}

TEST(CommandLine, EachArgumentListGivesItsAction) {
  // The lists hold the arguments without the program's name. "--" ends the options, so "-odd.zr1"
  // after it is a file, and a lone "-" is a file name too. Rows that combine options pin the
  // precedence: an error beats help, and help beats version whichever comes first. In a cluster
  // such as "-hx" the message names only the letter that failed, and "--bogus=3" is reported
  // without its value.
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
    // The cases share the same expectation lines, so without this label a failure would not tell
    // which argument list caused it.
    SCOPED_TRACE(Joined(c.arguments));
    const zr::CommandLine line = zr::ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    // What a refused parse leaves in the file is deliberately not pinned down: {"a.zr1", "b.zr1"}
    // fails only at its second name.
    if (c.action != Action::Refuse) {
      EXPECT_EQ(line.file, c.file);
    }
    EXPECT_EQ(line.error, c.error);
  }
}

// Checks first which combinations are accepted or refused, and with what message, then the values
// that accepted options leave in the result.
TEST(CommandLine, ThePrinterAndExportOptions) {
  // There is no file column here; where the file name matters, it is checked after the loop.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string error;
  };
  // The dpi rows sit just outside the range, 9 and 1201 against 10 to 1200, and "15x" shows that
  // trailing text is not ignored. In "faction," the comma leaves an empty second scheme, which is
  // refused as a name. Naming one scheme twice is no conflict and case does not matter, so
  // "Faction,faction,nation2" passes; two different schemes of one section clash even when they
  // come from separate --colors options. --help still wins over an --export that lacks its dataset
  // file.
  const std::vector<Case> cases = {
      {{"--printer", "reports.pdf"}, Action::Run, ""},
      {{"--printer=|lpr -o raw", "rome.zr1"}, Action::Run, ""},
      {{"--printer", "|"}, Action::Refuse, "option '--printer': the printer destination '|' has no command after it"},
      {{"--printer="}, Action::Refuse, "option '--printer': the printer destination is empty"},
      {{"--printer"}, Action::Refuse, "option '--printer' needs a value (DEST)"},
      {{"--paper", "letter"}, Action::Run, ""},
      {{"--paper=A4"}, Action::Run, ""},
      {{"--paper", "a3"}, Action::Refuse, "option '--paper': 'a3' is no paper size (a4 or letter)"},
      {{"--export", "rome.svg", "rome.zr1"}, Action::Export, ""},
      {{"rome.zr1", "--export=rome.pdf", "--paper", "letter", "--force"}, Action::Export, ""},
      {{"--export", "rome.png", "--dpi", "300", "--colors", "vocation,nation2", "rome.zr1"}, Action::Export, ""},
      {{"--export", "rome.svg"}, Action::Refuse, "--export needs the dataset FILE to read"},
      {{"--export="}, Action::Refuse, "option '--export': the file name is empty"},
      {{"--export", "a.svg", "--printer", "b.pdf", "r.zr1"}, Action::Refuse, "--printer does not go with --export or --import"},
      {{"--export", "a.svg", "--help"}, Action::ShowHelp, ""},
      {{"--dpi", "100", "rome.zr1"}, Action::Refuse, "--dpi goes only with --export"},
      {{"--colors", "group"}, Action::Refuse, "--colors goes only with --export"},
      {{"--force"}, Action::Refuse, "--force goes with --export or --import"},
      {{"--export", "a.png", "--dpi", "9", "r.zr1"},
       Action::Refuse,
       "option '--dpi': '9' is not a whole number from 10 to 1200"},
      {{"--export", "a.png", "--dpi", "1201", "r.zr1"},
       Action::Refuse,
       "option '--dpi': '1201' is not a whole number from 10 to 1200"},
      {{"--export", "a.png", "--dpi=15x", "r.zr1"},
       Action::Refuse,
       "option '--dpi': '15x' is not a whole number from 10 to 1200"},
      {{"--export", "a.svg", "--colors", "faction,", "r.zr1"},
       Action::Refuse,
       "option '--colors': '' is no colour scheme (faction, vocation, group, nation1 or nation2)"},
      {{"--export", "a.svg", "--colors=nation3", "r.zr1"},
       Action::Refuse,
       "option '--colors': 'nation3' is no colour scheme (faction, vocation, group, nation1 or nation2)"},
      // Two schemes for one section: neither is taken over the other.
      {{"--export", "a.svg", "--colors", "faction,vocation", "r.zr1"},
       Action::Refuse,
       "option '--colors': 'faction' and 'vocation' are both people schemes (give one for people and one for events)"},
      {{"--export", "a.svg", "--colors", "nation1", "--colors", "group,vocation", "r.zr1"},
       Action::Refuse,
       "option '--colors': 'nation1' and 'group' are both event schemes (give one for people and one for events)"},
      {{"--export", "a.svg", "--colors", "Faction,faction,nation2", "r.zr1"}, Action::Export, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const zr::CommandLine line = zr::ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
  }
  // What the options leave for the run.
  zr::CommandLine line = zr::ParseCommandLine({"--printer", "|lpr -o raw", "--paper", "letter"});
  // The leading bar only selects the pipe and is cut from the target, so "|lpr -o raw" leaves the
  // command "lpr -o raw". The paper is stored with the picture settings even when there is no
  // export.
  EXPECT_TRUE(line.printerChosen);
  EXPECT_EQ(line.printer.kind, zr::DestinationKind::Pipe);
  EXPECT_EQ(line.printer.target, "lpr -o raw");
  EXPECT_EQ(line.picture.paper, zr::Paper::Letter);
  // The two --colors options add up: vocation sets the people scheme and nation1 the event scheme,
  // and the second option does not reset what the first one chose.
  line = zr::ParseCommandLine(
      {"--export", "a.png", "--dpi", "300", "--colors", "vocation", "--colors", "nation1", "--force", "r.zr1"});
  EXPECT_EQ(line.exportTo, "a.png");
  EXPECT_EQ(line.file, "r.zr1");
  EXPECT_TRUE(line.force);
  EXPECT_EQ(line.picture.dpi, 300);
  EXPECT_EQ(line.picture.peopleColors, zr::PeopleColors::Vocation);
  EXPECT_EQ(line.picture.eventColors, zr::EventColors::Nation1);
  // Without options no printer counts as chosen and the paper is A4. The flag lets a caller tell a
  // printer given on the command line from the default.
  EXPECT_FALSE(zr::ParseCommandLine({}).printerChosen);
  EXPECT_EQ(zr::ParseCommandLine({}).picture.paper, zr::Paper::A4);
}

// Covers the options of study sessions and statistics in the same two steps: the table of accepted
// and refused lists, then the values left for the run.
TEST(CommandLine, TheStudyOptions) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string error;
  };
  // Both ends of each range are accepted, 0.70 and 0.97 for retention and 0 and 999 for new cards,
  // while 0.69, 0.971, -1 and 1000 fall just outside. "nan" needs its own row because a NaN
  // compares false with both limits, so a test for "too low or too high" alone would let it
  // through. "-1" after --new must be read as its value, not as an option. "--stu" begins two
  // names and is ambiguous, whereas "--study" matches one exactly and is accepted although
  // --study-file begins with it too.
  const std::vector<Case> cases = {
      {{"--study", "greece.zr1"}, Action::Run, ""},
      {{"greece.zr1", "--study", "--retention", "0.70", "--new", "0"}, Action::Run, ""},
      {{"--study", "--retention=0.97", "--new=999", "--study-file", "g.study", "greece.zr1"}, Action::Run, ""},
      {{"--retention", "0.85"}, Action::Run, ""},  // for the sessions the viewer starts
      {{"--stats", "greece.zr1"}, Action::Stats, ""},
      {{"--stats", "--study-file", "g.study", "greece.zr1"}, Action::Stats, ""},
      {{"--study"}, Action::Refuse, "--study needs the dataset FILE to study"},
      {{"--stats"}, Action::Refuse, "--stats needs the dataset FILE"},
      {{"--study", "--stats", "g.zr1"}, Action::Refuse, "--study and --stats do not go together"},
      {{"--study", "--export", "g.svg", "g.zr1"}, Action::Refuse, "--study does not go with --export or --import"},
      {{"--stats", "--import", "g.csv", "g.zr1"}, Action::Refuse, "--stats does not go with --export or --import"},
      {{"--new", "5", "--export", "g.svg", "g.zr1"}, Action::Refuse, "--new does not go with --export or --import"},
      {{"--study-file", "s", "--import", "g.csv", "g.zr1"},
       Action::Refuse,
       "--study-file does not go with --export or --import"},
      {{"--stats", "--retention", "0.8", "g.zr1"}, Action::Refuse, "--retention does not go with --stats"},
      {{"--stats", "--new", "3", "g.zr1"}, Action::Refuse, "--new does not go with --stats"},
      {{"--stats", "--printer", "a.pdf", "g.zr1"}, Action::Refuse, "--printer does not go with --stats"},
      {{"--retention", "0.69"}, Action::Refuse, "option '--retention': '0.69' is not a number from 0.70 to 0.97"},
      {{"--retention", "0.971"}, Action::Refuse, "option '--retention': '0.971' is not a number from 0.70 to 0.97"},
      {{"--retention", "90%"}, Action::Refuse, "option '--retention': '90%' is not a number from 0.70 to 0.97"},
      {{"--retention", "nan"}, Action::Refuse, "option '--retention': 'nan' is not a number from 0.70 to 0.97"},
      {{"--retention="}, Action::Refuse, "option '--retention': '' is not a number from 0.70 to 0.97"},
      {{"--retention"}, Action::Refuse, "option '--retention' needs a value (R)"},
      {{"--new", "-1"}, Action::Refuse, "option '--new': '-1' is not a whole number from 0 to 999"},
      {{"--new", "1000"}, Action::Refuse, "option '--new': '1000' is not a whole number from 0 to 999"},
      {{"--new", "ten"}, Action::Refuse, "option '--new': 'ten' is not a whole number from 0 to 999"},
      {{"--study-file="}, Action::Refuse, "option '--study-file': the file name is empty"},
      {{"--stu", "g.zr1"}, Action::Refuse, "option '--stu' is ambiguous (--study, --study-file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const zr::CommandLine line = zr::ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    // Comparing the error in accepted rows too catches a parse that returns the right action but
    // leaves a message behind.
    EXPECT_EQ(line.error, c.error);
  }
  // What the options leave for the sessions of the run.
  zr::CommandLine line =
      zr::ParseCommandLine({"--study", "--retention", "0.8", "--new", "7", "--study-file", "my.study", "g.zr1"});
  EXPECT_TRUE(line.study);
  EXPECT_EQ(line.file, "g.zr1");
  // The retention is a parsed floating-point number, so it is compared with a tolerance of a few
  // units in the last place.
  EXPECT_DOUBLE_EQ(line.studySettings.retention, 0.8);
  EXPECT_EQ(line.studySettings.newCards, 7);
  EXPECT_EQ(line.studySettings.studyFile, "my.study");
  // With only a file given, the study settings keep their defaults: retention 0.90, 20 new cards
  // and an empty study file name.
  line = zr::ParseCommandLine({"g.zr1"});
  EXPECT_FALSE(line.study);
  EXPECT_DOUBLE_EQ(line.studySettings.retention, 0.90);
  EXPECT_EQ(line.studySettings.newCards, 20);
  EXPECT_EQ(line.studySettings.studyFile, "");
}

TEST(CommandLine, ParsingTwiceGivesTheSameAnswer) {
  // getopt_long keeps its place between calls: each parse starts afresh.
  for (int i = 0; i < 3; ++i) {
    // The refused list comes first, so the next parse starts right after one that ended in an
    // error. From the second round on, "-x" in turn follows a successful parse.
    EXPECT_EQ(zr::ParseCommandLine({"-x"}).error, "unknown option '-x'");
    EXPECT_EQ(zr::ParseCommandLine({"greece.zr1"}).file, "greece.zr1");
    EXPECT_EQ(zr::ParseCommandLine({"--version"}).action, Action::ShowVersion);
  }
}

// Whether `line` names the option --name itself, not one whose name only
// begins with it (--study and --study-file).
bool NamesOption(const std::string& line, const std::string& name) {
  const std::string written = "--" + name;
  // A hit inside a longer name does not end the search, since the option itself may stand further
  // on in the line. For "study", the hit in "--study-file" is followed by '-' and passed over,
  // while "--study " with a blank after it counts.
  for (size_t at = line.find(written); at != std::string::npos; at = line.find(written, at + 1)) {
    const size_t after = at + written.size();
    // The end of the line also ends the name, and is tested first so that line[after] is not read
    // there. The cast is needed because std::islower is undefined for negative char values.
    if (after == line.size() || !(std::islower(static_cast<unsigned char>(line[after])) || line[after] == '-'))
      return true;
  }
  return false;
}

// Ties the usage text to the option table: an option added to the table without a usage line, or
// with other help words, fails here.
TEST(CommandLine, UsageNamesEveryOptionOnOneLineWithinEightyColumns) {
  const std::string usage = zr::UsageText();
  ASSERT_TRUE(usage.starts_with("Usage: zr [OPTION]... [FILE]\n"));
  ASSERT_TRUE(usage.ends_with("\n"));
  std::istringstream lines(usage);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    // std::getline has removed the newline, so 79 is the length of the visible text, counted in
    // bytes.
    EXPECT_LE(line.size(), 79u) << line;
    all.push_back(line);
  }
  for (const zr::OptionRow& row : zr::CommandLineOptions()) {
    SCOPED_TRACE(row.longName);
    int found = 0;
    for (const std::string& line : all) {
      if (!NamesOption(line, row.longName)) continue;
      ++found;
      // The help must stand on the same line as the name, so a description wrapped onto a second
      // line fails.
      EXPECT_NE(line.find(row.help), std::string::npos) << line;
      // A zero short name means that the option has only its long form.
      if (row.shortName) {
        EXPECT_NE(line.find(std::string("-") + row.shortName + ","), std::string::npos) << line;
      }
    }
    // Zero means the option is missing from the usage. Two means that another line names it as
    // well, which can also happen when the help of a different option mentions it in full.
    EXPECT_EQ(found, 1);
  }
  // Files, environment variables and the screen size have no row in the option table, so they are
  // looked for by their words anywhere in the text.
  for (const char* word : {"zr.log", "zr.prn", ".save.zr1", "TERM", "NO_COLOR", "80 x 25"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(CommandLine, VersionIsTheProjectVersionWithTheGitDescriptionWhenKnown) {
  const std::string version = zr::VersionText();
  // These two must be assertions: together they guarantee at least 8 characters, without which the
  // size() - 8 below would wrap around.
  ASSERT_TRUE(version.starts_with("zr 2.18")) << version;
  ASSERT_TRUE(version.ends_with("\n"));
  // Cuts off the 7 characters of "zr 2.18" and the final newline. "zr 2.18\n" leaves an empty
  // rest, and "zr 2.18 (git 1a2b)\n" leaves " (git 1a2b)". The frame " (git " and ")" is itself 7
  // characters long, so a size above 7 requires a description between them.
  const std::string rest = version.substr(7, version.size() - 8);
  EXPECT_TRUE(rest.empty() || (rest.starts_with(" (git ") && rest.ends_with(")") && rest.size() > 7)) << version;
}

TEST(CommandLine, StartFileProblemSaysWhyAFileCannotBeRead) {
  zrtest::TempDir dir;
  { std::ofstream("there.zr1") << "0\r\n"; }
  // The stream above is closed at the end of its block, so the file is complete here. An empty
  // answer means that there is no problem.
  EXPECT_EQ(zr::StartFileProblem("there.zr1"), "");
  EXPECT_EQ(zr::StartFileProblem("absent.zr1"), "absent.zr1: No such file or directory");
  // A path that goes through a regular file fails for another reason than a missing name, and the
  // message must keep the two apart.
  EXPECT_EQ(zr::StartFileProblem("there.zr1/x"), "there.zr1/x: Not a directory");
  EXPECT_EQ(zr::StartFileProblem("."), ".: Is a directory");
  // The device exists and could be opened, so it is refused for its kind and not for a failed
  // system call.
  EXPECT_EQ(zr::StartFileProblem("/dev/null"), "/dev/null: not a regular file");
}

}  // namespace
