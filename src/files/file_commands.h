// The File menu's dataset commands: Open, New, Save and WriteAs.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_context.h"

namespace zr {

void OpenDataset(AppContext& ctx);
// What Open does once a file is chosen: reads `path` (a refused file leaves
// the program without a dataset, with a message), shows the timeline (unless
// `showTimeline` is false), enables the dataset items and writes the log
// line. Also used for the file named on the command line.
void OpenDatasetFile(AppContext& ctx, const std::string& path, bool showTimeline = true);
void NewDataset(AppContext& ctx);
// Save writes over the file the dataset came from (asking first), WriteAs
// asks for a name; Save without a file name works as WriteAs.
enum class StoreAs : uint8_t { SameFile, NewName };
void StoreDataset(AppContext& ctx, StoreAs as);

}  // namespace zr
