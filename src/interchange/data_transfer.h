// `zr --export OUT FILE.zr1` for the data formats and `zr --import IN
// OUT.zr1`: a dataset file to CSV or JSON and back, with nothing written
// when anything is wrong and no file replaced unless asked.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dataset.h"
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

// The steps every export shares, for the other exporters (the pictures).
// A failure: exit code 1 and the line, with "zr: " in front.
TransferOutcome TransferFailure(std::string line);
// Refuses to replace an existing output unless asked to, before anything is read.
std::optional<TransferOutcome> RefusedReplace(FileSystem& files, const TransferRequest& request);
// Reads the dataset file at `path`, or says why it cannot be read.
std::optional<TransferOutcome> ReadDatasetFile(FileSystem& files, const std::string& path, Dataset& dataset);
// Writes the output: through the safe save when it may replace a file, else
// as a new file, which fails rather than replace one made meanwhile.
IoResult WriteTransferOutput(FileSystem& files, const TransferRequest& request, std::string_view bytes);
// The outcome of a write that did not work; nothing of it is left.
TransferOutcome TransferWriteFailure(const std::string& path, const IoResult& io);
// "3 people, 1 event"
std::string DatasetContents(const Dataset& dataset);
// A path as it may be shown on a terminal.
std::string ShownPath(std::string_view path);

// Reads `input` (CSV or JSON, by its extension) and writes the dataset file
// `output`, which must end in ".zr1", through the same safe save as File > Save.
TransferOutcome ImportData(FileSystem& files, const TransferRequest& request);

}  // namespace zr
