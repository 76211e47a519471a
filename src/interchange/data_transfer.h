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
  std::string output;  // "-": standard output
  bool force = false;  // an existing output file may be replaced
};

// The name that stands for standard output as OUT.
inline constexpr std::string_view kStandardOutputName = "-";

struct TransferOutcome {
  int exitCode = 0;                 // 0 done, 1 nothing written
  std::vector<std::string> errors;  // lines for standard error: warnings and errors
  std::string summary;              // a line for standard output when done
  // The output went to standard output or another stream, where the summary
  // would mix with it: the summary goes to standard error.
  bool summaryToStandardError = false;
};

// Writes the dataset file `input` as CSV or JSON, by the extension of `output`;
// standard output ("-") and a stream (a device, a FIFO, a socket) whose name
// names no format get CSV.
TransferOutcome ExportData(FileSystem& files, const TransferRequest& request);

// The steps every export shares, for the other exporters (the pictures).
// A failure: exit code 1 and the line, with "zr: " in front.
TransferOutcome TransferFailure(std::string line);
// Refuses to replace an existing output unless asked to, before anything is
// read. Standard output and a stream are written into, never replaced.
std::optional<TransferOutcome> RefusedReplace(FileSystem& files, const TransferRequest& request);
// Reads the dataset file at `path`, or says why it cannot be read.
std::optional<TransferOutcome> ReadDatasetFile(FileSystem& files, const std::string& path, Dataset& dataset);
// Writes the output: to standard output for "-"; through the safe save when
// it may replace a file; else as a new file, which fails rather than replace
// one made meanwhile. A file appears whole or not at all.
IoResult WriteTransferOutput(FileSystem& files, const TransferRequest& request, std::string_view bytes);
// Whether the output is standard output or a stream.
bool OutputIsStream(FileSystem& files, const TransferRequest& request);
// The outcome of a write that did not work; nothing of it is left.
TransferOutcome TransferWriteFailure(const std::string& path, const IoResult& io);
// The outcome of an export done: "zr: wrote OUT: 3 people, 1 event", on
// standard error when OUT is a stream.
TransferOutcome WroteOutcome(const TransferRequest& request, bool stream, const Dataset& dataset);
// "3 people, 1 event"
std::string DatasetContents(const Dataset& dataset);
// A path as it may be shown on a terminal.
std::string ShownPath(std::string_view path);

// Reads `input` (CSV or JSON, by its extension) and writes the dataset file
// `output`, which must end in ".zr1", through the same safe save as File > Save.
TransferOutcome ImportData(FileSystem& files, const TransferRequest& request);

}  // namespace zr
