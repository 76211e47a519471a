#include "pictures/picture_export.h"

#include <memory>

#include "pictures/drawing.h"

namespace zr {

std::optional<std::string> PictureBytes(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                        std::string& error) {
  const DrawingFunctions* drawing = Drawing(error);
  if (!drawing) return std::nullopt;
  return drawing->picture(dataset, options, format, error);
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
  if (options.title.empty()) options.title = request.input;
  std::string why;
  const std::optional<std::string> bytes = PictureBytes(*dataset, options, *format, why);
  if (!bytes) return TransferFailure("cannot draw " + ShownPath(request.output) + ": " + why + "; nothing was written");
  if (const IoResult io = WriteTransferOutput(files, request, *bytes); !io.ok()) {
    return TransferWriteFailure(request.output, io);
  }
  TransferOutcome outcome;
  outcome.summary = "zr: wrote " + ShownPath(request.output) + ": " + DatasetContents(*dataset);
  return outcome;
}

std::string ValidUtf8(std::string_view text) {
  static constexpr const char* kReplacement = "\xEF\xBF\xBD";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t code = 0;
    if (c < 0x80) {
      length = 1;
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kLeast[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
            code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

}  // namespace zr
