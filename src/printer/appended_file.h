// The file a printer appends to, shared by the raw and the text
// destinations: opened when first written (so a run that prints nothing
// creates nothing), refused when it is a link another user planted, and
// named in every failure as the user gave it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dataset/file_system.h"

namespace zr {

// `path` from the folder the program is in now, so that a later change of
// the current folder does not move the printer.
std::string PathFromStart(const std::string& path);

class AppendedFile {
 public:
  // `endRequested` says whether the program has been asked to end: a write
  // the file does not take (a pipe whose reader stopped reading) gives up
  // then instead of waiting for ever.
  AppendedFile(std::string path, std::function<bool()> endRequested);
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  // Each write reaches the file at once, nothing kept back for a later one.
  IoResult Write(std::string_view bytes);
  bool IsOpen() const { return fd_ >= 0; }

 private:
  std::string path_;
  std::string shownName_;
  std::function<bool()> endRequested_;
  int fd_ = -1;
};

}  // namespace zr
