/*
 * Makes one chosen step report an error until its count runs out.
 */
#include "support/failing_file_system.h"

namespace zrtest {

int FailingFileSystem::InjectedError(Step step) {
  if (step != step_ || times_ == 0) return 0;
  if (times_ > 0) --times_;
  ++failures_;
  return err_;
}

}  // namespace zrtest
