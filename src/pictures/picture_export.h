// The timeline of a dataset as a picture: an SVG, a PNG or the pages of a
// PDF, made from the dataset and a few options and nothing else.
#pragma once
#include <optional>
#include <string>

#include "dataset/dataset.h"
#include "dataset/file_system.h"
#include "interchange/data_transfer.h"
#include "pictures/picture_options.h"

namespace zr {

// The widest PNG Cairo can draw, in pixels.
inline constexpr int kWidestPng = 32767;

// The picture's bytes, or nothing with `error` saying why (a PNG too wide
// for its resolution, a drawing failure).
std::optional<std::string> PictureBytes(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                        std::string& error);

// `zr --export OUT FILE.zr1` for the pictures: reads the dataset file and
// writes its picture in the format of OUT's extension, titled with the
// file's name. The picture appears whole or not at all (written to a
// temporary file beside it and renamed), and an existing OUT is replaced
// only when the request allows it. A dataset without records is refused.
TransferOutcome ExportPicture(FileSystem& files, const TransferRequest& request, PictureOptions options);

}  // namespace zr
