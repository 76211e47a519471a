// The built program meeting files that fail under it: a file size limit
// during Save, a printer pipe whose reader went away, a dataset whose folder
// vanished. Writes fail with a message and the program goes on; only a read
// that loses nothing ends it, with the error number of what went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zrterm::CopySample;
using zrterm::OpenDatasetAndReturnToMenu;
using zrterm::ReadFile;
using zrterm::TmuxSession;

bool TemporaryFileIn(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".zr-save-", 0) == 0) return true;
  return false;
}

// A program file that starts zr under a file size limit of 4 KB, smaller
// than any sample; it is removed with the test.
struct LimitedProgram {
  LimitedProgram() {
    std::string pattern = (fs::temp_directory_path() / "zr-limit-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    path = folder + "/zr-limited";
    std::ofstream(path) << "#!/bin/sh\nexec prlimit --fsize=4096 " << ZR_BINARY << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  ~LimitedProgram() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string folder;
  std::string path;
};

// Before, the limit killed the program (SIGXFSZ, exit 153) with the changes.
TEST(TerminalFileFaults, AFileSizeLimitMakesTheSaveFailAndTheProgramGoesOn) {
  LimitedProgram limited;
  zrterm::SessionOptions options;
  options.program = limited.path;
  TmuxSession s(options);
  CopySample(s, "renaiss.zr1");
  const std::string original = ReadFile(s.WorkDir() + "/renaiss.zr1");
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  s.SendText("fs");  // File > Save
  ASSERT_TRUE(s.WaitForText("Replace existing file? (Y/N)")) << s.Dump();
  s.SendKeys({"y", "Enter"});
  ASSERT_TRUE(s.WaitForText("Not saved: renaiss.zr1 (error 101, write: File too large)")) << s.Dump();
  EXPECT_FALSE(s.WaitForExit(std::chrono::milliseconds(500)).has_value()) << "the program ended";
  EXPECT_EQ(ReadFile(s.WorkDir() + "/renaiss.zr1"), original);
  EXPECT_FALSE(TemporaryFileIn(s.WorkDir()));
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

// Reads the printer pipe until told to stop, then closes it.
class PipeReader {
 public:
  explicit PipeReader(std::string path)
      : path_(std::move(path)), thread_([this] {
          const int fd = ::open(path_.c_str(), O_RDONLY);  // waits for the program
          if (fd < 0) return;
          opened_ = true;
          char buffer[4096];
          while (!stop_) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 20) > 0) {
              const ssize_t got = ::read(fd, buffer, sizeof buffer);
              if (got > 0) received_ += got;
            }
          }
          ::close(fd);
        }) {}
  ~PipeReader() {
    Stop();
    if (!opened_) {
      // Nobody opened the pipe for writing: open it once so the reader returns.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    thread_.join();
  }
  void Stop() { stop_ = true; }
  long Received() const { return received_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::atomic<long> received_{0};
  std::thread thread_;
};

// Before, the program died of SIGPIPE (exit 141) at the second report.
TEST(TerminalFileFaults, APrinterPipeWhoseReaderLeftStopsThePrintAndTheProgramGoesOn) {
  TmuxSession s;
  CopySample(s, "renaiss.zr1");
  ASSERT_EQ(::mkfifo((s.WorkDir() + "/zr.prn").c_str(), 0600), 0);
  OpenDatasetAndReturnToMenu(s, "renaiss.zr1", "Dante");
  // The message gone, the bar waits with Reports chosen.
  auto backAtTheMenu = [&s] { return s.Contains("Print various lists") && !s.Contains("Printing"); };
  auto printFactions = [&s] {
    s.SendText("rf");
    ASSERT_TRUE(s.WaitForText("Ready to print people by faction")) << s.Dump();
    s.SendKeys({"y", "Enter"});
  };
  {
    PipeReader reader(s.WorkDir() + "/zr.prn");
    printFactions();
    ASSERT_TRUE(s.WaitUntil([&] { return reader.Received() > 0; })) << s.Dump();
    ASSERT_TRUE(s.WaitUntil(backAtTheMenu)) << s.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the listing is done
  }                                                               // the reader goes away
  printFactions();
  ASSERT_TRUE(s.WaitForText("Printing stopped: error 101 (zr.prn: Broken pipe)")) << s.Dump();
  EXPECT_FALSE(s.WaitForExit(std::chrono::milliseconds(500)).has_value()) << "the program ended";
  ASSERT_TRUE(s.WaitUntil(backAtTheMenu)) << s.Dump();
  s.SendKeys({"q"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

// The file picked is gone when it is read: 2 when only the file went, 3
// when its folder went with it.
TEST(TerminalFileFaults, AFileWhoseFolderHasGoneIsPathNotFound) {
  struct Case {
    const char* what;
    bool folderToo;
    int code;
  };
  for (const Case c : {Case{"the file", false, 2}, Case{"its folder", true, 3}}) {
    SCOPED_TRACE(c.what);
    TmuxSession s;
    const std::string folder = s.WorkDir() + "/older";
    fs::create_directory(folder);
    fs::copy_file(std::string(ZR_SOURCE_DIR) + "/samples/greece.zr1", folder + "/greece.zr1");
    ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
    s.SendKeys({"Enter", "Enter"});  // File, Open
    ASSERT_TRUE(s.WaitForText("older")) << s.Dump();
    s.SendKeys({"End", "Enter"});  // into older/
    ASSERT_TRUE(s.WaitForText("greece.zr1")) << s.Dump();
    if (c.folderToo) {
      fs::remove_all(folder);
    } else {
      fs::remove(folder + "/greece.zr1");
    }
    s.SendKeys({"Enter"});
    EXPECT_EQ(s.WaitForExit(), c.code) << s.Dump();
    EXPECT_TRUE(s.WaitForText("Runtime error " + std::to_string(c.code) + " at 0001:0000.")) << s.Dump();
    EXPECT_EQ(s.TtyModesAfter(), s.TtyModesBefore());
  }
}

}  // namespace
