// The built program's command line, run as a shell would run it but without a
// terminal: for each argument list, what comes out on standard output and
// standard error, and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "command_line/run_zr.h"

namespace {

using zrtest::Outcome;
using zrtest::RunZr;

// Closes the exit 2 messages about options and arguments. A file that cannot be opened (exit 1)
// and a bad ZR_PRINTER come without it, so each case appends it itself.
const std::string kTry = "Try 'zr --help'.\n";

struct BinaryCase {
  std::vector<std::string> arguments;
  int exitCode;
  // The export refusals compare this field as plain text instead, which works because it is empty
  // in each of them. A pattern added there would be taken literally.
  std::string out;  // a regular expression for the whole of standard output
  std::string err;  // the whole of standard error
};

// Brackets keep the argument boundaries visible in a failure trace: {"--export", "out.svg"}
// becomes "zr [--export] [out.svg]".
std::string Shown(const std::vector<std::string>& words) {
  std::string text = "zr";
  for (const std::string& w : words) text += " [" + w + "]";
  return text;
}

// Gives each test a folder for the program to run in. The process number keeps test processes
// running side by side apart. Tests within one process share the name, so it is the removal in
// TearDown that lets the next one start empty, as the is_empty checks and the list of names after
// the exports require.
class CommandLineBinary : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zr-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Folder() const { return folder_.string(); }
  std::filesystem::path folder_;
};

TEST_F(CommandLineBinary, EachArgumentListAnswersOnTheRightStreamWithTheRightCode) {
  // A dot does not match a newline here, so the last group takes the remaining lines one by one
  // and requires the output to end with a newline.
  const std::string usage = "Usage: zr \\[OPTION\\]\\.\\.\\. \\[FILE\\]\n(.*\n)*";
  // The git part is optional: both "zr 2.18" and "zr 2.18 (git abc123)" match. A new version
  // number has to be entered here too.
  const std::string version = "zr 2\\.18( \\(git [A-Za-z0-9._+-]+\\))?\n";
  const std::vector<BinaryCase> cases = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"--bogus"}, 2, "", "zr: unknown option '--bogus'\n" + kTry},
      {{"-q"}, 2, "", "zr: unknown option '-q'\n" + kTry},
      {{"--version=2"}, 2, "", "zr: option '--version' takes no value\n" + kTry},
      {{"a.zr1", "b.zr1"}, 2, "", "zr: one file at most: 'b.zr1' follows 'a.zr1'\n" + kTry},
      {{"missing.zr1"}, 1, "", "zr: missing.zr1: No such file or directory\n"},
      {{"nowhere/missing.zr1"}, 1, "", "zr: nowhere/missing.zr1: No such file or directory\n"},
      {{"."}, 1, "", "zr: .: Is a directory\n"},
      // Control bytes in what the user gave come back escaped, never raw.
      {{"\x1b]2;owned\x07.zr1"}, 1, "", "zr: \\x1b]2;owned\\x07.zr1: No such file or directory\n"},
      {{"--\x1b[31mred"}, 2, "", "zr: unknown option '--\\x1b[31mred'\n" + kTry},
      {{"\xc2\x9b"
        "2J.zr1"},
       1,
       "",
       "zr: \\xc2\\x9b2J.zr1: No such file or directory\n"},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    const Outcome got = RunZr(c.arguments, Folder());
    EXPECT_EQ(got.exitCode, c.exitCode);
    // regex_match must cover the whole text, so an empty pattern accepts only empty output: a
    // refusal that also printed to standard output would fail.
    EXPECT_TRUE(std::regex_match(got.out, std::regex(c.out))) << got.out;
    EXPECT_EQ(got.err, c.err);
  }
}

TEST_F(CommandLineBinary, HelpListsEveryOptionAndTheFilesAndVersionMatchesIt) {
  const Outcome help = RunZr({"--help"}, Folder());
  // These are substrings, so the help may be reordered or reworded around them, but the spacing
  // inside each one counts.
  for (const char* word : {"-h, --help", "-V, --version", "zr.log", "zr.prn", "NO_COLOR", "TERM", "80 x 24",
                           "Ctrl-Z suspends", "/ finds a name", "n and N", "mouse wheel"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
  EXPECT_EQ(RunZr({"-V"}, Folder()).out, RunZr({"--version"}, Folder()).out);
}

// The manual page's sections each come once, so that "see STUDY" leads to
// one place.
TEST(ManualPage, EachSectionComesOnce) {
  std::ifstream in(std::string(ZR_SOURCE_DIR) + "/doc/zr.1");
  ASSERT_TRUE(in);
  std::vector<std::string> sections;
  for (std::string line; std::getline(in, line);) {
    // The prefix is four characters long, so ".SH STUDY" is stored as "STUDY".
    if (line.starts_with(".SH ")) sections.push_back(line.substr(4));
  }
  // Without this lower bound, a page whose headings were no longer recognised would give an empty
  // list and pass the comparison below.
  ASSERT_GT(sections.size(), 5u);
  for (size_t i = 0; i < sections.size(); ++i) {
    // Starting at i + 1 compares each pair once and no heading with itself.
    for (size_t j = i + 1; j < sections.size(); ++j) EXPECT_NE(sections[i], sections[j]) << "section " << sections[i];
  }
}

TEST_F(CommandLineBinary, AnAnswerThatCannotBeWrittenIsAnError) {
  // Opening /dev/full succeeds but writing to it fails as on a full disk, so the help text is lost
  // only at the write.
  const Outcome full = RunZr({"--help"}, Folder(), "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "zr: cannot write the answer to standard output\n");
}

// Reads the bytes unchanged, whitespace and carriage returns included. A file that cannot be
// opened gives an empty string, not an error, so callers have to notice that themselves.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// zr FILE reads the whole file before the screen starts: a file the reader
// refuses is named on standard error, its line and the text it stopped at,
// and nothing is written to the terminal. A good file gets as far as asking
// for a terminal.
TEST_F(CommandLineBinary, AStartFileTheReaderRefusesIsNamedBeforeTheScreenStarts) {
  std::string greece = ReadFile(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1");
  const std::string year = "\r\n-560 1\r\n";  // Solon's end, line 7
  // Must stop the test here: replace() throws when given npos as its position.
  ASSERT_NE(greece.find(year), std::string::npos);
  const std::string badYear = std::string(greece).replace(greece.find(year), year.size(), "\r\n-56O 1\r\n");
  // An ELF program starts with byte 0x7F and then "ELF". The expected message shows that first
  // byte as the house sign U+2302.
  const std::string elf = ReadFile(ZR_BINARY).substr(0, 200);
  struct FileCase {
    std::string name;
    std::string bytes;
    std::string err;
  };
  const std::vector<FileCase> cases = {
      {"notes.txt", "Shopping\nbread\n", "notes.txt:1:1: error: 'Shopping' is not a number of 16 bits\n"},
      {"year.zr1", badYear, "year.zr1:7:1: error: '-56O' is not a number of 16 bits\n"},
      {"people.zr1", "700 -- Number of people in file\r\n0\r\n", "people.zr1:1:1: error: 700 people (a dataset holds 0 to 600)\n"},
      {"events.zr1", "2\r\n-3\r\n", "events.zr1:2:1: error: -3 events (a dataset holds 0 to 600)\n"},
      {"program.zr1", elf, "program.zr1:1:1: error: '\u2302ELF' is not a number of 16 bits\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // program opens it.
    std::ofstream(folder_ / c.name, std::ios::binary) << c.bytes;
    const Outcome got = RunZr({c.name}, Folder());
    EXPECT_EQ(got.exitCode, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, c.err);
  }
  std::ofstream(folder_ / "good.zr1", std::ios::binary) << greece;
  const Outcome good = RunZr({"good.zr1"}, Folder());
  EXPECT_EQ(good.exitCode, 1);
  // This run has no terminal either, so reaching this message shows the file was accepted. If the
  // terminal were checked first, the bad files above would have got it too.
  EXPECT_EQ(good.err, "zr: needs a terminal for its input and output\n");
}

// zr --export OUT FILE: no terminal, the picture or the data written whole,
// the summary on standard output, every refusal on standard error.
TEST_F(CommandLineBinary, ExportWritesEachFormatAndRefusesWhatItCannot) {
  const std::string rome = std::string(ZR_SOURCE_DIR) + "/samples/rome.zr1";
  const std::string contents = ": 39 people, 22 events\n";
  // The extension alone chooses the format. Later steps reuse rome.svg and rome.png from this
  // loop.
  for (const char* out : {"rome.svg", "rome.png", "rome.pdf", "rome.csv", "rome.json"}) {
    SCOPED_TRACE(out);
    const Outcome got = RunZr({"--export", out, rome}, Folder());
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, std::string("zr: wrote ") + out + contents);
    EXPECT_EQ(got.err, "");
    // A loose floor that catches an empty or barely started file without fixing the exact size.
    EXPECT_GT(std::filesystem::file_size(folder_ / out), 1000u);
  }
  // A PNG begins with byte 0x89, so the letters start at index 1.
  EXPECT_EQ(ReadFile(folder_ / "rome.png").substr(1, 3), "PNG");
  EXPECT_EQ(ReadFile(folder_ / "rome.pdf").substr(0, 5), "%PDF-");
  // The title: the file as named, and the date SOURCE_DATE_EPOCH gives.
  const Outcome dated = RunZr({"--force", "--export", "rome.svg", rome}, Folder(), "", {"SOURCE_DATE_EPOCH=86400"});
  EXPECT_EQ(dated.exitCode, 0);
  // 86400 seconds is exactly one day after 1970-01-01, hence 1970-01-02. The run needed --force
  // because the loop had already made rome.svg.
  EXPECT_NE(ReadFile(folder_ / "rome.svg").find("<title>" + rome + "  \u2014  1970-01-02</title>"), std::string::npos);
  // A PNG's resolution, and the colours of another scheme.
  const Outcome small = RunZr({"--export", "small.png", "--dpi", "30", "--colors", "vocation,nation1", rome}, Folder());
  EXPECT_EQ(small.exitCode, 0) << small.err;
  // Fewer dots per inch mean fewer pixels and a smaller file than the one made at the default
  // resolution. The colours themselves are not compared; only exit 0 shows the two schemes were
  // accepted.
  EXPECT_LT(std::filesystem::file_size(folder_ / "small.png"), std::filesystem::file_size(folder_ / "rome.png"));

  // The first case depends on rome.svg still being there from the runs above. Exit 1 is for files
  // and formats, exit 2 for options that do not fit together.
  const std::vector<BinaryCase> refusals = {
      {{"--export", "rome.svg", rome}, 1, "", "zr: rome.svg exists; --force replaces it\n"},
      {{"--export", "out.svg", "missing.zr1"},
       1,
       "",
       "zr: cannot read missing.zr1 (open: No such file or directory)\n"},
      {{"--export", "out.gif", rome},
       1,
       "",
       "zr: out.gif: the extension names no export format (.csv, .json, .svg, .png or .pdf)\n"},
      {{"--export", "no/such/folder/out.svg", rome},
       1,
       "",
       "zr: cannot write no/such/folder/out.svg (create: No such file or directory); nothing was written\n"},
      {{"--export", "out.svg"}, 2, "", "zr: --export needs the dataset FILE to read\n" + kTry},
      {{"--dpi", "100"}, 2, "", "zr: --dpi goes only with --export\n" + kTry},
      {{"--export", "two.svg", "--colors", "faction,vocation", rome},
       2,
       "",
       "zr: option '--colors': 'faction' and 'vocation' are both people schemes (give one for people and one for "
       "events)\n" +
           kTry},
  };
  for (const BinaryCase& c : refusals) {
    SCOPED_TRACE(Shown(c.arguments));
    const Outcome got = RunZr(c.arguments, Folder());
    EXPECT_EQ(got.exitCode, c.exitCode);
    EXPECT_EQ(got.out, c.out);
    EXPECT_EQ(got.err, c.err);
  }
  // Zero is within the 0 to 600 a dataset may hold, so this file reads well and is refused only
  // because there is nothing to draw.
  std::ofstream(folder_ / "empty.zr1") << "0\r\n0\r\n";
  const Outcome empty = RunZr({"--export", "out.svg", "empty.zr1"}, Folder());
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, "zr: empty.zr1 has no people and no events to draw; nothing was written\n");
  // Nothing but what was asked for: no log, no printer file, no half a picture.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  // The test wrote empty.zr1 itself. The absence of out.svg, out.gif and two.svg shows that the
  // refused exports left nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"empty.zr1", "rome.csv", "rome.json", "rome.pdf", "rome.png", "rome.svg",
                                             "small.png"}));
}

TEST_F(CommandLineBinary, APrinterDestinationItCannotTakeIsRefusedBeforeTheScreenStarts) {
  const Outcome option = RunZr({"--printer", "|"}, Folder());
  EXPECT_EQ(option.exitCode, 2);
  EXPECT_EQ(option.err, "zr: option '--printer': the printer destination '|' has no command after it\n" + kTry);
  // Blanks after the bar do not count as a command, and the message shows the value without them.
  // Exit 2 rather than the exit 1 of a missing terminal shows that the variable is checked first.
  const Outcome variable = RunZr({}, Folder(), "", {"ZR_PRINTER=|  "});
  EXPECT_EQ(variable.exitCode, 2);
  EXPECT_EQ(variable.err, "zr: ZR_PRINTER: the printer destination '|' has no command after it\n");
  // Also shows that '|' was not taken as the name of a file to create.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(CommandLineBinary, ARefusedCommandLineTouchesNoFile) {
  // The results are dropped because other tests check them; only what the three runs leave behind
  // matters here.
  RunZr({"--bogus"}, Folder());
  RunZr({"missing.zr1"}, Folder());
  RunZr({"--help"}, Folder());
  EXPECT_TRUE(std::filesystem::is_empty(folder_));  // no zr.log, no zr.prn
}

}  // namespace
