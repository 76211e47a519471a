// The real file layer with one step made to fail, for tests of what the
// program does when a disk is full, a file vanishes or a rename is refused.
#pragma once
#include <cerrno>

#include "dataset/file_system.h"

namespace zrtest {

class FailingFileSystem : public zr::RealFileSystem {
 public:
  // Fails `step` with `err` (ENOSPC by default) the next `times` times it
  // comes; a negative `times` fails it every time.
  explicit FailingFileSystem(Step step, int err = ENOSPC, int times = -1)
      : step_(step), err_(err), times_(times) {}

  // How often the step failed so far.
  int Failures() const { return failures_; }
  // Lets every step run from now on.
  void Heal() { times_ = 0; }

 protected:
  int InjectedError(Step step) override;

 private:
  Step step_;
  int err_;
  int times_;
  int failures_ = 0;
};

}  // namespace zrtest
