// The ".zr1" dataset file: a positional, line-oriented text file holding the
// two counts, every person and event, and the four category tables.
//
// The writer is a pure function of the dataset (DatasetBytes) plus a safe
// write through the file layer; the reader parses bytes (ParseDataset) and
// ReadDataset adds the file around it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "dataset/file_system.h"

namespace zr {

// The file's bytes for a dataset: CR LF line ends, 248 lines plus 8 per
// person and 9 per event. Counts outside 0 to 600 are written as the nearest
// bound, so nothing outside the tables is ever read.
std::string DatasetBytes(const Dataset& dataset);

// The largest file Open reads: a dataset at its limits, every text at its
// longest, takes well under 1 MB, and lines longer than a field are cut.
inline constexpr uint64_t kMegabyte = uint64_t{1024} * 1024;
inline constexpr uint64_t kMaxDatasetBytes = 16 * kMegabyte;

struct ParseResult {
  enum class Status {
    Read,          // the whole file was read
    BadNumber,     // a number field is not a decimal integer of 16 bits
    CountRefused,  // a count lies outside 0 to 600; nothing was read
    TooLarge,      // the file is larger than kMaxDatasetBytes; nothing was read
    Interrupted,   // the program was asked to end during the read; nothing was read
  };
  Status status = Status::Read;
  size_t offset = 0;      // BadNumber: where the field's characters begin
  bool badPeople = true;  // CountRefused: the people's count (else the events')
  int16_t badCount = 0;   // CountRefused: the count as read
  uint64_t fileSize = 0;  // TooLarge: the file's size, 0 for a pipe or device
  FileStamp stamp;        // Read by ReadDataset: the file as it was read
  bool ok() const { return status == Status::Read; }
};

// Fills the dataset from a file's bytes: resets the year range and widens it
// with every record's years, reads the counts, the records and the four
// tables, and marks every record and entry selected. Reading stops at a
// Ctrl-Z (code 26); a file that ends early gives empty texts and zeros.
// Lines may end in CR LF, LF alone or CR alone. Only the year range, the
// counts, the records and the tables are touched; after a refused count both
// counts are 0 and no record or entry is changed.
ParseResult ParseDataset(std::string_view bytes, Dataset& dataset);

// Reads the file at `path` into the dataset. An input/output error or a bad
// number raises RuntimeError (2 for a missing file, 3 when its folder is
// missing too, 106 for a bad number); a refused count, a file too large and
// an interrupted read are returned and leave the dataset as it was.
ParseResult ReadDataset(FileSystem& files, const std::string& path, Dataset& dataset);

// Writes the dataset to `path` so that a failure leaves any old file as it
// was; on success `dirty` becomes false. When a file with several names
// could not be rewritten in place, the complete copy that was kept is given
// the first free rescue name beside it (IoResult::keptCopy says which).
IoResult WriteDataset(FileSystem& files, const std::string& path, Dataset& dataset);

// The file that takes a dataset's changes when they cannot go to the file
// itself: "greece.zr1" gives "greece.save.zr1" in the same folder, so that
// the file pick list of Open shows it; a dataset without a name gives
// "zr-rescue.zr1" in the current folder. The nth choice (n from 1) when the
// earlier ones are taken: "greece.save2.zr1", "greece.save3.zr1", ...
std::string RescueFileName(const std::string& datasetFile, int n = 1);
inline constexpr int kRescueNameChoices = 100;

}  // namespace zr
