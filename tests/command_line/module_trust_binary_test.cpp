// The drawing module is loaded from one folder only, fixed when the program
// was built, and only when that path can be trusted and the file is the one
// the build made: a module planted by another user never runs, a damaged one
// is a message and exit 1, never a signal.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "command_line/run_zr.h"

namespace zrtest {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 12345;
constexpr const char* kMark = "planted-module-ran";

std::string Rome() { return std::string(ZR_SOURCE_DIR) + "/samples/rome.zr1"; }

// A folder of its own under /tmp, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() : path_(fs::temp_directory_path() / ("zr-module-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The planted module does run when loaded: its mark is what the tests
// below look for.
TEST(DrawingModuleTrust, ThePlantedModuleLeavesAMarkWhenItIsLoaded) {
  const ScratchFolder work;
  const fs::path before = fs::current_path();
  fs::current_path(work.Path());
  void* planted = ::dlopen(ZR_PLANTED_MODULE, RTLD_NOW | RTLD_LOCAL);
  fs::current_path(before);
  ASSERT_NE(planted, nullptr) << ::dlerror();
  ::dlclose(planted);
  EXPECT_TRUE(fs::exists(work.Path() / kMark));
}

// A copy of the program in a world-writable folder, with a module of
// another user planted where the program once looked (its own folder and
// ../lib/zr): the program draws with the module of its build and the
// planted one never runs.
TEST(DrawingModuleTrust, AModulePlantedBesideACopiedProgramNeverRuns) {
  const ScratchFolder work;
  const fs::path shared = work.Path() / "shared";
  fs::create_directories(shared / "bin");
  fs::create_directories(shared / "lib" / "zr");
  for (const fs::path& d : {shared, shared / "bin", shared / "lib", shared / "lib" / "zr"}) {
    ASSERT_EQ(::chmod(d.c_str(), 01777), 0);
  }
  fs::copy_file(ZR_BINARY, shared / "bin" / "zr");
  for (const fs::path& planted : {shared / "bin" / "zr-drawing.so", shared / "lib" / "zr" / "zr-drawing.so"}) {
    fs::copy_file(ZR_PLANTED_MODULE, planted);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(planted.c_str(), kOtherUser, kOtherUser), 0);
    }
  }
  const Outcome drawn = RunProgramCopy((shared / "bin" / "zr").string(), {"--export", "out.svg", Rome()},
                                       work.Path().string());
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  EXPECT_TRUE(fs::exists(work.Path() / "out.svg"));
  EXPECT_FALSE(fs::exists(work.Path() / kMark)) << "the planted module ran";
}

// The program whose module folder is the tests' own (module_probe/): each
// case puts something there and asks for a picture.
TEST(DrawingModuleTrust, OnlyTheModuleOfTheBuildThroughTrustedFoldersIsLoaded) {
  const ScratchFolder work;
  const fs::path folder = ZR_PROBE_MODULE_FOLDER;
  const fs::path module = folder / "zr-drawing.so";
  const std::string shown = module.string();
  const auto fresh = [&] {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
  };
  const auto copyOfTheBuild = [&] {
    fs::copy_file(ZR_BUILD_MODULE, module);
    ::chmod(module.c_str(), 0755);
  };
  const uintmax_t size = fs::file_size(ZR_BUILD_MODULE);
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::function<void()> put;
    std::string refusal;  // empty: drawn
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"the module of the build", copyOfTheBuild, ""},
      {"no module", [] {}, shown + " is missing"},
      {"a link of the user's to the module of the build",
       [&] { fs::create_symlink(ZR_BUILD_MODULE, module); }, ""},
      {"a module writable by its group",
       [&] {
         copyOfTheBuild();
         ::chmod(module.c_str(), 0775);
       },
       shown + " is refused: it is writable by its group"},
      {"a module writable by others",
       [&] {
         copyOfTheBuild();
         ::chmod(module.c_str(), 0757);
       },
       shown + " is refused: it is writable by others"},
      {"a folder writable by its group",
       [&] {
         copyOfTheBuild();
         ::chmod(folder.c_str(), 0775);
       },
       shown + " is refused: the folder " + folder.string() + " is writable by its group"},
      {"a module planted by another user in a world-writable folder",
       [&] {
         fs::copy_file(ZR_PLANTED_MODULE, module);
         ::chown(module.c_str(), kOtherUser, kOtherUser);
         ::chmod(folder.c_str(), 0777);
       },
       shown + " is refused: the folder " + folder.string() + " is writable by others", true},
      {"a module planted by another user in a sticky world-writable folder",
       [&] {
         fs::copy_file(ZR_PLANTED_MODULE, module);
         ::chown(module.c_str(), kOtherUser, kOtherUser);
         ::chmod(folder.c_str(), 01777);
       },
       shown + " is refused: it belongs to another user (uid 12345)", true},
      {"a module of another user",
       [&] {
         copyOfTheBuild();
         ::chown(module.c_str(), kOtherUser, kOtherUser);
       },
       shown + " is refused: it belongs to another user (uid 12345)", true},
      {"a link of another user",
       [&] {
         fs::create_symlink(ZR_BUILD_MODULE, module);
         ::lchown(module.c_str(), kOtherUser, kOtherUser);
       },
       shown + " is refused: it belongs to another user (uid 12345)", true},
      {"a module cut short",
       [&] {
         copyOfTheBuild();
         fs::resize_file(module, 1000);
       },
       shown + " is refused: it is 1000 bytes, not the " + std::to_string(size) +
           " this build of zr made (cut short or damaged?)"},
      {"a damaged module",
       [&] {
         copyOfTheBuild();
         std::fstream bytes(module, std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(static_cast<std::streamoff>(size / 2));
         bytes.put('\xA5');
       },
       shown + " is refused: its checksum is not the one this build of zr recorded (damaged?)"},
      {"a file that is no module",
       [&] {
         std::ofstream(module) << "not a module\n";
         ::chmod(module.c_str(), 0644);
       },
       shown + " is refused: it is 13 bytes, not the " + std::to_string(size) +
           " this build of zr made (cut short or damaged?)"},
      {"a module planted by another user in the folder",
       [&] {
         fs::copy_file(ZR_PLANTED_MODULE, module);
         ::chown(module.c_str(), kOtherUser, kOtherUser);
       },
       shown + " is refused: it belongs to another user (uid 12345)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;  // only root gives a file to another user
    fresh();
    c.put();
    fs::remove(work.Path() / "out.pdf");
    const Outcome got = RunProgramCopy(ZR_PROBE_BINARY, {"--export", "out.pdf", Rome()}, work.Path().string());
    EXPECT_FALSE(fs::exists(work.Path() / kMark)) << "the planted module ran";
    if (c.refusal.empty()) {
      EXPECT_EQ(got.exitCode, 0) << got.err;
      EXPECT_TRUE(fs::exists(work.Path() / "out.pdf"));
      continue;
    }
    EXPECT_EQ(got.exitCode, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "zr: cannot draw out.pdf: the drawing module " + c.refusal + "; nothing was written\n");
    EXPECT_FALSE(fs::exists(work.Path() / "out.pdf"));
    // Everything that does not draw goes on as before.
    const Outcome data = RunProgramCopy(ZR_PROBE_BINARY, {"--export", "out.csv", Rome()}, work.Path().string());
    EXPECT_EQ(data.exitCode, 0) << data.err;
    fs::remove(work.Path() / "out.csv");
  }
  fresh();
}

}  // namespace
}  // namespace zrtest
