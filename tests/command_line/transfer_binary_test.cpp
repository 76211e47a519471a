// --export and --import run by the built program as a shell would: what
// they write, what they say on which stream, and their exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/run_zr.h"

namespace {

namespace fs = std::filesystem;

using zrtest::Outcome;

// Hides zrtest::RunZr for the common case of no stdout path and no added settings.
Outcome RunZr(const std::vector<std::string>& arguments, const fs::path& folder) {
  return zrtest::RunZr(arguments, folder.string());
}

// Reads in binary, so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, so a comparison of two such files would hold.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TransferBinary : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the name, so TearDown has to remove the folder: copy_file throws when its target is
    // already there.
    folder_ = fs::temp_directory_path() / ("zr-transfer-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::copy_file(fs::path(ZR_SOURCE_DIR) / "samples" / "rome.zr1", folder_ / "rome.zr1");
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// The sample goes out and back through CSV and then through JSON, and must return with the same
// bytes both times, so neither format may lose a field or change the order of the records.
TEST_F(TransferBinary, ExportThenImportGivesTheDatasetBack) {
  const Outcome exported = RunZr({"--export", "rome.csv", "rome.zr1"}, folder_);
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_TRUE(std::regex_match(exported.out, std::regex("zr: wrote rome\\.csv: [0-9]+ people, [0-9]+ events\n")))
      << exported.out;
  EXPECT_EQ(exported.err, "");
  const Outcome imported = RunZr({"--import", "rome.csv", "back.zr1"}, folder_);
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(FileBytes(folder_ / "back.zr1"), FileBytes(folder_ / "rome.zr1"));
  const Outcome json = RunZr({"--export=rome.json", "rome.zr1"}, folder_);
  EXPECT_EQ(json.exitCode, 0) << json.err;
  // back.zr1 is still there from the CSV import, hence --force. The bytes compared next are then
  // those of the JSON import.
  EXPECT_EQ(RunZr({"--force", "--import", "rome.json", "back.zr1"}, folder_).exitCode, 0);
  EXPECT_EQ(FileBytes(folder_ / "back.zr1"), FileBytes(folder_ / "rome.zr1"));
  EXPECT_FALSE(fs::exists(folder_ / "zr.log"));  // the program itself never started
}

TEST_F(TransferBinary, NothingIsReplacedOrWrittenWithoutLeave) {
  std::ofstream(folder_ / "mine.csv") << "mine";
  const Outcome refused = RunZr({"--export", "mine.csv", "rome.zr1"}, folder_);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "zr: mine.csv exists; --force replaces it\n");
  EXPECT_EQ(FileBytes(folder_ / "mine.csv"), "mine");
  // The same export with leave given, in the short form of the option, shows that the existing
  // file was the only obstacle.
  EXPECT_EQ(RunZr({"-f", "--export", "mine.csv", "rome.zr1"}, folder_).exitCode, 0);
  EXPECT_NE(FileBytes(folder_ / "mine.csv"), "mine");

  // The first record is good and the second is not, so the test also shows that a partly valid
  // file leaves no dataset behind.
  std::ofstream(folder_ / "bad.csv") << "name,start,end\nCaesar,-100,-44\nCicero,-106,x\n";
  const Outcome bad = RunZr({"--import", "bad.csv", "bad.zr1"}, folder_);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err,
            "bad.csv:3:13: error: end: 'x' is not a year (a whole number from -32768 to 32767)\n"
            "zr: nothing written: 1 error in bad.csv\n");
  EXPECT_EQ(bad.out, "");
  EXPECT_FALSE(fs::exists(folder_ / "bad.zr1"));
}

// A teacher's spreadsheet: years with their era and approximate years.
TEST_F(TransferBinary, ASpreadsheetOfYearsWithTheirEraImports) {
  // A BC year becomes its plain negative, 384 BC giving -384 with no shift for a year zero. Both
  // "c. 1400" and "1450?" mark a year as approximate. The printing press has no end, so its end is
  // expected to repeat the start, 1450 and approximate.
  std::ofstream(folder_ / "class.csv") << "name,start,end,type\n"
                                          "Aristotle,384 BC,322 BC,\n"
                                          "Gutenberg,c. 1400,1468,\n"
                                          "Barbarossa,AD 1122,1190 CE,\n"
                                          "Printing press,1450?,,event\n";
  const Outcome imported = RunZr({"--import", "class.csv", "class.zr1"}, folder_);
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  const Outcome exported = RunZr({"--export", "class.json", "class.zr1"}, folder_);
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  const std::string json = FileBytes(folder_ / "class.json");
  // The parts are matched as text, so the order of the JSON fields and the absence of spaces count
  // too.
  for (const char* part : {"\"name\":\"Aristotle\",\"startYear\":-384,\"startKind\":\"exact\"",
                           "\"name\":\"Gutenberg\",\"startYear\":1400,\"startKind\":\"approximate\"",
                           "\"endYear\":1468,\"endKind\":\"exact\"", "\"endYear\":1190,",
                           "\"name\":\"Printing press\",\"startYear\":1450,\"startKind\":\"approximate\"",
                           "\"endYear\":1450,\"endKind\":\"approximate\""})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;

  // A wrong era refuses the whole field and not just its letters: the column is 11, where "384 BX"
  // begins after "Aristotle,".
  std::ofstream(folder_ / "typo.csv") << "name,start,end\nAristotle,384 BX,322 BC\n";
  const Outcome typo = RunZr({"--import", "typo.csv", "typo.zr1"}, folder_);
  EXPECT_EQ(typo.exitCode, 1);
  EXPECT_EQ(typo.err,
            "typo.csv:2:11: error: start: '384 BX' is not a year (a whole number from -32768 to 32767)\n"
            "zr: nothing written: 1 error in typo.csv\n");
  const Outcome help = RunZr({"--help"}, folder_);
  for (const char* form : {"384 BC", "AD 1160", "1160 CE", "c. 1450", "1450?"})
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

TEST_F(TransferBinary, TheCommandLineSaysWhatIsMissing) {
  const std::string kTry = "Try 'zr --help'.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--export", "out.csv"}, "zr: --export needs the dataset FILE to read\n" + kTry},
      {{"--import", "in.csv"}, "zr: --import needs the dataset FILE to write\n" + kTry},
      {{"--export", "a.csv", "--import", "b.csv", "rome.zr1"}, "zr: --export and --import do not go together\n" + kTry},
      {{"--force", "rome.zr1"}, "zr: --force goes with --export or --import\n" + kTry},
      {{"--export"}, "zr: option '--export' needs a value (OUT)\n" + kTry},
  };
  // Mistakes in the command line itself end with 2 and the hint. The unknown extension below is a
  // failure of the job, so it ends with 1 and has no hint.
  for (const auto& c : cases) {
    const Outcome o = RunZr(c.arguments, folder_);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, c.err);
  }
  const Outcome wrongType = RunZr({"--export", "rome.txt", "rome.zr1"}, folder_);
  EXPECT_EQ(wrongType.exitCode, 1);
  // One --export for the data and the pictures: the message names them all.
  EXPECT_EQ(wrongType.err, "zr: rome.txt: the extension names no export format (.csv, .json, .svg, .png or .pdf)\n");
}

}  // namespace

// A locale that writes numbers with a decimal comma changes nothing the
// program writes: a picture's coordinates keep their decimal point.
TEST_F(TransferBinary, ALocaleWithADecimalCommaLeavesTheNumbersAlone) {
  const fs::path locales = folder_ / "locales";
  fs::create_directories(locales);
  const std::string made = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' 2>/dev/null";
  // localedef says 1 for a warning; the locale is made all the same.
  const int status = std::system(made.c_str());
  // A status of 0 or 1 is not enough to know that the locale exists, so the folder is checked as
  // well before the runs depend on it.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "localedef (Debian's locales) makes the test's locale";
  ASSERT_TRUE(fs::exists(locales / "de_DE.UTF-8")) << "localedef (Debian's locales) made no locale";
  // Both runs get the same SOURCE_DATE_EPOCH, so that a date written from the clock could not make
  // the two pictures differ.
  const std::vector<std::string> date = {"SOURCE_DATE_EPOCH=1790000000"};
  const Outcome plain = zrtest::RunZr({"--export", "c.svg", "rome.zr1"}, folder_.string(), "", date);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  std::vector<std::string> german = date;
  // LOCPATH leads the C library to the locale just made. LC_ALL given here takes the place of the
  // C.UTF-8 that a run gets by default.
  german.push_back("LOCPATH=" + locales.string());
  german.push_back("LC_ALL=de_DE.UTF-8");
  const Outcome comma = zrtest::RunZr({"--export", "de.svg", "rome.zr1"}, folder_.string(), "", german);
  ASSERT_EQ(comma.exitCode, 0) << comma.err;
  const std::string svg = FileBytes(folder_ / "de.svg");
  // Two empty files would be equal as well; a coordinate in the picture shows that the comparison
  // has something to compare.
  EXPECT_NE(svg.find("x=\""), std::string::npos);
  EXPECT_EQ(svg, FileBytes(folder_ / "c.svg"));
}
