// The command line's exports and imports under pressure: inputs far too
// large, too little memory, a file size limit, a signal in the middle of the
// write, outputs that are devices, FIFOs and sockets, links planted on the
// way. Each run is a child of its own, measured alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_line/run_zr.h"

namespace {

namespace fs = std::filesystem;

using zrtest::Outcome;
using zrtest::RunSetup;

constexpr size_t kSixteenMegabytes = size_t{16} * 1024 * 1024;

// The program as it is built to run, without a sanitizer, whose shadow
// memory and slower code its figures of memory and time would measure.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define ZR_PLAIN_BUILD 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define ZR_PLAIN_BUILD 1
#endif
#endif
#ifdef ZR_PLAIN_BUILD
constexpr bool kPlainBuild = true;
#else
constexpr bool kPlainBuild = false;
#endif

class OutputSafety : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zr-output-safety-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  Outcome Run(const std::vector<std::string>& arguments, RunSetup setup = {}) {
    setup.folder = folder_.string();
    return zrtest::RunZrWith(arguments, setup);
  }

  // `head`, then `row` again and again, then `tail`, 16 MB in all.
  void WriteLarge(const std::string& name, const std::string& head, const std::string& row, const std::string& tail) {
    std::string text = head;
    while (text.size() + row.size() + tail.size() <= kSixteenMegabytes) text += row;
    text += tail;
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  fs::path folder_;
};

// Only the rows up to the first past a table's limit are read, whatever
// follows them.
TEST_F(OutputSafety, A16MegabyteImportIsRefusedInLittleMemoryAndTime) {
  const struct {
    std::string input;
    std::string head, row, tail;
    std::string firstError;
  } cases[] = {
      {"rows.csv", "name,start,end\n", "x,,\n", "", "rows.csv:602:1: error: more than 600 people (this is person 601)\n"},
      {"rows.json", "{\"people\":[{}", ",{}", "]}", "rows.json:1:1812: error: more than 600 people (this is person 601)\n"},
      {"nested.json", "{\"people\":[{\"name\":", "[", "", "error: not JSON: syntax error while parsing value - unexpected end of input"},
      {"number.json", "{\"people\":[{\"startYear\":", "1", "}]}", "error: not JSON: number overflow parsing '111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    WriteLarge(c.input, c.head, c.row, c.tail);
    ASSERT_GE(fs::file_size(folder_ / c.input), kSixteenMegabytes - 4);
    const Outcome o = Run({"--import", c.input, "out.zr1"});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find(c.firstError), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_LT(o.err.size(), 8000u);  // at most 50 errors, each quoting a little of the text
    if (kPlainBuild) {
      EXPECT_LT(o.peakKilobytes, 256 * 1024);
      EXPECT_LT(o.seconds, 2.0);
    }
    EXPECT_FALSE(fs::exists(folder_ / "out.zr1"));
  }
}

// A row of millions of fields is a fault of the text, found before they are kept.
TEST_F(OutputSafety, AMillionColumnsAreRefused) {
  WriteLarge("wide.csv", "name,start,end", ",x", "\n");
  const Outcome o = Run({"--import", "wide.csv", "out.zr1"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("wide.csv:1:"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("error: more than 1000 fields in one row"), std::string::npos) << o.err;
  EXPECT_LT(o.peakKilobytes, 256 * 1024);
}


// Out of memory is an error like any other: a message and exit 1, not an abort.
TEST_F(OutputSafety, OutOfMemoryIsAnError) {
#ifndef ZR_PLAIN_BUILD
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
#else
  WriteLarge("big.json", "{\"people\":[{\"name\":\"", "abcdefgh", "\"}]}");
  RunSetup setup;
  // Room for the program, not for a second copy of the 16 MB it reads.
  setup.limits = {{RLIMIT_AS, 40ul * 1024 * 1024}};
  const Outcome o = Run({"--import", "big.json", "out.zr1"}, setup);
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.err, "zr: out of memory while importing big.json; nothing was written\n");
  EXPECT_FALSE(fs::exists(folder_ / "out.zr1"));
#endif
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names in a folder that a write leaves behind while it runs.
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".zr-save-", 0) == 0) names.push_back(entry.path().filename());
  return names;
}

constexpr const char* kOldOut = "the old OUT\n";

// Every output of the command line: the exports in each format, the import.
struct OutputCase {
  const char* what;
  std::vector<std::string> arguments;  // without --force
  const char* out;
};

const OutputCase kOutputs[] = {
    {"CSV", {"--export", "out.csv", "rome.zr1"}, "out.csv"},
    {"JSON", {"--export", "out.json", "rome.zr1"}, "out.json"},
    {"SVG", {"--export", "out.svg", "rome.zr1"}, "out.svg"},
    {"PNG", {"--export", "out.png", "rome.zr1"}, "out.png"},
    {"PDF", {"--export", "out.pdf", "rome.zr1"}, "out.pdf"},
    {"a dataset file", {"--import", "rome.csv", "out.zr1"}, "out.zr1"},
};

class WholeOrNothing : public OutputSafety {
 protected:
  void SetUp() override {
    OutputSafety::SetUp();
    fs::copy_file(fs::path(ZR_SOURCE_DIR) / "samples" / "rome.zr1", folder_ / "rome.zr1");
    ASSERT_EQ(Run({"--export", "rome.csv", "rome.zr1"}).exitCode, 0);
  }

  // Before a run: OUT absent, or the old OUT when it may be replaced.
  void Prepare(const OutputCase& c, bool force, std::vector<std::string>& arguments) {
    fs::remove(folder_ / c.out);
    arguments = c.arguments;
    if (force) {
      std::ofstream(folder_ / c.out) << kOldOut;
      arguments.insert(arguments.begin(), "--force");
    }
  }

  // After a run that did not finish: no temporary file, and OUT as it was.
  void ExpectAsBefore(const OutputCase& c, bool force) {
    EXPECT_EQ(TemporaryFiles(folder_), std::vector<std::string>());
    if (force) {
      EXPECT_EQ(FileBytes(folder_ / c.out), kOldOut);
    } else {
      EXPECT_FALSE(fs::exists(folder_ / c.out));
    }
  }
};

// `ulimit -f 4`: each output is larger than 4 KB, so its write fails; the
// failure is reported and nothing of it stays.
TEST_F(WholeOrNothing, AFileSizeLimitLeavesNoOutputAndTheOldOneWhole) {
  for (const OutputCase& c : kOutputs) {
    for (const bool force : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (force ? " with --force" : ""));
      std::vector<std::string> arguments;
      Prepare(c, force, arguments);
      RunSetup setup;
      setup.limits = {{RLIMIT_FSIZE, 4 * 1024}};
      const Outcome o = Run(arguments, setup);
      EXPECT_EQ(o.exitCode, 1) << o.err;
      EXPECT_NE(o.err.find("cannot write out."), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("File too large"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("nothing was written"), std::string::npos) << o.err;
      ExpectAsBefore(c, force);
      // Without the limit the same run writes OUT, larger than the limit.
      const Outcome whole = Run(arguments);
      EXPECT_EQ(whole.exitCode, 0) << whole.err;
      EXPECT_GT(fs::file_size(folder_ / c.out), 4096u);
      EXPECT_EQ(TemporaryFiles(folder_), std::vector<std::string>());
    }
  }
}

// The signal comes when the output is written whole to its temporary file
// and flushed, before it gets its name: the program is stopped at its first
// fsync (see RunSetup), so the moment is the same in every run.
TEST_F(WholeOrNothing, AnEndSignalDuringTheWriteLeavesNoOutputAndTheOldOneWhole) {
  for (const OutputCase& c : kOutputs) {
    for (const bool force : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (force ? " with --force" : ""));
      std::vector<std::string> arguments;
      Prepare(c, force, arguments);
      RunSetup setup;
      setup.signalAtFirstFsync = SIGTERM;
      std::vector<std::string> writing;
      setup.atFirstFsync = [&] { writing = TemporaryFiles(folder_); };
      const Outcome o = Run(arguments, setup);
      ASSERT_TRUE(o.signalSent) << o.err;
      EXPECT_EQ(writing.size(), 1u);  // caught in the middle of the write
      EXPECT_EQ(o.exitCode, 128 + SIGTERM) << o.err;
      ExpectAsBefore(c, force);
    }
  }
}

TEST_F(WholeOrNothing, EveryEndSignalEndsWith128PlusItsNumber) {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::vector<std::string> arguments;
    Prepare(kOutputs[0], true, arguments);
    RunSetup setup;
    setup.signalAtFirstFsync = signal;
    const Outcome o = Run(arguments, setup);
    ASSERT_TRUE(o.signalSent);
    EXPECT_EQ(o.exitCode, 128 + signal);
    ExpectAsBefore(kOutputs[0], true);
  }
}

// A device, a FIFO or a socket, or the user's own link to one, is written
// into: never replaced, with or without --force.
TEST_F(WholeOrNothing, DevicesAndTheUsersLinksToThemAreWrittenIntoNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs the superuser";
  ASSERT_EQ(::mknod((folder_ / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  fs::create_symlink("null", folder_ / "link.csv");
  fs::create_symlink("null", folder_ / "link.svg");
  fs::create_symlink("null", folder_ / "link.zr1");
  const std::vector<std::vector<std::string>> runs = {
      {"--export", "link.csv", "rome.zr1"},           {"--force", "--export", "link.csv", "rome.zr1"},
      {"--force", "--export", "link.svg", "rome.zr1"}, {"--export", "null", "rome.zr1"},
      {"--force", "--import", "rome.csv", "link.zr1"},
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments[arguments.size() - 2]);
    const Outcome o = Run(arguments);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    struct stat st {};
    ASSERT_EQ(::lstat((folder_ / "null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_EQ(TemporaryFiles(folder_), std::vector<std::string>());
  }
}

// Lets a reader still waiting to open a FIFO go on, to the end of its input,
// if the program never opened it.
void ReleaseFifoReader(const std::string& fifo) {
  const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (w >= 0) ::close(w);
}

// Reads all a FIFO or a listening socket gets, on a thread of its own.
class Reader {
 public:
  explicit Reader(std::function<int()> open) : thread_([this, open] {
      const int fd = open();
      char buffer[4096];
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes_.append(buffer, static_cast<size_t>(n));
      if (fd >= 0) ::close(fd);
    }) {}
  std::string Bytes() {
    thread_.join();
    return bytes_;
  }

 private:
  std::string bytes_;
  std::thread thread_;
};

TEST_F(WholeOrNothing, StandardOutputAFifoAndASocketGetTheBytes) {
  ASSERT_EQ(Run({"--export", "plain.csv", "rome.zr1"}).exitCode, 0);
  const std::string csv = FileBytes(folder_ / "plain.csv");
  const std::string fifo = (folder_ / "pipe").string();
  // "-" and /dev/stdout to a pipe: the data alone there, the summary on
  // standard error.
  for (const char* out : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(out);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Reader reader([&fifo] { return ::open(fifo.c_str(), O_RDONLY); });
    RunSetup setup;
    setup.stdoutPath = fifo;
    const Outcome o = Run({"--export", out, "rome.zr1"}, setup);
    ReleaseFifoReader(fifo);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(reader.Bytes(), csv);
    EXPECT_NE(o.err.find("zr: wrote "), std::string::npos) << o.err;
    fs::remove(fifo);
  }
  // Standard output that takes nothing: the failure is reported.
  RunSetup full;
  full.stdoutPath = "/dev/full";
  const Outcome failed = Run({"--export", "-", "rome.zr1"}, full);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err, "zr: cannot write standard output (write: No space left on device)\n");
  // A FIFO named as OUT, with its own extension.
  ASSERT_EQ(::mkfifo((folder_ / "fifo.json").c_str(), 0600), 0);
  {
    Reader reader([this] { return ::open((folder_ / "fifo.json").c_str(), O_RDONLY); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the reader opens first
    const Outcome o = Run({"--export", "fifo.json", "rome.zr1"});
    ReleaseFifoReader((folder_ / "fifo.json").string());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(reader.Bytes().substr(0, 1), "{");
    EXPECT_EQ(fs::status(folder_ / "fifo.json").type(), fs::file_type::fifo);
  }
  // A socket that listens.
  const std::string socketPath = (folder_ / "socket.csv").string();
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  Reader reader([listening] { return ::accept(listening, nullptr, nullptr); });
  const Outcome o = Run({"--export", "socket.csv", "rome.zr1"});
  ::shutdown(listening, SHUT_RDWR);  // an accept still waiting gives up
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(reader.Bytes(), csv);
  EXPECT_EQ(fs::status(folder_ / "socket.csv").type(), fs::file_type::socket);
  ::close(listening);
}

// In a folder everyone may write to, with the sticky bit, a link of another
// user leads nowhere, wherever it stands on the path of a file read or written.
TEST_F(WholeOrNothing, AnotherUsersLinkInASharedFolderIsRefusedAnywhereOnThePath) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs the superuser";
  const fs::path shared = folder_ / "shared";
  const fs::path victim = folder_ / "victim";
  fs::create_directories(shared);
  fs::create_directories(victim / "deeper");
  fs::permissions(shared, static_cast<fs::perms>(01777));
  fs::copy_file(folder_ / "rome.zr1", victim / "rome.zr1");
  std::ofstream(victim / "data.csv") << kOldOut;
  auto plant = [](const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  };
  plant(victim, shared / "d");
  plant(victim / "data.csv", shared / "data.csv");
  fs::create_symlink(shared / "d", folder_ / "mine");  // the user's own link, to the planted one
  const std::string absolute = (shared / "d" / "out.csv").string();
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string folder;
  } cases[] = {
      {"first on the path", {"--export", "d/out.csv", "../rome.zr1"}, "shared"},
      {"in the middle", {"--export", "shared/d/out.csv", "rome.zr1"}, ""},
      {"in the middle, further in", {"--export", "shared/d/deeper/out.csv", "rome.zr1"}, ""},
      {"in an absolute path", {"--export", absolute, "rome.zr1"}, ""},
      {"last", {"--force", "--export", "shared/data.csv", "rome.zr1"}, ""},
      {"behind the user's own link", {"--export", "mine/out.csv", "rome.zr1"}, ""},
      {"on the path of the file read", {"--export", "out.csv", "shared/d/rome.zr1"}, ""},
      {"on the path of the file imported", {"--import", "shared/data.csv", "out.zr1"}, ""},
      {"on the path of the dataset made", {"--import", "rome.csv", "shared/d/out.zr1"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.folder = (folder_ / c.folder).string();
    const Outcome o = zrtest::RunZrWith(c.arguments, setup);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("symbolic link"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("owned by another user"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(victim / "out.csv"));
    EXPECT_FALSE(fs::exists(victim / "deeper" / "out.csv"));
    EXPECT_FALSE(fs::exists(victim / "out.zr1"));
    EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
    EXPECT_EQ(FileBytes(victim / "data.csv"), kOldOut);
  }
  // The same link owned by the folder's owner is followed.
  ASSERT_EQ(::lchown((shared / "d").c_str(), 0, 0), 0);
  const Outcome followed = Run({"--export", "shared/d/out.csv", "rome.zr1"});
  EXPECT_EQ(followed.exitCode, 0) << followed.err;
  EXPECT_TRUE(fs::exists(victim / "out.csv"));
}

}  // namespace
