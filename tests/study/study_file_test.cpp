/*
 * Checks the text file that keeps a student's reviews: where it lies, how its lines are written
 * and read, and when it is refused. Open gives either a file or an error, plus warnings about what
 * it passed over or changed; Append then adds a line for each review, and a later Open rebuilds
 * the reviews and card states from those lines. The tests work on real files in a temporary
 * folder, planting and comparing raw bytes, so a change of format, message or permissions shows up
 * here. Refusals are mostly followed by a check that the bytes on disk are as before.
 */
#include "study/study_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "study/clock.h"
#include "support/planted_link.h"
#include "support/temp_dir.h"

namespace zr::study {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes are compared as they stand. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the bytes can be read by the next line. It does not report a file it failed to open.
void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Follows symbolic links. The mask keeps the permission bits together with set-user-ID,
// set-group-ID and sticky, and drops the file type.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// due is three days after the review whatever the grade, so expected lines are easy to write: 5
// January gives 2027-01-08. lastReview equals time because a line holds a single time, from which
// both are read back. when must parse, as the result is used unchecked.
Review MakeReview(const std::string& when, std::string key, int grade, double s, double d, int reps, int lapses = 0) {
  Review r;
  r.time = *ParseTime(when);
  r.key = std::move(key);
  r.grade = static_cast<Grade>(grade);
  r.after.lastReview = r.time;
  r.after.due = DayOf(r.time) + 3;
  r.after.stability = s;
  r.after.difficulty = d;
  r.after.reps = reps;
  r.after.lapses = lapses;
  return r;
}

void ExpectSame(const Review& a, const Review& b) {
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.grade, b.grade);
  EXPECT_EQ(a.after.lastReview, b.after.lastReview);
  EXPECT_EQ(a.after.due, b.after.due);
  EXPECT_EQ(a.after.stability, b.after.stability);  // read back exactly
  EXPECT_EQ(a.after.difficulty, b.after.difficulty);
  EXPECT_EQ(a.after.reps, b.after.reps);
  EXPECT_EQ(a.after.lapses, b.after.lapses);
}

TEST(StudyFile, DefaultPlaceIsTheStateFolderAndAHashOfTheDatasetsPath) {
  // Fixed results pin the hash down. It is part of the default file name, so with another hash the
  // histories already kept would no longer be found.
  EXPECT_EQ(Fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
  struct Case {
    const char* dataset;
    const char* stateHome;
    const char* home;
    const char* path;
  };
  // The same dataset name in two folders gets two hashes, so their histories stay apart. An
  // absolute state folder wins over home, with or without a slash at its end; a relative one is
  // passed over for .local/state under home. With no absolute folder to use, the path comes back
  // empty.
  const Case cases[] = {
      {"/home/ann/greece.zr1", "/home/ann/.state", "/home/ann", "/home/ann/.state/zr/greece-a98f43fc.study"},
      {"/home/ann/greece.zr1", "/home/ann/.state/", "/home/ann", "/home/ann/.state/zr/greece-a98f43fc.study"},
      {"/home/ann/greece.zr1", "", "/home/ann", "/home/ann/.local/state/zr/greece-a98f43fc.study"},
      {"/home/ann/greece.zr1", "relative/state", "/home/ann", "/home/ann/.local/state/zr/greece-a98f43fc.study"},
      {"/srv/class/greece.zr1", "", "/home/bob", "/home/bob/.local/state/zr/greece-75b87727.study"},
      {"/home/ann/greece.zr1", "", "", ""},
      {"/home/ann/greece.zr1", "", "relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultStudyFilePath(c.dataset, c.stateHome, c.home), c.path) << c.dataset << " " << c.stateHome;
  }
  // Only the .zr1 extension is taken off the name.
  EXPECT_EQ(DefaultStudyFilePath("/d/Greece.ZR1", "/s", "").substr(0, 13), "/s/zr/Greece-");
  // The extension is matched without regard to case, and another one stays in the name. The
  // lengths 13 and 16 cut the path just before the hash.
  EXPECT_EQ(DefaultStudyFilePath("/d/notes.txt", "/s", "").substr(0, 16), "/s/zr/notes.txt-");
}

TEST(StudyFile, TheDatasetIsKnownByItsAbsolutePath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* absolute;
  };
  // Extra ".." steps stop at the root: from /home/ann two reach it and the other two change
  // nothing. A doubled slash, "." and a slash at the end are dropped, so one file has one spelling
  // and therefore one hash.
  const Case cases[] = {
      {"greece.zr1", "/home/ann", "/home/ann/greece.zr1"},
      {"./class/../greece.zr1", "/home/ann/", "/home/ann/greece.zr1"},
      {"../../../../x.zr1", "/home/ann", "/x.zr1"},
      {"/srv//class/./greece.zr1", "/home/ann", "/srv/class/greece.zr1"},
      {"sub/dir/", "/h", "/h/sub/dir"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbsoluteDatasetPath(c.path, c.folder), c.absolute) << c.path;
  zrtest::TempDir dir;  // works in it
  // Without a folder argument the current one is taken, which TempDir has set.
  EXPECT_EQ(AbsoluteDatasetPath("greece.zr1"), fs::current_path().string() + "/greece.zr1");
  EXPECT_EQ(AbsoluteDatasetPath("/a/../b.zr1"), "/b.zr1");
}

TEST(StudyFile, MadeWithPrivateFoldersAndAHeader) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  // Neither state nor state/zr exists yet; Open has to make both on the way to the file.
  const std::string path = DefaultStudyFilePath(dataset, dir.Path() + "/state", "");
  StudyFileOpening opening = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(opening.file) << opening.error;
  EXPECT_TRUE(opening.warnings.empty());
  EXPECT_EQ(opening.file->Path(), path);
  EXPECT_EQ(Slurp(path), "# zr study 1 " + dataset + "\n");
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(dir.Path() + "/state"), 0700u);
  EXPECT_EQ(ModeOf(dir.Path() + "/state/zr"), 0700u);
  EXPECT_TRUE(opening.file->Reviews().empty());
  // Asking for a card without reviews is no error: it gives the state of a new card.
  EXPECT_TRUE(opening.file->StateOf("when|e|Marathon|-490").IsNew());
}

TEST(StudyFile, AnswersAreAppendedAndReadBackExactly) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  // Picked to strain the format: one third has no finite decimal form, the second key holds a byte
  // outside ASCII, and the third review repeats the first key so that one state must replace
  // another.
  const Review reviews[] = {
      MakeReview("2027-01-05T09:30:00Z", "when|e|Marathon|-490", 3, 2.5, 5.25, 1),
      MakeReview("2027-01-05T09:31:07Z", "born|p|Caf\x82|-3", 1, 1.0 / 3, 6.41330001, 1),
      MakeReview("2027-01-08T23:59:59Z", "when|e|Marathon|-490", 2, 2.3065, 9.999999999, 2, 1),
  };
  {
    StudyFileOpening opening = StudyFile::Open(path, dataset, true);
    ASSERT_TRUE(opening.file) << opening.error;
    for (const Review& r : reviews) EXPECT_EQ(opening.file->Append(r), "");
    // Append also adds to the reviews held in memory, so the file need not be opened again to see
    // them.
    EXPECT_EQ(opening.file->Reviews().size(), 3u);
  }
  const std::string bytes = Slurp(path);
  // The inner find stops at the end of the header and the outer one at the end of the next line,
  // so this compares the first two lines, line end included.
  EXPECT_EQ(
      bytes.substr(0, bytes.find('\n', bytes.find('\n') + 1) + 1),
      "# zr study 1 " + dataset + "\n2027-01-05T09:30:00Z\twhen|e|Marathon|-490\t3\t2027-01-08\t2.5000000\t5.2500000\t1\t0\n");
  // At least 8 significant digits, whatever the number.
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {1.0, "1.0000000"}, {0.001, "0.0010000000"}, {36500.0, "36500.000"}, {2.3065, "2.3065000000000002"}}) {
    // Two demands meet here. A short number is filled up to eight digits, as 1.0 to 1.0000000,
    // while 2.3065 takes 17, because the text must read back as the very same double.
    Review r = MakeReview("2027-01-05T09:30:00Z", "k", 3, value, 5.0, 1);
    const std::string line = zr::study::ReviewLine(r);
    // The tab before and the difficulty after tie the text to the stability column, so a match
    // elsewhere in the line does not count.
    EXPECT_NE(line.find("\t" + text + "\t5.0000000\t"), std::string::npos) << line;
    Review back;
    ASSERT_TRUE(zr::study::ParseReviewLine(line, back)) << line;
    EXPECT_EQ(back.after.stability, value);
  }
  // Code page 437 names are written as UTF-8.
  EXPECT_NE(bytes.find("\tborn|p|Caf\xc3\xa9|-3\t1\t2027-01-08\t0.33333333333333331\t"), std::string::npos);
  StudyFileOpening again = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(again.file) << again.error;
  EXPECT_TRUE(again.warnings.empty());
  ASSERT_EQ(again.file->Reviews().size(), 3u);
  for (size_t i = 0; i < 3; ++i) ExpectSame(again.file->Reviews()[i], reviews[i]);
  // A card's state is its last line.
  EXPECT_EQ(again.file->States().size(), 2u);
  // The card has two lines, with reps 1 and then 2; the later one wins.
  EXPECT_EQ(again.file->StateOf("when|e|Marathon|-490").reps, 2);
  EXPECT_EQ(again.file->StateOf("when|e|Marathon|-490").stability, 2.3065);
}

TEST(StudyFile, LinesThatDoNotReadAreRefused) {
  Review r;
  // The bad lines below each spoil this one in a single place, so a refusal can be laid to that
  // field. Were this line itself refused, the others would prove nothing.
  const std::string good = "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t1\t0";
  EXPECT_TRUE(ParseReviewLine(good, r));
  // Besides the form, the values are held to limits: grade 5, difficulty 11 and no reps are out of
  // range, and two lapses in one rep cannot be.
  for (const char* bad : {
           "2027-01-05T09:30:00Z\tk\t5\t2027-01-08\t2.5\t5.25\t1\t0",     // grade
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t1",        // a field short
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t1\t0\t9",  // a field more
           "2027-01-05T09:30:00Z\t\t3\t2027-01-08\t2.5\t5.25\t1\t0",      // no key
           "2027-01-05 09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t1\t0",     // time
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-32\t2.5\t5.25\t1\t0",     // due
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t-2.5\t5.25\t1\t0",    // stability
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\tnan\t5.25\t1\t0",
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t11\t1\t0",                // difficulty
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t0\t0",              // reps
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5\t5.25\t1\t2",              // lapses
           "2027-01-05T09:30:00Z\tk\xff\t3\t2027-01-08\t2.5\t5.25\t1\t0",          // not UTF-8
           "2027-01-05T09:30:00Z\tk\xe2\x82\xac\t3\t2027-01-08\t2.5\t5.25\t1\t0",  // not in code page 437
           "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5x\t5.25\t1\t0",
       }) {
    EXPECT_FALSE(ParseReviewLine(bad, r)) << bad;
  }
}

TEST(StudyFile, ATornLastLineIsPassedOverAndTheNextAnswerStartsALine) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  const std::string whole = "2027-01-05T09:30:00Z\twhen|e|Marathon|-490\t3\t2027-01-08\t2.5\t5.25\t1\t0\n";
  // Breaks off inside the due date, without a line end, as a write that was interrupted would
  // leave it.
  const std::string torn = "2027-01-06T10:00:00Z\tborn|p|Plato|-428\t3\t2027-";
  // Messages show the tabs of a line as blanks.
  const std::string shown = "2027-01-06T10:00:00Z born|p|Plato|-428 3 2027-";
  Spit(path, HeaderLine(dataset) + whole + torn);
  ::chmod(path.c_str(), 0600);
  StudyFileOpening opening = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(opening.file) << opening.error;
  ASSERT_EQ(opening.warnings.size(), 1u);
  EXPECT_EQ(opening.warnings[0], path + " line 3: the last review was not written whole and is passed over: " + shown);
  EXPECT_EQ(opening.file->Reviews().size(), 1u);
  EXPECT_TRUE(opening.file->StateOf("born|p|Plato|-428").IsNew());
  const Review next = MakeReview("2027-01-06T10:00:05Z", "born|p|Plato|-428", 3, 2.5, 5.25, 1);
  EXPECT_EQ(opening.file->Append(next), "");
  // The torn bytes are not removed. Append first ends their line, as otherwise the new review
  // would run on from "2027-" and be lost with it.
  EXPECT_EQ(Slurp(path), HeaderLine(dataset) + whole + torn + "\n" + ReviewLine(next));
  opening.file.reset();
  StudyFileOpening again = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(again.file) << again.error;
  EXPECT_EQ(again.file->Reviews().size(), 2u);
  ASSERT_EQ(again.warnings.size(), 1u);
  // The torn text now has a line end, so it is no longer the last review cut short but an ordinary
  // line that does not read. The number is still 3, and the review after it is taken.
  EXPECT_EQ(again.warnings[0], path + " line 3: not a review, passed over: " + shown);
}

// A line cut short within its last field still reads, but is not whole.
TEST(StudyFile, ALastLineWithoutItsLineEndIsNotTaken) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  // All eight fields are there and would parse, yet the final 1 could be the start of 10, 11 or
  // 12. Only the line end tells that the number is whole.
  const std::string cut = "2027-01-05T09:30:00Z\twhen|e|Marathon|-490\t1\t2027-01-06\t0.5\t6.5\t12\t1";
  Spit(path, HeaderLine(dataset) + cut);
  StudyFileOpening opening = StudyFile::Open(path, dataset, false);
  ASSERT_TRUE(opening.file) << opening.error;
  EXPECT_EQ(opening.warnings.size(), 1u);
  // The review is dropped rather than taken with a count that may be wrong.
  EXPECT_TRUE(opening.file->Reviews().empty());
}

TEST(StudyFile, AFileOfAnotherDatasetIsRefusedUnlessGivenExplicitly) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  const std::string body = "2027-01-05T09:30:00Z\twhen|e|Marathon|-490\t3\t2027-01-08\t2.5\t5.25\t1\t0\n";
  const std::string before = HeaderLine("/media/stick/old/greece.zr1") + body;
  Spit(path, before);
  ::chmod(path.c_str(), 0600);
  StudyFileOpening refused = StudyFile::Open(path, dataset, false);
  EXPECT_FALSE(refused.file);
  EXPECT_EQ(refused.error,
            path + ": the study file holds the history of /media/stick/old/greece.zr1, not of " + dataset);
  EXPECT_EQ(Slurp(path), before);

  // The third argument says that the user named this file. That turns the refusal into a warning,
  // and the header is rewritten for the dataset at hand while the reviews stay.
  StudyFileOpening moved = StudyFile::Open(path, dataset, true);
  ASSERT_TRUE(moved.file) << moved.error;
  ASSERT_EQ(moved.warnings.size(), 1u);
  EXPECT_EQ(moved.warnings[0], path + ": the study file named /media/stick/old/greece.zr1; it now names " + dataset);
  EXPECT_EQ(Slurp(path), HeaderLine(dataset) + body);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(moved.file->Reviews().size(), 1u);
  // Answers go to the rewritten file, and nothing else is left beside it.
  EXPECT_EQ(moved.file->Append(MakeReview("2027-01-08T09:00:00Z", "when|e|Marathon|-490", 3, 9.5, 5.0, 2)), "");
  moved.file.reset();
  // Opened as not explicitly given, which works only because the header now names this dataset.
  // Two reviews show that Append wrote to the new file and not to one that was replaced.
  EXPECT_EQ(StudyFile::Open(path, dataset, false).file->Reviews().size(), 2u);
  int entries = 0;
  // Counts whatever is not the study file itself, such as a temporary file left over from the
  // rewrite.
  for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.path().filename() == "greece.study" ? 0 : 1;
  EXPECT_EQ(entries, 0);
}

TEST(StudyFile, RefusesFilesItCannotKeepAHistoryIn) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  struct Case {
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"name,year\nMarathon,-490\n", path + ": not a zr study file (its first line is \"name,year\")"},
      {"# zr study 2 " + dataset + "\n",
       path + ": a study file of another version of zr (\"# zr study 2 " + dataset + "\")"},
  };
  for (const Case& c : cases) {
    Spit(path, c.bytes);
    // Naming the file explicitly helps only against another dataset's header, not against a file
    // of another kind or version.
    for (bool explicitly : {false, true}) {
      StudyFileOpening opening = StudyFile::Open(path, dataset, explicitly);
      EXPECT_FALSE(opening.file);
      EXPECT_EQ(opening.error, c.error);
      EXPECT_EQ(Slurp(path), c.bytes);
    }
  }
  fs::create_directory(dir.Path() + "/folder.study");
  EXPECT_EQ(StudyFile::Open(dir.Path() + "/folder.study", dataset, true).error,
            dir.Path() + "/folder.study: not a regular file");
  // path still holds the version 2 file from the loop, so this message also shows that the
  // dataset's path is checked before the header. A relative path would name another file from
  // another folder.
  EXPECT_EQ(StudyFile::Open(path, "greece.zr1", true).error,
            "the dataset's path cannot be kept in a study file: greece.zr1");
  // An empty path is what DefaultStudyFilePath gives when it finds no folder, so the error speaks
  // of the environment and not of a file.
  EXPECT_EQ(StudyFile::Open("", dataset, false).error,
            "no place for the study file: neither XDG_STATE_HOME nor HOME names a folder");
}

TEST(StudyFile, AReadOnlyFileIsRefusedWithAMessage) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  const std::string bytes = HeaderLine(dataset);
  Spit(path, bytes);
  ::chmod(path.c_str(), 0444);
  StudyFileOpening opening = StudyFile::Open(path, dataset, false);
  EXPECT_FALSE(opening.file);
  // The refusal comes on opening, before a question is asked, and not at the first Append, when an
  // answer would already be lost.
  EXPECT_EQ(opening.error, path +
                               ": the study file is read-only, so answers could not be kept; make it writable or "
                               "choose another with --study-file");
  EXPECT_EQ(Slurp(path), bytes);
}

// Opened only to be read (for the figures), a history is never changed: a
// read-only file reads, an empty one stays empty, and one that names another
// dataset is read as it is, with a warning.
TEST(StudyFile, OpenedForReadingOnlyAHistoryIsReadAndNeverChanged) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string body = "2027-01-05T09:30:00Z\twhen|e|Marathon|-490\t3\t2027-01-08\t2.5\t5.25\t1\t0\n";
  struct Case {
    std::string name, bytes;
    unsigned mode;
    size_t reviews;
    std::string warning;
  };
  const std::string path = dir.Path() + "/greece.study";
  // Each case would be refused or changed if opened for answers: the first cannot be written, the
  // second would get a header, and the third would have its header rewritten.
  const std::vector<Case> cases = {
      {"read-only", HeaderLine(dataset) + body, 0444, 1, ""},
      {"empty", "", 0600, 0, ""},
      {"another dataset's", HeaderLine("/media/stick/old/greece.zr1") + body, 0400, 1,
       path + ": the study file names /media/stick/old/greece.zr1, not " + dataset + "; read as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    // The old file had to go first: the round before may have left it without write permission,
    // and Spit would fail to replace it without a word.
    Spit(path, c.bytes);
    ::chmod(path.c_str(), c.mode);
    StudyFileOpening opening = StudyFile::Open(path, dataset, true, false, StudyFileAccess::ReadOnly);
    ASSERT_TRUE(opening.file) << opening.error;
    EXPECT_EQ(opening.file->Reviews().size(), c.reviews);
    EXPECT_EQ(opening.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_EQ(Slurp(path), c.bytes);
    // Also proves that the file is there, since Slurp alone cannot tell a missing file from an
    // empty one.
    EXPECT_EQ(ModeOf(path), c.mode);
  }
  // Not given on the command line, another dataset's history is refused.
  EXPECT_FALSE(StudyFile::Open(path, dataset, false, false, StudyFileAccess::ReadOnly).file);
  // Nothing is made where there is no history.
  ::unlink(path.c_str());
  // Opened for answers, a missing file is made. Here there is nothing to read, so no file is given
  // and none appears.
  EXPECT_FALSE(StudyFile::Open(path, dataset, false, false, StudyFileAccess::ReadOnly).file);
  EXPECT_FALSE(fs::exists(path));
}

TEST(StudyFile, AFileLargerThanTheBoundIsRefused) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string path = dir.Path() + "/greece.study";
  Spit(path, HeaderLine(dataset));
  // truncate lengthens the file without writing 64 MB of data. The header is valid, so the size is
  // the sole reason to refuse: 64 * 1024 * 1024 is 67108864, and this is one byte more.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kStudyFileLimit + 1)), 0);
  StudyFileOpening opening = StudyFile::Open(path, dataset, false);
  EXPECT_FALSE(opening.file);
  EXPECT_EQ(opening.error, path + ": the study file is larger than 64 MB (67108865 bytes)");
}

TEST(StudyFile, OwnLinksAreFollowed) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  fs::create_directory(dir.Path() + "/stick");
  // The link points to a file that does not exist yet, so Open has to create it at the far end, in
  // stick, and leave the link in place.
  ASSERT_EQ(::symlink((dir.Path() + "/stick/greece.study").c_str(), (dir.Path() + "/link.study").c_str()), 0);
  StudyFileOpening opening = StudyFile::Open(dir.Path() + "/link.study", dataset, true);
  ASSERT_TRUE(opening.file) << opening.error;
  EXPECT_EQ(opening.file->Append(MakeReview("2027-01-05T09:30:00Z", "k", 3, 2.5, 5.25, 1)), "");
  EXPECT_EQ(Slurp(dir.Path() + "/stick/greece.study"),
            HeaderLine(dataset) + "2027-01-05T09:30:00Z\tk\t3\t2027-01-08\t2.5000000\t5.2500000\t1\t0\n");
}

TEST(StudyFile, ALinkPlantedByAnotherUserIsNotFollowed) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/greece.zr1";
  const std::string victim = dir.Path() + "/precious.txt";
  Spit(victim, "mine\n");
  // The name is relative and lands in dir because TempDir works in its folder; the link below
  // counts on that.
  zrtest::MakeSharedFolder("shared");
  const std::string link = dir.Path() + "/shared/greece.study";
  ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(victim, link));
  for (bool explicitly : {false, true}) {
    StudyFileOpening opening = StudyFile::Open(link, dataset, explicitly);
    EXPECT_FALSE(opening.file);
    // The message matters here: had the link been followed, the target would be refused too, but
    // as not being a study file. Naming the file explicitly makes no difference.
    EXPECT_EQ(opening.error, link + ": a symbolic link owned by another user; it is not followed");
  }
  EXPECT_EQ(Slurp(victim), "mine\n");
}

TEST(StudyFile, AHistoryIsOpenedWhereTheCommandLineAndTheEnvironmentSay) {
  zrtest::TempDir dir;  // works in it
  const std::string dataset = fs::current_path().string() + "/greece.zr1";
  // The dataset is given relative to the current folder. It is made absolute before it is hashed
  // and written to the header, so the path and header match those worked out from the full path.
  StudyFileOpening byDefault = OpenStudyHistory("./greece.zr1", "", dir.Path() + "/state", "/nowhere");
  ASSERT_TRUE(byDefault.file) << byDefault.error;
  EXPECT_EQ(byDefault.file->Path(), DefaultStudyFilePath(dataset, dir.Path() + "/state", ""));
  EXPECT_EQ(Slurp(byDefault.file->Path()), HeaderLine(dataset));
  StudyFileOpening given = OpenStudyHistory("greece.zr1", "mine.study", "", "");
  ASSERT_TRUE(given.file) << given.error;
  // A given study file keeps the path as typed, and needs neither a state folder nor a home.
  EXPECT_EQ(given.file->Path(), "mine.study");
  EXPECT_EQ(Slurp("mine.study"), HeaderLine(dataset));
  // A given file's folder is not made.
  StudyFileOpening missing = OpenStudyHistory("greece.zr1", "no/such/mine.study", "", "");
  EXPECT_FALSE(missing.file);
  // Unlike the default place, whose folders are made on the way, a given path with a missing
  // folder is an error, so a mistyped path leaves no folders behind.
  EXPECT_EQ(missing.error, "no/such/mine.study: cannot create: No such file or directory");
  EXPECT_FALSE(fs::exists("no"));
  EXPECT_EQ(OpenStudyHistory("greece.zr1", "", "", "").error,
            "no place for the study file: neither XDG_STATE_HOME nor HOME names a folder");
}

TEST(StudyFile, TwoStudentsOfOneSharedDatasetKeepTheirOwnHistories) {
  zrtest::TempDir dir;
  const std::string dataset = dir.Path() + "/class/greece.zr1";
  // Both file names carry the same hash, as the dataset is the same; the folders alone keep the
  // two students apart.
  const std::string ann = DefaultStudyFilePath(dataset, dir.Path() + "/ann/state", dir.Path() + "/ann");
  const std::string bob = DefaultStudyFilePath(dataset, "", dir.Path() + "/bob");
  ASSERT_NE(ann, bob);
  {
    // Both files are open at once and written in turn, so a review that strayed into the other
    // history would show in the counts below.
    StudyFileOpening a = StudyFile::Open(ann, dataset, false);
    StudyFileOpening b = StudyFile::Open(bob, dataset, false);
    ASSERT_TRUE(a.file && b.file) << a.error << b.error;
    EXPECT_EQ(a.file->Append(MakeReview("2027-01-05T09:30:00Z", "when|e|Marathon|-490", 3, 2.5, 5.25, 1)), "");
    EXPECT_EQ(b.file->Append(MakeReview("2027-01-05T09:31:00Z", "when|e|Marathon|-490", 1, 0.2, 6.4, 1)), "");
    EXPECT_EQ(b.file->Append(MakeReview("2027-01-05T09:32:00Z", "born|p|Plato|-428", 4, 8.3, 1, 1)), "");
  }
  StudyFileOpening a = StudyFile::Open(ann, dataset, false);
  StudyFileOpening b = StudyFile::Open(bob, dataset, false);
  ASSERT_TRUE(a.file && b.file);
  EXPECT_EQ(a.file->Reviews().size(), 1u);
  EXPECT_EQ(a.file->StateOf("when|e|Marathon|-490").stability, 2.5);
  EXPECT_TRUE(a.file->StateOf("born|p|Plato|-428").IsNew());
  EXPECT_EQ(b.file->Reviews().size(), 2u);
  EXPECT_EQ(b.file->StateOf("when|e|Marathon|-490").stability, 0.2);
  // The lengths are those of the expected tails: "/ann/state/zr/" has 14 characters and
  // "/bob/.local/state/zr/" has 21.
  EXPECT_EQ(ann.substr(0, dir.Path().size() + 14), dir.Path() + "/ann/state/zr/");
  EXPECT_EQ(bob.substr(0, dir.Path().size() + 21), dir.Path() + "/bob/.local/state/zr/");
}

}  // namespace
}  // namespace zr::study
