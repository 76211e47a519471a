#include "shell/export_command.h"

#include "pictures/picture_export.h"

namespace zr {

TransferOutcome ExportFile(FileSystem& files, const TransferRequest& request, const PictureOptions& options) {
  if (DataFormatOf(request.output)) return ExportData(files, request);
  if (PictureFormatOf(request.output)) return ExportPicture(files, request, options);
  // Standard output, or a stream named without an extension: CSV.
  if (OutputIsStream(files, request)) return ExportData(files, request);
  return TransferFailure(ShownPath(request.output) +
                         ": the extension names no export format (.csv, .json, .svg, .png or .pdf)");
}

}  // namespace zr
