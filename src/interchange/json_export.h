// The whole dataset as one JSON object.
#pragma once
#include <string>

#include "dataset/dataset.h"

namespace zr {

// {"people": [...], "events": [...], "factions": [...], "vocations": [...],
//  "groups": [...], "nations": [...]}, one record or entry per line, texts
// in UTF-8, kinds as words and as numbers, links and colours as numbers and
// as names.
std::string DatasetJson(const Dataset& dataset);

}  // namespace zr
