// What the robustness tests share: the shipped datasets in a test folder, a
// file layer that writes nowhere else, and checks of the screen and dataset.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "dataset/file_system.h"
#include "toolkit/cell_grid.h"

namespace robust {

// The names of the shipped datasets, sorted.
const std::vector<std::string>& SampleNames();
// Copies the shipped datasets into `folder`.
void CopySamples(const std::filesystem::path& folder);

// The real file layer, except that it refuses to write anywhere but under one
// folder: random keys can walk the file pick list up to ".." and Save there.
class FolderBoundFileSystem : public zr::RealFileSystem {
 public:
  explicit FolderBoundFileSystem(std::filesystem::path root);
  zr::IoResult WriteFileSafely(const std::string& path, std::string_view bytes) override;
  zr::IoResult WriteNewFile(const std::string& path, std::string_view bytes) override;
  int Refused() const { return refused_; }
  int Written() const { return written_; }

 private:
  bool Inside(const std::string& path);
  std::filesystem::path root_;
  int refused_ = 0;
  int written_ = 0;
};

// The first fault of a dataset that no command may leave behind, or "".
// Checks the counts (0 to 600) and the current items (0 to the count for
// people and events, where an empty section may have item 1 current, and 0
// to 20 for the categories).
std::string DatasetBoundsFault(const zr::Dataset& dataset);
// The first person or event out of start-year order, or "".
std::string DatasetOrderFault(const zr::Dataset& dataset);
// The first record with a year outside minYear to maxYear, or "".
std::string YearRangeFault(const zr::Dataset& dataset);
// The first cell of rows 4 to 24 that is not the plain desktop, or "".
std::string DesktopFault(const tk::CellGrid& cells);

}  // namespace robust
