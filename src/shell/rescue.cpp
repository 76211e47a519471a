#include "shell/rescue.h"

#include <algorithm>
#include <cctype>

#include "dataset/dataset_file.h"

namespace zr {
namespace {

constexpr const char* kNamelessRescue = "zr-rescue.zr1";
constexpr std::string_view kExtension = ".zr1";

bool EndsWithExtension(const std::string& path) {
  if (path.size() < kExtension.size()) return false;
  return std::equal(kExtension.begin(), kExtension.end(), path.end() - static_cast<long>(kExtension.size()),
                    [](char ext, char c) { return std::tolower(static_cast<unsigned char>(c)) == ext; });
}

// A path that names a folder rather than a file has no name to go by.
bool NamesAFile(const std::string& path) { return !path.empty() && path.back() != '/'; }

}  // namespace

std::string RescueFileName(const std::string& datasetFile) {
  if (!NamesAFile(datasetFile)) return kNamelessRescue;
  const std::string stem =
      EndsWithExtension(datasetFile) ? datasetFile.substr(0, datasetFile.size() - kExtension.size()) : datasetFile;
  return stem + ".save" + std::string(kExtension);
}

RescueOutcome RescueUnsavedWork(AppContext& ctx) {
  RescueOutcome outcome;
  Dataset& dataset = ctx.dataset;
  if (!dataset.loaded || !dataset.dirty) return outcome;
  outcome.needed = true;
  outcome.path = RescueFileName(dataset.fileName);
  outcome.result = WriteDataset(ctx.files, outcome.path, dataset);
  if (!outcome.result.ok() && outcome.path != kNamelessRescue) {
    const IoResult fallback = WriteDataset(ctx.files, kNamelessRescue, dataset);
    if (fallback.ok()) {
      outcome.path = kNamelessRescue;
      outcome.result = fallback;
    }  // else the failure beside the dataset is the one to tell
  }
  return outcome;
}

std::string RescueReport(const RescueOutcome& outcome) {
  if (!outcome.needed) return {};
  if (outcome.result.ok()) return "unsaved changes written to " + outcome.path;
  return "unsaved changes could not be written to " + outcome.path + " (error " +
         std::to_string(outcome.result.error) + ", " + outcome.result.what + ")";
}

}  // namespace zr
