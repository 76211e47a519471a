// When the program must end at once (the terminal was closed, the system is
// shutting down), unsaved changes are not thrown away: the dataset is written
// through the safe writer to a rescue file beside it.
#pragma once
#include <string>

#include "app/app_context.h"
#include "dataset/file_system.h"

namespace zr {

// The file that takes a dataset's unsaved changes: "greece.zr1" gives
// "greece.save.zr1" in the same folder, so that the file pick list of Open
// shows it; a dataset without a name gives "zr-rescue.zr1" in the current
// folder.
std::string RescueFileName(const std::string& datasetFile);

struct RescueOutcome {
  bool needed = false;  // the dataset had unsaved changes
  std::string path;     // where they went (or were meant to go)
  IoResult result;
  bool saved() const { return needed && result.ok(); }
};

// Writes a changed dataset to its rescue file; when that cannot be written,
// tries "zr-rescue.zr1" in the current folder. Does nothing for a dataset
// without unsaved changes. Never throws for an input/output error.
RescueOutcome RescueUnsavedWork(AppContext& ctx);

// One line for the user about what became of the changes, or "" when there
// were none.
std::string RescueReport(const RescueOutcome& outcome);

}  // namespace zr
