// The timeline of a dataset as a picture: an SVG, a PNG or the pages of a
// PDF, made from the dataset and a few options and nothing else.
#pragma once
#include <optional>
#include <string>

#include "dataset/dataset.h"
#include "dataset/file_system.h"
#include "export/picture_options.h"

namespace zr {

// The widest PNG Cairo can draw, in pixels.
inline constexpr int kWidestPng = 32767;

// The picture's bytes, or nothing with `error` saying why (a PNG too wide
// for its resolution, a drawing failure).
std::optional<std::string> PictureBytes(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                        std::string& error);

// Reads the dataset at `datasetPath` and writes its picture to `outPath`, in
// the format of its extension. The picture appears whole or not at all: it is
// written to a temporary file beside it and renamed. False with `error` (a
// line naming the file and what is wrong) when anything fails; a dataset
// without records is refused.
bool ExportPicture(const std::string& datasetPath, const std::string& outPath, const PictureOptions& options,
                   FileSystem& files, std::string& error);

// The text of a name as valid UTF-8: an invalid byte or a control character
// becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace zr
