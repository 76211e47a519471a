// The timeline of a dataset drawn as an SVG, a PNG or the pages of a PDF,
// its texts measured and set by Pango.
#pragma once
#include <optional>
#include <string>

#include "dataset/dataset.h"
#include "pictures/picture_options.h"

namespace zr {

// The picture's bytes, or nothing with `error` saying why (a PNG too wide
// for its resolution, a drawing failure).
std::optional<std::string> DrawPicture(const Dataset& dataset, const PictureOptions& options, PictureFormat format,
                                       std::string& error);

}  // namespace zr
