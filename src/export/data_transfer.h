// `zr --export OUT FILE.zr1` for the data formats and `zr --import IN
// OUT.zr1`: a dataset file to CSV or JSON and back, with nothing written
// when anything is wrong and no file replaced unless asked.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/file_system.h"

namespace zr {

enum class DataFormat { Csv, Json };

// The format a path's extension names (".csv", ".json", in any case).
std::optional<DataFormat> DataFormatOf(std::string_view path);

struct TransferRequest {
  std::string input;
  std::string output;
  bool force = false;  // an existing output file may be replaced
};

struct TransferOutcome {
  int exitCode = 0;                 // 0 done, 1 nothing written
  std::vector<std::string> errors;  // lines for standard error: warnings and errors
  std::string summary;              // a line for standard output when done
};

// Writes the dataset file `input` as CSV or JSON, by the extension of `output`.
TransferOutcome ExportData(FileSystem& files, const TransferRequest& request);

// Reads `input` (CSV or JSON, by its extension) and writes the dataset file
// `output`, which must end in ".zr1", through the same safe save as File > Save.
TransferOutcome ImportData(FileSystem& files, const TransferRequest& request);

}  // namespace zr
