// What the data format fuzz targets share: a dataset through CSV or JSON
// and back, which must give the same dataset file byte for byte.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "dataset/dataset.h"
#include "dataset/dataset_file.h"
#include "interchange/csv_export.h"
#include "interchange/csv_import.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"

namespace fuzz {

enum class Form { Csv, Json };

inline bool Import(Form form, const std::string& text, zr::Dataset& dataset) {
  zr::Diagnostics diagnostics;
  return form == Form::Csv ? zr::ReadCsvDataset(text, diagnostics, dataset)
                           : zr::ReadJsonDataset(text, diagnostics, dataset);
}

// Exports `dataset` in `form` and imports it back: the import must take it
// without an error and give the same dataset file. Aborts otherwise.
inline void ExpectRoundTrip(const zr::Dataset& dataset, Form form) {
  const std::string zr1 = zr::DatasetBytes(dataset);
  const std::string text = form == Form::Csv ? zr::DatasetCsv(dataset) : zr::DatasetJson(dataset);
  auto back = std::make_unique<zr::Dataset>();
  if (!Import(form, text, *back)) std::abort();
  if (zr::DatasetBytes(*back) != zr1) std::abort();
}

}  // namespace fuzz
