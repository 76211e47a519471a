// Any bytes through the JSON import: no crash, no access outside a table, and
// a file it accepts exports and imports back to the same dataset file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto dataset = std::make_unique<zr::Dataset>();
  if (!fuzz::Import(fuzz::Form::Json, text, *dataset)) return 0;
  if (dataset->personCount < 0 || dataset->personCount > zr::kMaxRecords || dataset->eventCount < 0 ||
      dataset->eventCount > zr::kMaxRecords)
    std::abort();
  fuzz::ExpectRoundTrip(*dataset, fuzz::Form::Json);
  return 0;
}
