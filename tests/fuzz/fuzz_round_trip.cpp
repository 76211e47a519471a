// Any bytes the dataset reader takes, exported to CSV and to JSON and
// imported back, give the same dataset file byte for byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto dataset = std::make_unique<zr::Dataset>();
  if (!zr::ParseDataset(bytes, *dataset).ok()) return 0;
  fuzz::ExpectRoundTrip(*dataset, fuzz::Form::Csv);
  fuzz::ExpectRoundTrip(*dataset, fuzz::Form::Json);
  return 0;
}
