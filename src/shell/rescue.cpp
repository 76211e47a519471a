#include "shell/rescue.h"

#include <cerrno>

namespace zr {
namespace {

// Writes the dataset to the first free name of a rescue file's choices. A
// taken name (a file, a link, anything) is passed over; any other failure
// ends the try.
RescueOutcome WriteToFreeName(FileSystem& files, const std::string& datasetFile, const Dataset& dataset) {
  RescueOutcome outcome;
  outcome.needed = true;
  const std::string bytes = DatasetBytes(dataset);
  for (int n = 1; n <= kRescueNameChoices; ++n) {
    outcome.path = RescueFileName(datasetFile, n);
    outcome.result = files.WriteNewFile(outcome.path, bytes);
    if (outcome.result.osError != EEXIST) break;
  }
  return outcome;
}

}  // namespace

RescueOutcome RescueUnsavedWork(AppContext& ctx) {
  Dataset& dataset = ctx.dataset;
  if (!dataset.loaded || !dataset.dirty) return {};
  RescueOutcome outcome = WriteToFreeName(ctx.files, dataset.fileName, dataset);
  const bool named = RescueFileName(dataset.fileName) != RescueFileName({});
  if (!outcome.result.ok() && named) {
    const RescueOutcome fallback = WriteToFreeName(ctx.files, {}, dataset);
    if (fallback.result.ok()) outcome = fallback;  // else the failure beside the dataset is the one to tell
  }
  if (outcome.result.ok()) dataset.dirty = false;
  return outcome;
}

std::string RescueReport(const RescueOutcome& outcome) {
  if (!outcome.needed) return {};
  if (outcome.result.ok()) return "unsaved changes written to " + outcome.path;
  return "unsaved changes could not be written to " + outcome.path + " (error " + std::to_string(outcome.result.error) +
         ", " + outcome.result.what + ")";
}

}  // namespace zr
