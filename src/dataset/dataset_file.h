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

struct ParseResult {
  enum class Status {
    Read,          // the whole file was read
    BadNumber,     // a number field is not a decimal integer of 16 bits
    CountRefused,  // a count lies outside 0 to 600; nothing was read
  };
  Status status = Status::Read;
  size_t offset = 0;      // BadNumber: where the field's characters begin
  bool badPeople = true;  // CountRefused: the people's count (else the events')
  int16_t badCount = 0;   // CountRefused: the count as read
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
// number raises RuntimeError (2 for a missing file, 106 for a bad number);
// a refused count is returned.
ParseResult ReadDataset(FileSystem& files, const std::string& path, Dataset& dataset);

// Writes the dataset to `path` so that a failure leaves any old file as it
// was; on success `dirty` becomes false.
IoResult WriteDataset(FileSystem& files, const std::string& path, Dataset& dataset);

}  // namespace zr
