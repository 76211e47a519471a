// The file layer under the dataset reader and writer. A test can put one that
// fails wherever it likes in its place.
#pragma once
#include <string>
#include <string_view>

namespace zr {

// The outcome of a file operation: 0, or the run-time error number.
struct IoResult {
  IoResult(int errorNumber = 0, std::string whatFailed = {}, std::string step = {}, int err = 0)
      : error(errorNumber), what(std::move(whatFailed)), operation(std::move(step)), systemError(err) {}
  int error;
  std::string what;       // the failing step and the reason, for messages
  std::string operation;  // the failing step alone: "open", "read", "create", ...
  int systemError;        // the errno value behind it, or 0
  bool ok() const { return error == 0; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual IoResult ReadFile(const std::string& path, std::string& bytes) = 0;
  // Writes the whole file so that a failure leaves the old one as it was:
  // a temporary file in the same folder, flushed, then renamed over it.
  virtual IoResult WriteFileSafely(const std::string& path, std::string_view bytes) = 0;
  // Whether anything (a file, a folder, a link, even a broken one) has the name.
  virtual bool Exists(const std::string& path) = 0;
};

// The files of the operating system. A replaced file keeps its permissions;
// a new one gets those the process's umask allows.
class RealFileSystem : public FileSystem {
 public:
  IoResult ReadFile(const std::string& path, std::string& bytes) override;
  IoResult WriteFileSafely(const std::string& path, std::string_view bytes) override;
  bool Exists(const std::string& path) override;

  // The steps reading and the safe write are made of.
  enum class Step { Open, Read, Create, Write, Sync, Close, Rename };

 protected:
  // An errno value with which a step is to fail instead of running, or 0.
  // Only tests put anything here; a failing Write still writes half its bytes.
  virtual int InjectedError(Step) { return 0; }
};

}  // namespace zr
