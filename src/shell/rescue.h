// When the program must end at once (the terminal was closed, the system is
// shutting down), unsaved changes are not thrown away: the dataset is written
// through the safe writer to a rescue file beside it.
#pragma once
#include <string>

#include "app/app_context.h"
#include "dataset/dataset_file.h"
#include "dataset/file_system.h"

namespace zr {

struct RescueOutcome {
  bool needed = false;  // the dataset had unsaved changes
  std::string path;     // where they went (or were meant to go)
  IoResult result;
  bool saved() const { return needed && result.ok(); }
};

// Writes a changed dataset to a new rescue file (RescueFileName): never
// through a symbolic link and never over an existing file, taking the next
// free name when one is taken. When none can be written beside the dataset,
// tries "zr-rescue.zr1" (and its next free names) in the current folder.
// Does nothing for a dataset without unsaved changes. Never throws for an
// input/output error.
RescueOutcome RescueUnsavedWork(AppContext& ctx);

// One line for the user about what became of the changes, or "" when there
// were none.
std::string RescueReport(const RescueOutcome& outcome);

}  // namespace zr
