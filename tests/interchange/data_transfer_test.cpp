// Export and import as files: nothing written when anything is wrong, no
// file replaced unasked, the safe save's guarantees kept.
#include "interchange/data_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dataset/dataset_file.h"
#include "robustness/hostile_dataset.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace {

// Runs zr::ExportData and zr::ImportData on real files and checks four things: the exit code, the
// messages, the summary and what is on disk afterwards. Requests use bare names and Listing reads
// the current folder, so each test makes its TempDir before anything else. The file system object
// passed in decides which faults occur: the real one, one that fails at a chosen step, or one that
// denies that files exist. Joined flattens a result's errors, warnings and notes into one text, to
// compare them whole or to explain a failed check.
std::string Joined(const zr::TransferOutcome& o) {
  std::string text;
  for (const std::string& line : o.errors) text += line + "\n";
  return text;
}

// The folder's names, sorted: what a failed run must leave as it was.
std::string Listing() {
  // Holds names only, so a file whose contents changed goes unseen here; tests that care about
  // contents compare dir.Read as well.
  std::string names;
  std::vector<std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator(".")) all.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so without the sort two listings of an unchanged folder
  // could differ.
  std::sort(all.begin(), all.end());
  for (const std::string& n : all) names += n + " ";
  return names;
}

TEST(DataTransfer, ExportsAndImportsFilesByTheirExtensions) {
  zrtest::TempDir dir;
  dir.Write("hostile.zr1", robust::HostileDatasetBytes());
  zr::RealFileSystem files;
  // The upper-case extension checks that the format is chosen whatever the letter case.
  for (const char* name : {"out.csv", "out.JSON"}) {
    SCOPED_TRACE(name);
    const zr::TransferOutcome exported = zr::ExportData(files, {"hostile.zr1", name, false});
    ASSERT_EQ(exported.exitCode, 0) << Joined(exported);
    EXPECT_EQ(exported.summary, std::string("zr: wrote ") + name + ": 13 people, 13 events");
    // Forced, because the second pass of the loop finds the back.zr1 that the first one wrote.
    const zr::TransferOutcome imported = zr::ImportData(files, {name, "back.zr1", true});
    ASSERT_EQ(imported.exitCode, 0) << Joined(imported);
    // The hostile texts hold NUL bytes: each such text is kept with a warning.
    ASSERT_EQ(imported.errors.size(), 4u) << Joined(imported);
    for (const std::string& line : imported.errors)
      EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
    EXPECT_EQ(imported.summary, "zr: wrote back.zr1: 13 people, 13 events (4 warnings)");
    // Equal bytes prove more than the counts in the summary: no text, year, kind or link changed
    // on the way through either form.
    EXPECT_EQ(dir.Read("back.zr1"), robust::HostileDatasetBytes());
  }
}

// Texts a spreadsheet would run as formulas: one warning for all of them,
// and the texts as they are.
TEST(DataTransfer, CsvExportWarnsOnceOfTextsThatLookLikeFormulas) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = 3;
  d->eventCount = 1;
  d->Person(1) = zr::PersonRec{"Ann", 1, 0, 2, 0, "plain", "", 1, 1};
  d->Person(2) = zr::PersonRec{"Bob", 3, 0, 4, 0, "=HYPERLINK(\"x\")", "+1", 2, 1};
  d->Person(3) = zr::PersonRec{"@Cid", 5, 0, 6, 0, "", "", 2, 1};
  d->Event(1) = zr::EventRec{"War", 1, 0, 2, 0, "a - b", "", 1, 1, 1};
  d->factions[2] = zr::CategoryEntry{"-Greeks", 14};  // its name counts once, not in every link
  ASSERT_TRUE(zr::WriteDataset(files, "f.zr1", *d).ok());
  const zr::TransferOutcome csv = zr::ExportData(files, {"f.zr1", "f.csv", false});
  ASSERT_EQ(csv.exitCode, 0) << Joined(csv);
  // The four are Bob's two descriptions, the name @Cid and the faction name -Greeks. Bob and @Cid
  // both link to faction 2, yet its name adds one, not two. The event's "a - b" has its minus
  // inside the text, so it does not count.
  EXPECT_EQ(Joined(csv),
            "zr: warning: f.csv: 4 texts begin with =, +, - or @, which a spreadsheet may run as a formula (the first "
            "in 'Bob'); written unchanged\n");
  EXPECT_EQ(csv.summary, "zr: wrote f.csv: 3 people, 1 event");
  const std::string written = dir.Read("f.csv");
  // The formula's own quotes are doubled and the cell is quoted, as CSV needs; +1, @Cid and
  // -Greeks stand bare, with nothing put in front of them.
  for (const char* cell : {",\"=HYPERLINK(\"\"x\"\")\",+1,", ",@Cid,", ",-Greeks,"})
    EXPECT_NE(written.find(cell), std::string::npos) << cell;
  // Back as it was.
  EXPECT_EQ(zr::ImportData(files, {"f.csv", "back.zr1", false}).exitCode, 0);
  EXPECT_EQ(dir.Read("back.zr1"), dir.Read("f.zr1"));
  // JSON is no spreadsheet, and a dataset without such texts says nothing.
  EXPECT_TRUE(zr::ExportData(files, {"f.zr1", "f.json", false}).errors.empty());
  // All four texts have to go before the export falls silent; leaving one would still bring the
  // warning.
  d->Person(2).description1 = "x";
  d->Person(2).description2 = "";
  d->Person(3).name = "Cid";
  d->factions[2].name = "Greeks";
  ASSERT_TRUE(zr::WriteDataset(files, "g.zr1", *d).ok());
  EXPECT_TRUE(zr::ExportData(files, {"g.zr1", "g.csv", false}).errors.empty());
  // One text again, for the singular wording, and this time in a record's own name, which is then
  // also the name the warning quotes.
  d->Person(3).name = "+Cid";
  ASSERT_TRUE(zr::WriteDataset(files, "h.zr1", *d).ok());
  EXPECT_EQ(Joined(zr::ExportData(files, {"h.zr1", "h.csv", false})),
            "zr: warning: h.csv: 1 text begins with =, +, - or @, which a spreadsheet may run as a formula (the first "
            "in '+Cid'); written unchanged\n");
}

TEST(DataTransfer, NeverReplacesAFileUnlessForced) {
  zrtest::TempDir dir;
  dir.Write("in.zr1", robust::HostileDatasetBytes());
  dir.Write("out.csv", "mine");
  dir.Write("in.csv", "name,start,end\r\nA,1,2\r\n");
  dir.Write("out.zr1", "mine too");
  // A link to a missing target: std::filesystem::exists follows links and would call this name
  // free, yet the name is taken and the export has to refuse it.
  std::filesystem::create_symlink("nowhere", "dangling.json");
  zr::RealFileSystem files;
  const zr::TransferOutcome refused = zr::ExportData(files, {"in.zr1", "out.csv", false});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Joined(refused), "zr: out.csv exists; --force replaces it\n");
  EXPECT_EQ(dir.Read("out.csv"), "mine");
  EXPECT_EQ(zr::ExportData(files, {"in.zr1", "dangling.json", false}).exitCode, 1);
  // Had the export written through the link, its target would now exist.
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  const zr::TransferOutcome notImported = zr::ImportData(files, {"in.csv", "out.zr1", false});
  EXPECT_EQ(notImported.exitCode, 1);
  EXPECT_EQ(dir.Read("out.zr1"), "mine too");

  EXPECT_EQ(zr::ExportData(files, {"in.zr1", "out.csv", true}).exitCode, 0);
  EXPECT_NE(dir.Read("out.csv"), "mine");
  EXPECT_EQ(zr::ImportData(files, {"in.csv", "out.zr1", true}).exitCode, 0);
  // The count is 1 because in.csv has one row under its header, so the old text is gone and the
  // file holds the imported person.
  EXPECT_EQ(dir.Read("out.zr1").substr(0, 29), "1 -- Number of people in file");
}

TEST(DataTransfer, WritesNothingWhenTheInputHasAnError) {
  zrtest::TempDir dir;
  dir.Write("bad.csv", "name,start,end\r\nA,1,2\r\nB,x,3\r\nC,4,99999\r\n\xCF\x89,5,6\r\n");
  zr::RealFileSystem files;
  // Taken after bad.csv is written, so the later comparison fails on any added file, a temporary
  // one included.
  const std::string before = Listing();
  const zr::TransferOutcome o = zr::ImportData(files, {"bad.csv", "out.zr1", false});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(Joined(o),
            "bad.csv:3:3: error: start: 'x' is not a year (a whole number from -32768 to 32767)\n"
            "bad.csv:4:5: error: end: '99999' is not a year (a whole number from -32768 to 32767)\n"
            "bad.csv:5:1: warning: name: '\xCF\x89' holds characters code page 437 lacks; kept as '?'\n"
            "zr: nothing written: 2 errors in bad.csv\n");
  EXPECT_TRUE(o.summary.empty());
  EXPECT_EQ(Listing(), before);
}

TEST(DataTransfer, SaysWhatIsWrongWithTheRequest) {
  zrtest::TempDir dir;
  // The sixth line, "1x 0", stands where the years of the one person are read, hence 6:1 in the
  // expected message.
  dir.Write("in.zr1",
            "1 -- Number of people in file\r\n0 -- Number of events in file\r\n=== PEOPLE \r\n-1\r\nA\r\n1x 0\r\n");
  // One more than the 600 people a dataset can hold, so the count line itself is refused.
  dir.Write("big.zr1", "601\r\n0\r\n");
  dir.Write("good.zr1", robust::HostileDatasetBytes());
  dir.Write("in.csv", "name,start,end\r\n");
  zr::RealFileSystem files;
  const struct {
    bool importing;
    zr::TransferRequest request;
    // The start of the expected messages; empty marks the one request that is to succeed.
    std::string says;
  } cases[] = {
      {false, {"in.zr1", "out.txt", false}, "zr: out.txt: the extension names no data format (.csv or .json)\n"},
      {false, {"missing.zr1", "out.csv", false}, "zr: cannot read missing.zr1 (open: No such file or directory)\n"},
      {false, {"in.zr1", "out.csv", false}, "in.zr1:6:1: error: '1x' is not a number of 16 bits\n"},
      {false, {"big.zr1", "out.csv", false}, "big.zr1:1:1: error: 601 people (a dataset holds 0 to 600)\n"},
      {false, {"good.zr1", "no/such/folder/out.csv", false}, "zr: cannot write no/such/folder/out.csv"},
      {true, {"in.xlsx", "out.zr1", false}, "zr: in.xlsx: the extension names no data format (.csv or .json)\n"},
      {true, {"in.csv", "out.csv", false}, "zr: out.csv: a dataset file ends in .zr1\n"},
      {true, {"missing.json", "out.zr1", false}, "zr: cannot read missing.json (open: No such file or directory)\n"},
      {true, {"in.csv", "out\x1b[2J.zr1", false}, ""},  // a name the terminal could take for a command
  };
  const std::string before = Listing();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.output);
    const zr::TransferOutcome o = c.importing ? zr::ImportData(files, c.request) : zr::ExportData(files, c.request);
    // Has to come before the prefix check below, since an empty prefix matches whatever was said.
    if (c.says.empty()) {
      EXPECT_EQ(o.exitCode, 0) << Joined(o);
      // The escape byte in the name is shown as the two characters \e, while the file on disk
      // keeps the real byte.
      EXPECT_EQ(o.summary, "zr: wrote out\\e[2J.zr1: 0 people, 0 events");
      // This case does write a file; unless it is removed, the listing after the loop would differ
      // from the one taken before it.
      std::filesystem::remove("out\x1b[2J.zr1");
      continue;
    }
    EXPECT_EQ(o.exitCode, 1);
    // Only the beginning is compared, so a case may leave out the tail of a message, as the one
    // for no/such/folder does with the system's reason.
    EXPECT_EQ(Joined(o).substr(0, c.says.size()), c.says);
  }
  EXPECT_EQ(Listing(), before);
}

// A new file is made so that it never replaces one; with --force, through
// the same safe save as File > Save. A failing step of either leaves no file
// and no temporary file behind.
TEST(DataTransfer, AFailingWriteLeavesNothingBehind) {
  zrtest::TempDir dir;
  dir.Write("in.zr1", robust::HostileDatasetBytes());
  dir.Write("in.csv", "name,start,end\r\nA,1,2\r\n");
  using Step = zr::RealFileSystem::Step;
  const struct {
    Step step;
    bool force;
  } cases[] = {{Step::Write, false}, {Step::Sync, false}, {Step::Write, true}, {Step::Rename, true}};
  for (const auto& c : cases) {
    // Doubling the step leaves room for the flag, so each pair of step and force gets its own
    // number in a failure message.
    SCOPED_TRACE(static_cast<int>(c.step) * 2 + c.force);
    zrtest::FailingFileSystem files(c.step);
    // Neither output exists at this point, so equal listings mean that neither the export nor the
    // import left its target or a temporary file.
    const std::string before = Listing();
    const zr::TransferOutcome exported = zr::ExportData(files, {"in.zr1", "out.json", c.force});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(Joined(exported).find("cannot write out.json"), std::string::npos) << Joined(exported);
    const zr::TransferOutcome imported = zr::ImportData(files, {"in.csv", "out.zr1", c.force});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_NE(Joined(imported).find("No space left on device); nothing was written"), std::string::npos)
        << Joined(imported);
    EXPECT_EQ(Listing(), before);
  }
}

}  // namespace

namespace {

TEST(DataTransfer, ListsAHundredWarningsAndCountsTheRest) {
  zrtest::TempDir dir;
  std::string csv = "name,start,end\r\n";
  // Each row's name is a letter code page 437 lacks, so each row gives exactly one warning and no
  // error.
  for (int i = 0; i < 150; ++i) csv += "\xCF\x89,1,2\r\n";
  dir.Write("greek.csv", csv);
  zr::RealFileSystem files;
  const zr::TransferOutcome o = zr::ImportData(files, {"greek.csv", "greek.zr1", false});
  ASSERT_EQ(o.exitCode, 0) << Joined(o);
  // 100 warnings, one line counting the other 50, and the note make 102.
  ASSERT_EQ(o.errors.size(), 102u);  // and the note that the file has no events
  EXPECT_EQ(o.errors[99].substr(0, 16), "greek.csv:101:1:");
  EXPECT_EQ(o.errors[100], "zr: 50 more warnings not shown");
  EXPECT_EQ(o.errors[101].substr(0, 35), "zr: note: the file has no events; D");
  // The summary counts all 150 warnings, not just the 100 listed.
  EXPECT_EQ(o.summary, "zr: wrote greek.zr1: 150 people, 0 events (150 warnings)");
}

}  // namespace

namespace {

// A file that appears between the check and the write is not replaced
// either: the write itself refuses to.
class LateFileSystem : public zr::RealFileSystem {
 public:
  // Denying every name lets a check made through Exists pass although the file is there. All else
  // is inherited from the real file system, so the refusal has to come from the write.
  bool Exists(const std::string&) override { return false; }
};

TEST(DataTransfer, AFileMadeMeanwhileIsNotReplaced) {
  zrtest::TempDir dir;
  dir.Write("in.zr1", robust::HostileDatasetBytes());
  dir.Write("in.csv", "name,start,end\r\nA,1,2\r\n");
  dir.Write("out.csv", "theirs");
  dir.Write("out.zr1", "theirs too");
  LateFileSystem files;
  // The message is the same as when the early check finds the file, so the user sees one wording
  // for both.
  EXPECT_EQ(Joined(zr::ExportData(files, {"in.zr1", "out.csv", false})), "zr: out.csv exists; --force replaces it\n");
  EXPECT_EQ(Joined(zr::ImportData(files, {"in.csv", "out.zr1", false})), "zr: out.zr1 exists; --force replaces it\n");
  EXPECT_EQ(dir.Read("out.csv"), "theirs");
  EXPECT_EQ(dir.Read("out.zr1"), "theirs too");
}

}  // namespace

namespace {

// The timeline needs a person and an event; a spreadsheet of people alone is
// written all the same, with a note on what it still needs.
TEST(DataTransfer, AFileOfPeopleOnlyOrEventsOnlyIsWrittenWithANote) {
  struct Case {
    const char* csv;
    const char* missing;  // "" when nothing is
  };
  // The first file has no type column, and its row is taken as a person: only events are reported
  // missing.
  const Case cases[] = {
      {"name,start,end,faction\r\nSolon,-638,-558,Athens\r\n", "no events"},
      {"name,start,end,type\r\nMarathon,-490,-490,event\r\n", "no people"},
      {"name,start,end,type\r\nSolon,-638,-558,person\r\nMarathon,-490,-490,event\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    // A new folder for each case; in a shared one, the second unforced import would be refused
    // because out.zr1 exists.
    zrtest::TempDir dir;
    dir.Write("in.csv", c.csv);
    zr::RealFileSystem files;
    const zr::TransferOutcome imported = zr::ImportData(files, {"in.csv", "out.zr1", false});
    EXPECT_EQ(imported.exitCode, 0) << Joined(imported);
    EXPECT_TRUE(dir.Exists("out.zr1"));
    // Tests the first character, so it is true only when a missing table is named; otherwise the
    // import must say nothing at all.
    if (*c.missing) {
      ASSERT_EQ(imported.errors.size(), 1u) << Joined(imported);
      EXPECT_NE(imported.errors[0].find(std::string("zr: note: the file has ") + c.missing), std::string::npos)
          << Joined(imported);
    } else {
      EXPECT_TRUE(imported.errors.empty()) << Joined(imported);
    }
  }
}

}  // namespace
