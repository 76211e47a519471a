// Any bytes through the dataset reader: it must not crash or touch memory
// outside its tables, and writing what it read, then reading that again, must
// give the same dataset and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "dataset/dataset.h"
#include "dataset/dataset_file.h"

namespace {

// Comparing the counts first keeps the loops, which run to a's counts, within b's records as well.
// Records are numbered from 1. A field added to the file format must be added here, or its loss
// goes unnoticed.
bool SameRecordFields(const zr::Dataset& a, const zr::Dataset& b) {
  if (a.personCount != b.personCount || a.eventCount != b.eventCount) return false;
  if (a.minYear != b.minYear || a.maxYear != b.maxYear) return false;
  for (int i = 1; i <= a.personCount; ++i) {
    const auto &p = a.Person(i), &q = b.Person(i);
    if (p.name != q.name || p.startYear != q.startYear || p.startKind != q.startKind || p.endYear != q.endYear ||
        p.endKind != q.endKind || p.description1 != q.description1 || p.description2 != q.description2 ||
        p.faction != q.faction || p.vocation != q.vocation)
      return false;
  }
  for (int i = 1; i <= a.eventCount; ++i) {
    const auto &e = a.Event(i), &f = b.Event(i);
    if (e.name != f.name || e.startYear != f.startYear || e.startKind != f.startKind || e.endYear != f.endYear ||
        e.endKind != f.endKind || e.description1 != f.description1 || e.description2 != f.description2 ||
        e.group != f.group || e.nation1 != f.nation1 || e.nation2 != f.nation2)
      return false;
  }
  // Both arrays list the tables in the same order, since they are compared by index.
  const zr::CategoryTable* ta[] = {&a.factions, &a.vocations, &a.groups, &a.nations};
  const zr::CategoryTable* tb[] = {&b.factions, &b.vocations, &b.groups, &b.nations};
  for (int t = 0; t < 4; ++t)
    for (int k = 1; k <= zr::kCategoryEntries; ++k)
      if ((*ta[t])[k].name != (*tb[t])[k].name || (*ta[t])[k].color != (*tb[t])[k].color) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto first = std::make_unique<zr::Dataset>();
  // Refusing the input is a valid result; the checks below concern accepted input.
  if (!zr::ParseDataset(bytes, *first).ok()) return 0;
  // These counts bound the loops in SameRecordFields, so they are checked before it runs.
  if (first->personCount < 0 || first->personCount > zr::kMaxRecords || first->eventCount < 0 ||
      first->eventCount > zr::kMaxRecords)
    std::abort();
  const std::string written = zr::DatasetBytes(*first);
  auto second = std::make_unique<zr::Dataset>();
  if (!zr::ParseDataset(written, *second).ok()) std::abort();
  if (!SameRecordFields(*first, *second)) std::abort();
  // The second writing is compared with the first, not with the fuzzer's input, so input that is
  // accepted but laid out differently from the writer's form still passes.
  if (zr::DatasetBytes(*second) != written) std::abort();
  return 0;
}
