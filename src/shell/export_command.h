// `zr --export OUT FILE.zr1`: one option for every export, the exporter
// chosen by OUT's extension: the data formats (.csv, .json) or the pictures
// of the timeline (.svg, .png, .pdf).
#pragma once
#include "dataset/file_system.h"
#include "interchange/data_transfer.h"
#include "pictures/picture_options.h"

namespace zr {

// The picture options matter only to the pictures.
TransferOutcome ExportFile(FileSystem& files, const TransferRequest& request, const PictureOptions& options);

}  // namespace zr
