/*
 * Turns a dataset file into picture bytes and hands them to the transfer helpers for writing.
 * Refusals come before the work they would waste: first the extension, then a replacement that is
 * not allowed, then a failed read or a dataset with no records. The picture is drawn wholly in
 * memory, so a drawing failure returns before WriteTransferOutput is reached.
 */
#include "pictures/picture_export.h"

#include <memory>

#include "pictures/drawing.h"
#include "pictures/drawing_request.h"

namespace zr {

std::optional<std::string> PictureBytes(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                        std::string& error) {
  return Draw(PictureRequest(dataset, options, format), error);
}

TransferOutcome ExportPicture(FileSystem& files, const TransferRequest& request, PictureOptions options) {
  const std::optional<PictureFormat> format = PictureFormatOf(request.output);
  if (!format) {
    return TransferFailure(ShownPath(request.output) + ": the extension names no picture format (.svg, .png or .pdf)");
  }
  if (auto refused = RefusedReplace(files, request)) return *refused;
  auto dataset = std::make_unique<Dataset>();
  if (auto failed = ReadDatasetFile(files, request.input, *dataset)) return *failed;
  if (dataset->personCount <= 0 && dataset->eventCount <= 0) {
    return TransferFailure(ShownPath(request.input) + " has no people and no events to draw; nothing was written");
  }
  // The options came by value, so falling back to the input path as title does not change the
  // caller's copy.
  if (options.title.empty()) options.title = request.input;
  std::string why;
  const std::optional<std::string> bytes = PictureBytes(*dataset, options, *format, why);
  if (!bytes) return TransferFailure("cannot draw " + ShownPath(request.output) + ": " + why + "; nothing was written");
  if (const IoResult io = WriteTransferOutput(files, request, *bytes); !io.ok()) {
    return TransferWriteFailure(request.output, io);
  }
  return WroteOutcome(request, OutputIsStream(files, request), *dataset);
}

}  // namespace zr
