/*
 * Helpers for the robustness tests: they supply sample datasets, keep file writes within one
 * folder, and check a running program's state. The file system wrapper tests where each write
 * would land and either refuses it or hands it to RealFileSystem. The fault functions only read
 * what they are given and return an empty string when the rule holds, else a sentence on the first
 * break found. DatasetBoundsFault judges the record counts themselves; the order and year checks
 * clamp those counts and so say nothing about a bad one.
 */
#include "robustness/robust_support.h"

#include <algorithm>
#include <vector>

#include "app/menu_ops.h"
#include "toolkit/screen.h"

namespace robust {
namespace fs = std::filesystem;

const std::vector<std::string>& SampleNames() {
  // Scanned once, on the first call, and then shared. The sort is needed because directory
  // iteration has no fixed order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(ZR_SOURCE_DIR) / "samples"))
      if (entry.path().extension() == ".zr1") found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }();
  return names;
}

// The folder must already exist; files of the same name in it are replaced.
void CopySamples(const fs::path& folder) {
  for (const std::string& name : SampleNames())
    fs::copy_file(fs::path(ZR_SOURCE_DIR) / "samples" / name, folder / name, fs::copy_options::overwrite_existing);
}

// The root is resolved just as Inside resolves its targets, so that the two compare part by part.
FolderBoundFileSystem::FolderBoundFileSystem(fs::path root) : root_(fs::weakly_canonical(root)) {}

// True when the file's parent folder is the root or lies below it. Whole path components are
// compared: with root /t/a, /t/a/up1/x passes because every root part matches, while /t/ab/x stops
// at "ab" against "a". The root's own path is refused, since its parent is what gets compared.
bool FolderBoundFileSystem::Inside(const std::string& path) {
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const fs::path folder = target.parent_path();
  const auto [rootEnd, folderAt] = std::mismatch(root_.begin(), root_.end(), folder.begin(), folder.end());
  return !ec && rootEnd == root_.end();
}

// A refused write leaves the disk untouched and returns an error result, as a failed write would.
// The written count goes up before the attempt, so it includes writes that then fail.
zr::IoResult FolderBoundFileSystem::WriteFileSafely(const std::string& path, std::string_view bytes) {
  if (!Inside(path)) {
    ++refused_;
    return zr::IoResult{5, "outside the test folder"};
  }
  ++written_;
  return RealFileSystem::WriteFileSafely(path, bytes);
}

zr::IoResult FolderBoundFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (!Inside(path)) {
    ++refused_;
    return zr::IoResult{5, "outside the test folder"};
  }
  ++written_;
  return RealFileSystem::WriteNewFile(path, bytes);
}

namespace {
// Both limits are allowed values: -1 against 0 to 6 gives "is -1, outside 0 to 6".
std::string Within(const char* what, int value, int low, int high) {
  if (value >= low && value <= high) return {};
  return std::string(what) + " is " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
         std::to_string(high);
}
// Open and the viewer make the first item current even in an empty section
// (nothing is read for it), so 1 is allowed there.
int FirstOrCount(int count) { return count == 0 ? 1 : count; }
}  // namespace

std::string DatasetBoundsFault(const zr::Dataset& d) {
  // Clamped so that a bad count still gives a sensible limit for the current item: -3 people
  // becomes 0, which allows 0 or 1.
  const int people = std::clamp<int>(d.personCount, 0, zr::kMaxRecords);
  const int events = std::clamp<int>(d.eventCount, 0, zr::kMaxRecords);
  const std::string faults[] = {
      Within("personCount", d.personCount, 0, zr::kMaxRecords),
      Within("eventCount", d.eventCount, 0, zr::kMaxRecords),
      Within("currentPerson", d.currentPerson, 0, FirstOrCount(people)),
      Within("currentEvent", d.currentEvent, 0, FirstOrCount(events)),
      Within("currentFaction", d.currentFaction, 0, zr::kCategoryEntries),
      Within("currentVocation", d.currentVocation, 0, zr::kCategoryEntries),
      Within("currentGroup", d.currentGroup, 0, zr::kCategoryEntries),
      Within("currentNation", d.currentNation, 0, zr::kCategoryEntries),
  };
  // The counts stand first in the array, so a bad count is reported before a current item that
  // depends on it.
  for (const std::string& fault : faults)
    if (!fault.empty()) return fault;
  return {};
}

// Equal years are in order; only a drop is a fault. Years 1500, 1500, 1490 report person 3 as
// coming after 1500. Fewer than two records always pass.
std::string DatasetOrderFault(const zr::Dataset& d) {
  for (int n = 2; n <= std::clamp<int>(d.personCount, 0, zr::kMaxRecords); ++n)
    if (d.Person(n).startYear < d.Person(n - 1).startYear)
      return "person " + std::to_string(n) + " (" + d.Person(n).name + ", " + std::to_string(d.Person(n).startYear) +
             ") comes after " + std::to_string(d.Person(n - 1).startYear);
  for (int n = 2; n <= std::clamp<int>(d.eventCount, 0, zr::kMaxRecords); ++n)
    if (d.Event(n).startYear < d.Event(n - 1).startYear)
      return "event " + std::to_string(n) + " (" + d.Event(n).name + ", " + std::to_string(d.Event(n).startYear) +
             ") comes after " + std::to_string(d.Event(n - 1).startYear);
  return {};
}

std::string YearRangeFault(const zr::Dataset& d) {
  // The limits themselves are inside. Start and end are both tested, so with a range of 1500 to
  // 1600 a life from 1590 to 1605 is a fault.
  auto outside = [&](int16_t year) { return year < d.minYear || year > d.maxYear; };
  const std::string range = " outside " + std::to_string(d.minYear) + " to " + std::to_string(d.maxYear);
  for (int n = 1; n <= std::clamp<int>(d.personCount, 0, zr::kMaxRecords); ++n)
    if (outside(d.Person(n).startYear) || outside(d.Person(n).endYear))
      return "person " + std::to_string(n) + " (" + d.Person(n).name + ", " + std::to_string(d.Person(n).startYear) +
             " to " + std::to_string(d.Person(n).endYear) + ")" + range;
  for (int n = 1; n <= std::clamp<int>(d.eventCount, 0, zr::kMaxRecords); ++n)
    if (outside(d.Event(n).startYear) || outside(d.Event(n).endYear))
      return "event " + std::to_string(n) + " (" + d.Event(n).name + ", " + std::to_string(d.Event(n).startYear) +
             " to " + std::to_string(d.Event(n).endYear) + ")" + range;
  return {};
}

// The size is checked first because the loops below read fixed positions.
std::string DesktopFault(const tk::CellGrid& cells) {
  if (cells.Rows() != tk::kScreenRows || cells.Columns() != tk::kScreenColumns)
    return "the screen is " + std::to_string(cells.Columns()) + "x" + std::to_string(cells.Rows());
  const tk::Cell desktop{' ', zr::kDesktopAttr};
  // Rows 1 to 3 and the last row are left out, so their contents never count as a fault. Elsewhere
  // a blank in the wrong attribute fails just as a stray character does.
  for (int row = 4; row <= tk::kScreenRows - 1; ++row)
    for (int col = 1; col <= tk::kScreenColumns; ++col)
      if (cells.At(col, row) != desktop) {
        const tk::Cell c = cells.At(col, row);
        return "cell " + std::to_string(col) + "," + std::to_string(row) + " holds character " +
               std::to_string(c.ch) + " attribute " + std::to_string(c.attr) + " over the desktop";
      }
  return {};
}

}  // namespace robust
