// The rule for a trusted path and the module's own checks, on folders made
// for each case under a trusted folder of the build.
#include "program/module_trust.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace zrtest {
namespace {

namespace fs = std::filesystem;

// The expected messages below spell this number out as "uid 12345", so the two change together.
constexpr uid_t kOtherUser = 12345;

// A folder beside the test program: the build's folders are trusted.
class TrustedScratch {
 public:
  // The process number in the name keeps test runs going on at the same time in one build folder
  // apart.
  TrustedScratch() : path_(fs::current_path() / ("trust-" + std::to_string(::getpid()))) {
    // A folder left by an earlier process with the same number is cleared first. The mode is then
    // set by chmod because the umask would otherwise decide it.
    fs::remove_all(path_);
    fs::create_directories(path_);
    ::chmod(path_.c_str(), 0755);
  }
  ~TrustedScratch() {
    // The overload with an error code reports a failed removal there instead of throwing, which in
    // a destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the first object still uses
  // it.
  TrustedScratch(const TrustedScratch&) = delete;
  TrustedScratch& operator=(const TrustedScratch&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

TEST(TrustedPath, TheFileAndEveryFolderAboveBelongToRootOrTheUserAndNoOneElseWrites) {
  const TrustedScratch scratch;
  // A precondition for the whole table: under an untrusted build folder the cases would fail for a
  // reason that is not theirs, so the test stops here.
  ASSERT_EQ(zr::UntrustedPathProblem(scratch.Path().string(), ::geteuid()), "")
      << "the build folder itself is not trusted";
  const fs::path a = scratch.Path() / "a";
  const fs::path file = a / "m.so";
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    // Runs after the loop has laid out a fresh `a` and `m.so`, and changes just what the case is
    // about.
    std::function<void()> make;
    std::string path;  // empty: `file`
    std::string problem;
    bool needsRoot = false;
  };
  // The table is built before `a` exists. The lambdas hold references to `a`, `file` and
  // `scratch`, which outlive the loop.
  const Case cases[] = {
      {"all the user's", [] {}, "", ""},
      {"a relative path", [] {}, "a/m.so", "it is not an absolute path"},
      {"a folder writable by others", [&] { ::chmod(a.c_str(), 0777); }, "",
       "the folder " + a.string() + " is writable by others"},
      // As /tmp: no one else can replace the user's entries in it.
      {"a sticky folder writable by others", [&] { ::chmod(a.c_str(), 01777); }, "", ""},
      {"another user's file in a sticky folder",
       [&] {
         ::chmod(a.c_str(), 01777);
         ::chown(file.c_str(), kOtherUser, kOtherUser);
       },
       "", "it belongs to another user (uid 12345)", true},
      {"a folder writable by its group", [&] { ::chmod(a.c_str(), 0775); }, "",
       "the folder " + a.string() + " is writable by its group"},
      {"a file writable by its group", [&] { ::chmod(file.c_str(), 0664); }, "", "it is writable by its group"},
      {"a folder of another user", [&] { ::chown(a.c_str(), kOtherUser, kOtherUser); }, "",
       "the folder " + a.string() + " belongs to another user (uid 12345)", true},
      {"a link of the user's to a trusted file",
       [&] { fs::create_symlink(file, scratch.Path() / "link.so"); }, (scratch.Path() / "link.so").string(), ""},
      {"a link of the user's to a folder of the user's, then the file",
       [&] { fs::create_directory_symlink(a, scratch.Path() / "b"); }, (scratch.Path() / "b" / "m.so").string(), ""},
      {"a link of the user's into a folder others can write",
       [&] {
         // The file in here is 0644 and the user's own, so the folder's mode is the one thing to
         // object to. The problem names the real folder "open", not the link "c" in the path asked
         // about.
         const fs::path open = scratch.Path() / "open";
         fs::create_directory(open);
         ::chmod(open.c_str(), 0777);
         std::ofstream(open / "m.so") << "x";
         ::chmod((open / "m.so").c_str(), 0644);
         fs::create_directory_symlink(open, scratch.Path() / "c");
       },
       (scratch.Path() / "c" / "m.so").string(), "the folder " + (scratch.Path() / "open").string() +
                                                     " is writable by others"},
      {"a link of another user's",
       [&] {
         // lchown gives away the link itself; chown would follow it and change the owner of
         // `m.so`.
         fs::create_symlink(file, scratch.Path() / "theirs.so");
         ::lchown((scratch.Path() / "theirs.so").c_str(), kOtherUser, kOtherUser);
       },
       (scratch.Path() / "theirs.so").string(), "it belongs to another user (uid 12345)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;  // only root gives a file to another user
    // Modes, owners and links of the previous case must not leak into the next one. remove_all
    // accepts names that don't exist and removes a link without touching its target.
    for (const fs::path& made : {a, scratch.Path() / "b", scratch.Path() / "c", scratch.Path() / "open",
                                 scratch.Path() / "link.so", scratch.Path() / "theirs.so"}) {
      fs::remove_all(made);
    }
    fs::create_directory(a);
    ::chmod(a.c_str(), 0755);
    std::ofstream(file) << "module";
    ::chmod(file.c_str(), 0755);
    c.make();
    EXPECT_EQ(zr::UntrustedPathProblem(c.path.empty() ? file.string() : c.path, ::geteuid()), c.problem);
  }
}

TEST(TrustedModule, IsOpenedOnlyWithTheRecordedSizeAndChecksum) {
  const TrustedScratch scratch;
  const fs::path module = scratch.Path() / "zr-drawing.so";
  // Three bytes with no line end, as the recorded size and checksum require. The temporary stream
  // closes at the end of the statement, so the bytes are in the file before it is opened.
  std::ofstream(module) << "abc";
  ::chmod(module.c_str(), 0755);
  // The SHA-256 of "abc".
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  // The braces hold the recorded size, then the recorded checksum.
  zr::CheckedModule good = zr::OpenTrustedModule(module.string(), ::geteuid(), {3, abc});
  // On success the descriptor belongs to the caller, which closes it.
  ASSERT_GE(good.fd, 0) << good.error;
  ::close(good.fd);
  const std::string other(64, '0');
  // The size matches, so the refusal has to come from comparing the checksum.
  const zr::CheckedModule damaged = zr::OpenTrustedModule(module.string(), ::geteuid(), {3, other});
  EXPECT_EQ(damaged.fd, -1);
  EXPECT_EQ(damaged.error, "the drawing module " + module.string() +
                               " is refused: its checksum is not the one this build of zr recorded (damaged?)");
  // Here the checksum is right and the recorded size is one too many, so the size alone causes the
  // refusal.
  const zr::CheckedModule longer = zr::OpenTrustedModule(module.string(), ::geteuid(), {4, abc});
  EXPECT_EQ(longer.error, "the drawing module " + module.string() +
                              " is refused: it is 3 bytes, not the 4 this build of zr made (cut short or damaged?)");
  // An absent file sets its own flag and has its own wording, apart from a module that is refused.
  const zr::CheckedModule missing = zr::OpenTrustedModule((scratch.Path() / "none.so").string(), ::geteuid(), {3, abc});
  EXPECT_TRUE(missing.missing);
  EXPECT_EQ(missing.error, "the drawing module " + (scratch.Path() / "none.so").string() + " is missing");
  // With mode 0755 the permissions give no reason to refuse it, which leaves the file type.
  fs::create_directory(scratch.Path() / "dir.so");
  ::chmod((scratch.Path() / "dir.so").c_str(), 0755);
  EXPECT_EQ(zr::OpenTrustedModule((scratch.Path() / "dir.so").string(), ::geteuid(), {3, abc}).error,
            "the drawing module " + (scratch.Path() / "dir.so").string() + " is refused: it is not a regular file");
}

}  // namespace
}  // namespace zrtest
