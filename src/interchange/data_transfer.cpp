/*
 * Carries out an export or an import from file to file. Both check the file names and an existing
 * output first, then read the input, convert it in memory and write only when that worked, so a
 * refused or faulty input leaves the output untouched. Nothing is printed here: messages, summary
 * and exit code travel back in a TransferOutcome. The steps that can fail early return an optional
 * outcome, where an empty one means go on.
 */
#include "interchange/data_transfer.h"

#include <cerrno>
#include <memory>

#include "dataset/dataset_file.h"
#include "interchange/csv_export.h"
#include "interchange/csv_import.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "interchange/record_fields.h"
#include "interchange/text_position.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

bool EndsWith(std::string_view path, std::string_view extension) {
  // The path must be longer than the extension, so a file named just ".csv" has none.
  return path.size() > extension.size() && SameWord(path.substr(path.size() - extension.size()), extension);
}

// Why a file could not be read whole, or "" when it was. No data file of a
// dataset comes near the limit of the dataset files.
std::string ReadProblem(const ReadResult& read) {
  switch (read.status) {
    case ReadResult::Status::Read: return {};
    case ReadResult::Status::Failed: return read.io.what;
    case ReadResult::Status::TooLarge: return "larger than " + std::to_string(kMaxDatasetBytes / kMegabyte) + " MB";
    case ReadResult::Status::Interrupted: return "interrupted";
  }
  return {};
}

std::string Exists(const std::string& path) { return ShownPath(path) + " exists; --force replaces it"; }

std::string Plural(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Display lays out a timeline only for a dataset with at least one person
// and one event; a file without one of them is written all the same, with a
// word on what it still needs.
std::string TimelineNote(const Dataset& d) {
  // A dataset with both people and events, or with neither, gets no note.
  if (d.personCount > 0 && d.eventCount == 0)
    return "zr: note: the file has no events; Display and Open show its timeline once it has at least one "
           "(a row with type event, or Event > Add)";
  if (d.eventCount > 0 && d.personCount == 0)
    return "zr: note: the file has no people; Display and Open show its timeline once it has at least one "
           "(a row with type person, or People > Add)";
  return {};
}

}  // namespace

std::string ShownPath(std::string_view path) { return PrintableText(path); }

// Puts "zr: " in front, so callers pass the line without it.
TransferOutcome TransferFailure(std::string line) {
  TransferOutcome outcome;
  outcome.exitCode = 1;
  outcome.errors.push_back("zr: " + std::move(line));
  return outcome;
}

// Refuses to replace what is there unless asked to, before anything is read.
std::optional<TransferOutcome> RefusedReplace(FileSystem& files, const TransferRequest& request) {
  // A stream has no earlier contents to replace, so it needs no --force.
  if (request.force || OutputIsStream(files, request)) return std::nullopt;
  if (files.Exists(request.output)) return TransferFailure(Exists(request.output));
  return std::nullopt;
}

bool OutputIsStream(FileSystem& files, const TransferRequest& request) {
  return request.output == kStandardOutputName || files.IsStream(request.output);
}

// The outcome of a write that did not work; nothing of it is left.
TransferOutcome TransferWriteFailure(const std::string& path, const IoResult& io) {
  // Reached when a file appeared between the check in RefusedReplace and the write; the user gets
  // the same message as from that check.
  if (io.osError == EEXIST) return TransferFailure(Exists(path));
  if (path == kStandardOutputName) return TransferFailure("cannot write standard output (" + io.what + ")");
  std::string line = "cannot write " + ShownPath(path) + " (" + io.what + ")";
  // A kept copy means the new contents do exist under another name, so the message must not say
  // that nothing was written.
  line += io.keptCopy.empty() ? "; nothing was written" : "; the complete file is " + ShownPath(io.keptCopy);
  return TransferFailure(line);
}

// Writes the output: through the safe save when it may replace a file,
// else as a new file, which fails rather than replace one made meanwhile.
IoResult WriteTransferOutput(FileSystem& files, const TransferRequest& request, std::string_view bytes) {
  // Standard output is tested before force, since its name must not be taken for that of a file to
  // replace.
  if (request.output == kStandardOutputName) return files.WriteStandardOutput(bytes);
  return request.force ? files.WriteFileSafely(request.output, bytes) : files.WriteNewFile(request.output, bytes);
}

std::string DatasetContents(const Dataset& d) {
  // The counts must not be negative, as the cast would turn -1 into a huge number. ReadDatasetFile
  // refuses such counts.
  return Plural(static_cast<size_t>(d.personCount), "person", "people") + ", " +
         Plural(static_cast<size_t>(d.eventCount), "event", "events");
}

// The dataset file's bytes read into a dataset, or the reason why not.
std::optional<TransferOutcome> ReadDatasetFile(FileSystem& files, const std::string& path, Dataset& dataset) {
  std::string bytes;
  if (const std::string problem = ReadProblem(files.ReadFile(path, bytes, kMaxDatasetBytes)); !problem.empty())
    return TransferFailure("cannot read " + ShownPath(path) + " (" + problem + ")");
  const ParseResult parsed = ParseDataset(bytes, dataset);
  if (parsed.status == ParseResult::Status::BadNumber) {
    const TextPosition at = PositionOf(bytes, parsed.offset);
    // The field shown runs from the faulty offset to the next space or control character. The cast
    // to unsigned char keeps bytes above 127 from comparing as negative and ending it early.
    size_t end = parsed.offset;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) > 32 && bytes[end] != 26) ++end;
    // At most 40 bytes are quoted, so that a long run without a blank does not flood the message.
    // The cut comes before the conversion to UTF-8: in code page 437 each byte is one character,
    // so none is split.
    const std::string field = bytes.substr(parsed.offset, std::min<size_t>(end - parsed.offset, 40));
    TransferOutcome outcome;
    outcome.exitCode = 1;
    outcome.errors.push_back(DiagnosticLine(
        path, Diagnostic{true, parsed.offset, at, "'" + Cp437ToUtf8Text(field) + "' is not a number of 16 bits"}));
    return outcome;
  }
  if (parsed.status == ParseResult::Status::CountRefused) {
    TransferOutcome outcome;
    outcome.exitCode = 1;
    outcome.errors.push_back(
        DiagnosticLine(path, Diagnostic{true,
                                        kWholeInput,
                                        {parsed.badPeople ? 1 : 2, 1},
                                        std::to_string(parsed.badCount) + (parsed.badPeople ? " people" : " events") +
                                            " (a dataset holds 0 to 600)"}));
    return outcome;
  }
  return std::nullopt;
}

std::optional<DataFormat> DataFormatOf(std::string_view path) {
  if (EndsWith(path, ".csv")) return DataFormat::Csv;
  if (EndsWith(path, ".json")) return DataFormat::Json;
  return std::nullopt;
}

TransferOutcome ExportData(FileSystem& files, const TransferRequest& request) {
  const bool stream = OutputIsStream(files, request);
  // The extension counts for a stream as well: one whose name ends in .json gets JSON. CSV is the
  // choice only for a stream whose name says nothing.
  std::optional<DataFormat> format = DataFormatOf(request.output);
  if (!format && stream) format = DataFormat::Csv;
  if (!format)
    return TransferFailure(ShownPath(request.output) + ": the extension names no data format (.csv or .json)");
  if (auto refused = RefusedReplace(files, request)) return *refused;
  // On the heap, as a whole dataset is a large object for the stack.
  auto dataset = std::make_unique<Dataset>();
  if (auto failed = ReadDatasetFile(files, request.input, *dataset)) return *failed;
  const std::string bytes = *format == DataFormat::Csv ? DatasetCsv(*dataset) : DatasetJson(*dataset);
  if (const IoResult io = WriteTransferOutput(files, request, bytes); !io.ok())
    return TransferWriteFailure(request.output, io);
  TransferOutcome outcome = WroteOutcome(request, stream, *dataset);
  // Only a CSV file is opened by programs that run such texts as formulas. The warning joins the
  // messages but leaves the exit code alone, since the file was written.
  if (*format == DataFormat::Csv) {
    if (const FormulaTexts formulas = FormulaLikeTexts(*dataset); formulas.count > 0) {
      outcome.errors.push_back("zr: warning: " + ShownPath(request.output) + ": " +
                               Plural(formulas.count, "text begins", "texts begin") +
                               " with =, +, - or @, which a spreadsheet may run as a formula (the first in '" +
                               PrintableText(formulas.firstName) + "'); written unchanged");
    }
  }
  return outcome;
}

TransferOutcome WroteOutcome(const TransferRequest& request, bool stream, const Dataset& dataset) {
  TransferOutcome outcome;
  const std::string shown = request.output == kStandardOutputName ? "standard output" : ShownPath(request.output);
  outcome.summary = "zr: wrote " + shown + ": " + DatasetContents(dataset);
  // When the data itself goes to a stream, the summary must go to standard error or it would end
  // up among the data.
  outcome.summaryToStandardError = stream;
  return outcome;
}

TransferOutcome ImportData(FileSystem& files, const TransferRequest& request) {
  // The format comes from the input's name alone; the contents are not looked at to guess it.
  const std::optional<DataFormat> format = DataFormatOf(request.input);
  if (!format)
    return TransferFailure(ShownPath(request.input) + ": the extension names no data format (.csv or .json)");
  if (!EndsWith(request.output, ".zr1"))
    return TransferFailure(ShownPath(request.output) + ": a dataset file ends in .zr1");
  // Comes before the read, so that a large input is not read and checked only to be refused.
  if (auto refused = RefusedReplace(files, request)) return *refused;
  std::string bytes;
  if (const std::string problem = ReadProblem(files.ReadFile(request.input, bytes, kMaxDatasetBytes)); !problem.empty())
    return TransferFailure("cannot read " + ShownPath(request.input) + " (" + problem + ")");

  auto dataset = std::make_unique<Dataset>();
  Diagnostics diagnostics;
  const bool built = *format == DataFormat::Csv ? ReadCsvDataset(bytes, diagnostics, *dataset)
                                                : ReadJsonDataset(bytes, diagnostics, *dataset);
  TransferOutcome outcome;
  // Every error is listed; warnings up to a screenful.
  constexpr size_t kWarningsShown = 100;
  // Errors do not use up this allowance. With 130 warnings the first 100 are listed, and the line
  // after the loop says that 30 more are not shown.
  size_t warningsLeft = kWarningsShown;
  for (const Diagnostic& d : diagnostics.Sorted()) {
    if (!d.error && warningsLeft == 0) continue;
    if (!d.error) --warningsLeft;
    outcome.errors.push_back(DiagnosticLine(request.input, d));
  }
  if (diagnostics.Warnings() > kWarningsShown)
    outcome.errors.push_back("zr: " + Plural(diagnostics.Warnings() - kWarningsShown, "more warning", "more warnings") +
                             " not shown");
  // The dataset must not be written in this case, as it may be filled only in part.
  if (!built) {
    outcome.exitCode = 1;
    if (diagnostics.Full()) outcome.errors.push_back("zr: too many errors; the rest of the file was not checked");
    outcome.errors.push_back("zr: nothing written: " + Plural(diagnostics.Errors(), "error", "errors") + " in " +
                             ShownPath(request.input));
    return outcome;
  }
  // Without force the bytes go through WriteTransferOutput, which makes a new file and fails if
  // one is there by now.
  const IoResult io = request.force ? WriteDataset(files, request.output, *dataset)
                                    : WriteTransferOutput(files, request, DatasetBytes(*dataset));
  if (!io.ok()) {
    TransferOutcome failed = TransferWriteFailure(request.output, io);
    // The import's own messages go in front, so that warnings about the input are not lost when
    // the write fails.
    failed.errors.insert(failed.errors.begin(), outcome.errors.begin(), outcome.errors.end());
    return failed;
  }
  outcome.summary = "zr: wrote " + ShownPath(request.output) + ": " + DatasetContents(*dataset);
  // Counts the warnings that were not listed as well.
  if (diagnostics.Warnings() > 0) outcome.summary += " (" + Plural(diagnostics.Warnings(), "warning", "warnings") + ")";
  // The note is listed with the messages, but the import still counts as a success.
  if (const std::string note = TimelineNote(*dataset); !note.empty()) outcome.errors.push_back(note);
  return outcome;
}

}  // namespace zr
