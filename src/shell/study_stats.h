// zr --stats FILE: the figures of a dataset's study history, one
// "name: value" line each, without a terminal.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_context.h"
#include "dataset/file_system.h"
#include "interchange/data_transfer.h"

namespace zr {

// The lines of --stats (in `summary`, one per line, without the last line
// end) for the dataset file `datasetFile`, its history found as a session
// would find it, at the UTC time `now`; or the errors and exit code 1.
TransferOutcome StudyStatsOf(FileSystem& files, const std::string& datasetFile, const StudySettings& settings,
                             int64_t now);

}  // namespace zr
