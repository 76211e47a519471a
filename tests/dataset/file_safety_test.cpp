// The file layer where other programs and other users meet the program's
// files: links planted by another user, names already taken, pipes and
// devices, files far too large, read-only files, files with several names,
// files changed behind the program's back, and a request to end mid-read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "dataset/dataset_file.h"
#include "dataset/file_system.h"
#include "dataset/io_error.h"
#include "support/planted_link.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zr::ReadResult;
using Clock = std::chrono::steady_clock;

constexpr const char* kPrecious = "the user's own file\n";

// One person is enough to tell an untouched dataset from one that was read over: personCount is 1
// before, and 0 after an empty file is read.
std::unique_ptr<zr::Dataset> SmallDataset() {
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = 1;
  d->Person(1).name = "Solon";
  d->Person(1).startYear = -638;
  d->Person(1).endYear = -558;
  return d;
}

// The cast cuts to whole milliseconds, so 99.9 ms counts as 99 and still passes a limit of 100.
long long MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Follows links, as stat does, and drops the file type but keeps the set-id and sticky bits. When
// stat fails the test is marked as failed and the mode is 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The ways the program writes a file by name: the log and the printer open
// it, Save replaces it.
struct Writer {
  const char* name;
  std::function<zr::IoResult(const std::string& path)> write;
};

// The result is that of the opening alone; a short write is a test failure of its own. The
// descriptor is closed only when the opening gave one.
zr::IoResult OpenAndWrite(const std::string& path, zr::WriteOpening how) {
  int fd = -1;
  zr::IoResult result = zr::OpenForWriting(path, how, fd);
  if (result.ok()) {
    EXPECT_EQ(::write(fd, "new bytes\n", 10), 10);
    ::close(fd);
  }
  return result;
}

// The tests of links run once for each entry, so a new way of writing by name comes under the same
// checks when it is added here.
const Writer kWriters[] = {
    {"the log's opening", [](const std::string& p) { return OpenAndWrite(p, zr::WriteOpening::Replace); }},
    {"the printer's opening", [](const std::string& p) { return OpenAndWrite(p, zr::WriteOpening::Append); }},
    {"Save",
     [](const std::string& p) {
       zr::RealFileSystem files;
       return files.WriteFileSafely(p, "new bytes\n");
     }},
};

TEST(FileSafety, ALinkAnotherUserPlantedIsNotFollowed) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    zrtest::TempDir dir;
    dir.Write("precious.txt", kPrecious);
    zrtest::MakeSharedFolder("shared");
    // The link holds a full path because a relative target is looked up from the link's own
    // folder: plain "precious.txt" would mean shared/precious.txt.
    ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(dir.Path() + "/precious.txt", "shared/zr.out"));
    const zr::IoResult result = w.write("shared/zr.out");
    EXPECT_EQ(result.error, 5);
    EXPECT_EQ(result.what, "open: symbolic link owned by another user");
    // A refusal that came after the opening had emptied the target, or after the link had been
    // replaced, would show in these two checks.
    EXPECT_EQ(dir.Read("precious.txt"), kPrecious);
    EXPECT_TRUE(fs::is_symlink("shared/zr.out"));
    // A link of the user's own, there or anywhere, is followed.
    fs::create_symlink(dir.Path() + "/precious.txt", "shared/mine.out");
    EXPECT_TRUE(w.write("shared/mine.out").ok());
    // The new bytes are searched for and not compared as a whole, since a writer that appends
    // keeps the old text before them.
    EXPECT_NE(dir.Read("precious.txt").find("new bytes\n"), std::string::npos);
    // Saving through a link must change the file it leads to; a rename over the link's name would
    // leave a plain file here.
    EXPECT_TRUE(fs::is_symlink("shared/mine.out"));
  }
}

// Every link of a chain is looked at, not only the first.
TEST(FileSafety, AChainOfLinksIsFollowedOnlyThroughTheUsersOwn) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    zrtest::TempDir dir;
    dir.Write("precious.txt", kPrecious);
    zrtest::MakeSharedFolder("shared");
    ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(dir.Path() + "/precious.txt", "shared/theirs"));
    // The target is relative to shared/, so the chain is mine.out, theirs, precious.txt: the
    // user's own link comes first and the other user's second.
    fs::create_symlink("theirs", "shared/mine.out");
    EXPECT_EQ(w.write("shared/mine.out").error, 5);
    EXPECT_EQ(dir.Read("precious.txt"), kPrecious);
  }
}

// A folder link another user planted in a shared folder leads nowhere,
// wherever it stands on the path, for reading and for both writes; the
// explanation says which link and whose it is.
TEST(FileSafety, AFolderLinkAnotherUserPlantedIsNotFollowedAnywhereOnThePath) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  zrtest::TempDir dir;
  fs::create_directories("victim/inner");
  // A valid dataset waits behind the link, so the refusal cannot come from a missing or damaged
  // file.
  dir.Write("victim/inner/data.zr1", zr::DatasetBytes(*SmallDataset()));
  zrtest::MakeSharedFolder("shared");
  ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(dir.Path() + "/victim", "shared/d"));
  zr::RealFileSystem files;
  // The planted link is the second part of the first path and stands deep inside the full one;
  // both spellings must be refused.
  for (const std::string& path : {std::string("shared/d/inner/data.zr1"), dir.Path() + "/shared/d/inner/data.zr1"}) {
    SCOPED_TRACE(path);
    auto d = std::make_unique<zr::Dataset>();
    try {
      // A read that is refused is thrown as a RuntimeError and does not come back in a
      // ParseResult, so reaching the next line means that the link was followed.
      zr::ReadDataset(files, path, *d);
      ADD_FAILURE() << "read through the planted link";
    } catch (const zr::RuntimeError& e) {
      EXPECT_EQ(e.code, zr::kAccessDenied);
      EXPECT_NE(zr::RuntimeErrorExplanation(e).find("a symbolic link on its path is owned by another user (uid 65534); "
                                                   "not followed"),
                std::string::npos)
          << zr::RuntimeErrorExplanation(e);
    }
    // Puts a new name in the same folder: shared/d/inner/data.zr1 becomes shared/d/inner/new.zr1.
    const std::string out = path.substr(0, path.size() - std::string("data.zr1").size()) + "new.zr1";
    // Both writes are done while the list is built, before the first result is looked at.
    for (const zr::IoResult& written : {files.WriteFileSafely(out, "x"), files.WriteNewFile(out, "x")}) {
      EXPECT_EQ(written.error, zr::kAccessDenied) << written.what;
      EXPECT_EQ(written.linkOwner, 65534);
      EXPECT_NE(written.what.find("shared/d on the path is owned by another user (uid 65534)"), std::string::npos)
          << written.what;
    }
    // Looked for by the real folder's name, which does not pass through the link.
    EXPECT_FALSE(dir.Exists("victim/inner/new.zr1"));
  }
}

TEST(FileSafety, APipeThatNobodyReadsFailsAtOnce) {
  zrtest::TempDir dir;
  ASSERT_EQ(::mkfifo("zr.prn", 0600), 0);
  const auto start = Clock::now();
  int fd = -1;
  // A plain open of a pipe for writing waits until somebody reads it. The expected text is that of
  // ENXIO, which a non-blocking open gives at once when there is no reader.
  const zr::IoResult result = zr::OpenForWriting("zr.prn", zr::WriteOpening::Append, fd);
  EXPECT_EQ(result.error, 101);
  EXPECT_EQ(result.what, "open: No such device or address");
  EXPECT_LT(MillisSince(start), 1000);
}

// A file system that looks at the folder just before the file being made is
// flushed, as another user would see it then: the one file being filled,
// and whether anything has the final name yet.
class WatchedFileSystem : public zr::RealFileSystem {
 public:
  explicit WatchedFileSystem(std::string path) : path_(std::move(path)) {}
  // Stays 0 when no temporary file is seen, so the later check for 0600 also proves that there was
  // one.
  mode_t modeBeforeSync = 0;
  bool namedBeforeComplete = false;

 protected:
  // Used as a hook and not to make a step fail: 0 means no error, and the write goes on as usual.
  // Only the moment before the sync is looked at.
  int InjectedError(Step step) override {
    if (step != Step::Sync) return 0;
    struct stat st {};
    // lstat sees the name itself, so even a link that leads nowhere would count as a name already
    // given.
    namedBeforeComplete = ::lstat(path_.c_str(), &st) == 0;
    // Looks in the current folder, so the watched file has to be written there.
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().filename().string().rfind(".zr-save-", 0) == 0) modeBeforeSync = ModeOf(entry.path().string());
    return 0;
  }

 private:
  std::string path_;
};

TEST(FileSafety, ANewFileIsTheUsersAloneUntilCompleteAndReplacesNothing) {
  zrtest::TempDir dir;
  WatchedFileSystem files("rescue.zr1");
  // A fixed mask makes the final mode predictable: 0666 without 022 is 0644. The old mask is put
  // back before the first ASSERT, which could leave the test early.
  const mode_t mask = ::umask(022);
  const zr::IoResult made = files.WriteNewFile("rescue.zr1", "all of it");
  ::umask(mask);
  ASSERT_TRUE(made.ok()) << made.what;
  EXPECT_EQ(files.modeBeforeSync, 0600u);
  EXPECT_FALSE(files.namedBeforeComplete);  // the name is given only to the complete file
  EXPECT_EQ(ModeOf("rescue.zr1"), 0644u);
  EXPECT_EQ(dir.Read("rescue.zr1"), "all of it");

  // Whatever has the name already stays as it is.
  dir.Write("precious.txt", kPrecious);
  dir.Write("taken.zr1", kPrecious);
  fs::create_symlink("precious.txt", "link.zr1");
  // A check that follows links would find nothing at this name, and a create through it would make
  // nothing-there.txt; the name must count as taken all the same.
  fs::create_symlink("nothing-there.txt", "dangling.zr1");
  for (const char* name : {"taken.zr1", "link.zr1", "dangling.zr1", "rescue.zr1"}) {
    SCOPED_TRACE(name);
    const zr::IoResult result = files.WriteNewFile(name, "other bytes");
    EXPECT_EQ(result.osError, EEXIST);
    EXPECT_FALSE(result.ok());
  }
  EXPECT_EQ(dir.Read("precious.txt"), kPrecious);
  EXPECT_EQ(dir.Read("taken.zr1"), kPrecious);
  EXPECT_EQ(dir.Read("rescue.zr1"), "all of it");
  EXPECT_FALSE(fs::exists("nothing-there.txt"));
}

TEST(FileSafety, AFileLargerThanAnyDatasetIsRefusedUnread) {
  zrtest::TempDir dir;
  struct Case {
    const char* name;
    uint64_t size;
    bool read;
  };
  // The limit itself is still accepted and one byte more is not, so a change from "greater" to
  // "not less" would be caught here.
  const Case cases[] = {
      {"gigabyte.zr1", uint64_t{1} << 30, false},
      {"limit.zr1", zr::kMaxDatasetBytes, true},
      {"limit-and-one.zr1", zr::kMaxDatasetBytes + 1, false},
  };
  zr::RealFileSystem files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sparse: no disk space and no time to make.
    const int fd = ::open(c.name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Growing an empty file this way fills it with zeros that are not stored.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.size)), 0);
    ::close(fd);
    auto d = SmallDataset();
    const auto start = Clock::now();
    const zr::ParseResult result = zr::ReadDataset(files, c.name, *d);
    if (c.read) {
      EXPECT_TRUE(result.ok());
      EXPECT_EQ(d->personCount, 0);  // zeros read as an empty dataset
    } else {
      EXPECT_EQ(result.status, zr::ParseResult::Status::TooLarge);
      // The size reported is the file's own, known without reading it; for the endless device
      // below there is none to give, so it is 0.
      EXPECT_EQ(result.fileSize, c.size);
      EXPECT_LT(MillisSince(start), 100) << "the file was read";
      EXPECT_EQ(d->personCount, 1) << "the dataset was touched";
    }
  }
  // A device without an end: read up to the limit, then refused.
  auto d = SmallDataset();
  const zr::ParseResult endless = zr::ReadDataset(files, "/dev/zero", *d);
  EXPECT_EQ(endless.status, zr::ParseResult::Status::TooLarge);
  EXPECT_EQ(endless.fileSize, 0u);
  EXPECT_EQ(d->personCount, 1);
}

TEST(FileSafety, APipeIsReadToItsEndWhenItsWriterComesLate) {
  zrtest::TempDir dir;
  ASSERT_EQ(::mkfifo("piped.zr1", 0600), 0);
  auto source = SmallDataset();
  const std::string bytes = zr::DatasetBytes(*source);
  std::thread writer([&bytes] {
    // The reader comes first and finds the pipe without a writer. It has to wait, and must not
    // take that for the end of an empty file.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const int fd = ::open("piped.zr1", O_WRONLY);
    if (fd < 0) return;
    for (size_t at = 0; at < bytes.size(); at += 100) {
      // Sends pieces of at most 100 bytes, so that the reader must put them together: 250 bytes
      // would go as 100, 100 and 50.
      const size_t n = std::min<size_t>(100, bytes.size() - at);
      if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
    }
    ::close(fd);
  });
  zr::RealFileSystem files;
  auto d = std::make_unique<zr::Dataset>();
  const zr::ParseResult result = zr::ReadDataset(files, "piped.zr1", *d);
  // Joined before the first ASSERT: leaving the test with the thread still joinable would end the
  // whole program.
  writer.join();
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(zr::DatasetBytes(*d), bytes);
}

// Set by the SIGTERM handler of the child process below; a handler can only
// set a flag of this kind.
volatile std::sig_atomic_t gTermSeen = 0;
extern "C" void NoteTerm(int) { gTermSeen = 1; }

// A child reads a pipe that never delivers; SIGTERM must end the read
// within 100 ms. The child's exit code: 0 when the read said it was
// interrupted, 1 when it said anything else.
TEST(FileSafety, ARequestToEndDuringAReadIsSeenWithin100Milliseconds) {
  struct Case {
    const char* what;
    bool writerHoldsItOpen;
  };
  for (const Case c : {Case{"a writer that sends nothing", true}, Case{"no writer at all", false}}) {
    SCOPED_TRACE(c.what);
    zrtest::TempDir dir;
    ASSERT_EQ(::mkfifo("slow.zr1", 0600), 0);
    // On Linux, opening a pipe for reading and writing does not wait for the other side. Holding
    // it open keeps the child from seeing an end of file although nothing is ever sent.
    const int writer = c.writerHoldsItOpen ? ::open("slow.zr1", O_RDWR) : -1;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction action {};
      // The flags stay zero, without SA_RESTART, so a call that waits can be broken off by the
      // signal and is not simply started again.
      action.sa_handler = NoteTerm;
      sigemptyset(&action.sa_mask);
      ::sigaction(SIGTERM, &action, nullptr);
      // The file system asks this function whether to stop; the handler's flag reaches the read
      // only through it.
      zr::RealFileSystem files([] { return gTermSeen != 0; });
      std::string bytes;
      // The child leaves by _exit, so it runs neither the rest of the tests nor the destructor of
      // the folder it shares with the parent.
      const ReadResult read = files.ReadFile("slow.zr1", bytes, zr::kMaxDatasetBytes);
      ::_exit(read.status == ReadResult::Status::Interrupted ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the child is waiting by now
    int status = 0;
    // With WNOHANG, 0 means that the child is still running. A read that had returned early would
    // show here, before any signal was sent.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the read did not wait";
    const auto sent = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    pid_t ended = 0;
    // Polls every millisecond, to time the end closely, and gives up after 2 seconds, so that a
    // read that ignores the signal cannot hang the tests.
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && MillisSince(sent) < 2000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long long took = MillisSince(sent);
    if (ended != child) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the read went on after SIGTERM";
      continue;
    }
    EXPECT_LT(took, 100);
    // A child killed by SIGTERM itself would not have exited, so this also shows that the handler
    // was in place.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (writer >= 0) ::close(writer);
  }
}

TEST(FileSafety, AReadOnlyFileIsNotReplaced) {
  zrtest::TempDir dir;
  dir.Write("kept.zr1", kPrecious);
  ::chmod("kept.zr1", 0444);
  zr::RealFileSystem files;
  EXPECT_TRUE(files.Status("kept.zr1").readOnly);
  auto d = SmallDataset();
  d->dirty = true;
  // Replacing a file by rename asks leave of its folder and not of the file, so the file's own
  // mode has to be looked at before.
  const zr::IoResult result = zr::WriteDataset(files, "kept.zr1", *d);
  EXPECT_EQ(result.error, 5);
  EXPECT_EQ(result.what, "read-only");
  // The dataset still holds unsaved changes after a failed write, so the mark must not be cleared.
  EXPECT_TRUE(d->dirty);
  EXPECT_EQ(dir.Read("kept.zr1"), kPrecious);
  EXPECT_EQ(ModeOf("kept.zr1"), 0444u);

  ::chmod("kept.zr1", 0644);
  EXPECT_FALSE(files.Status("kept.zr1").readOnly);
  EXPECT_TRUE(zr::WriteDataset(files, "kept.zr1", *d).ok());
}

TEST(FileSafety, AFileWithSeveralNamesIsRewrittenSoThatEveryNameSeesIt) {
  zrtest::TempDir dir;
  fs::create_directory("elsewhere");
  // When the old text is the longer one, the comparisons below also show that the file was cut to
  // its new length and kept no old tail.
  dir.Write("data.zr1", "old content that is longer than the new one, much longer, " + std::string(5000, 'x'));
  ::chmod("data.zr1", 0640);
  // A save by rename would give data.zr1 a new file and leave this name with the old content; the
  // unchanged inode and link count below rule that out.
  fs::create_hard_link("data.zr1", "elsewhere/other-name.zr1");
  struct stat before {};
  ASSERT_EQ(::stat("data.zr1", &before), 0);
  zr::RealFileSystem files;
  auto d = SmallDataset();
  const zr::IoResult result = zr::WriteDataset(files, "data.zr1", *d);
  ASSERT_TRUE(result.ok()) << result.what;
  EXPECT_EQ(dir.Read("data.zr1"), zr::DatasetBytes(*d));
  EXPECT_EQ(dir.Read("elsewhere/other-name.zr1"), zr::DatasetBytes(*d));
  struct stat after {};
  ASSERT_EQ(::stat("data.zr1", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(ModeOf("data.zr1"), 0640u);
  // The stamp returned by the write must be that of the finished file, or the program's own save
  // would later look like another program's change.
  EXPECT_TRUE(result.stamp.SameAs(files.Status("data.zr1").stamp));
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string().rfind(".zr-save-", 0), 0u) << "temporary file left";
}

TEST(FileSafety, TheStampOfAReadOrWrittenFileShowsAnotherProgramsChange) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  auto d = SmallDataset();
  const zr::IoResult written = zr::WriteDataset(files, "data.zr1", *d);
  ASSERT_TRUE(written.ok());
  EXPECT_TRUE(written.stamp.SameAs(files.Status("data.zr1").stamp));
  const zr::ParseResult read = zr::ReadDataset(files, "data.zr1", *d);
  // Reading must not alter what the stamp compares, and must report the same stamp as the write
  // before it.
  EXPECT_TRUE(read.stamp.SameAs(written.stamp));

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::string bytes = zr::DatasetBytes(*d);
  const Change changes[] = {
      {"rewritten in place, same size, a later time",
       [&] {
         dir.Write("data.zr1", std::string(bytes.size(), ' '));
         // UTIME_OMIT leaves the access time alone. The modification time is set and not waited
         // for, so the test does not depend on how finely the file system keeps times.
         const timespec times[2] = {{0, UTIME_OMIT}, {written.stamp.modifiedSeconds + 5, 0}};
         ::utimensat(AT_FDCWD, "data.zr1", times, 0);
       }},
      {"rewritten in place, same time, another size",
       [&] {
         dir.Write("data.zr1", bytes + "more");
         const timespec times[2] = {{0, UTIME_OMIT},
                                    {written.stamp.modifiedSeconds, static_cast<long>(written.stamp.modifiedNanos)}};
         ::utimensat(AT_FDCWD, "data.zr1", times, 0);
       }},
      {"replaced by another file",
       [&] {
         // The bytes are the same as before, so the content and the size cannot give the change
         // away.
         dir.Write("other.zr1", bytes);
         fs::rename("other.zr1", "data.zr1");
       }},
      {"removed", [&] { fs::remove("data.zr1"); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Every change starts from a freshly written file, because the one before has altered,
    // replaced or removed it.
    ASSERT_TRUE(zr::WriteDataset(files, "data.zr1", *d).ok());
    const zr::FileStamp mine = files.Status("data.zr1").stamp;
    c.make();
    // For the removed file this asks for the stamp of a name that no longer exists, which must not
    // equal that of the file that was there.
    EXPECT_FALSE(files.Status("data.zr1").stamp.SameAs(mine));
  }
}

}  // namespace
