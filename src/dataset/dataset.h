// The one dataset of the program: up to 600 people and 600 events, four
// category tables of 20 entries each, and the dataset-wide state.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dataset/file_system.h"

namespace zr {

inline constexpr int16_t kMaxRecords = 600;
inline constexpr int16_t kCategoryEntries = 20;
inline constexpr size_t kNameLimit = 20;
inline constexpr size_t kDescriptionLimit = 50;
inline constexpr size_t kFileNameLimit = 32;

// How a year is qualified: 0 exact, 1 approximate, 2 a year of a reign. Other
// values can come from a file; they are kept as read and shown as exact.
using DateKind = int16_t;
inline constexpr DateKind kNormal = 0;
inline constexpr DateKind kApproximate = 1;
inline constexpr DateKind kReign = 2;

struct PersonRec {
  std::string name;
  int16_t startYear = 0;
  DateKind startKind = 0;
  int16_t endYear = 0;
  DateKind endKind = 0;
  std::string description1;
  std::string description2;
  int16_t faction = 1;
  int16_t vocation = 1;
  bool selected = false;
};

struct EventRec {
  std::string name;
  int16_t startYear = 0;
  DateKind startKind = 0;
  int16_t endYear = 0;
  DateKind endKind = 0;
  std::string description1;
  std::string description2;
  int16_t group = 1;
  int16_t nation1 = 1;
  int16_t nation2 = 1;
  bool selected = false;
};

struct CategoryEntry {
  std::string name;  // at most 20 characters; empty for an unnamed entry
  int16_t color = 7;
  bool selected = false;
};

// Exactly 20 entries, numbered 1 to 20.
struct CategoryTable {
  std::array<CategoryEntry, kCategoryEntries> entries{};

  CategoryEntry& operator[](int k) { return entries[static_cast<size_t>(k - 1)]; }
  const CategoryEntry& operator[](int k) const { return entries[static_cast<size_t>(k - 1)]; }
  static bool IsLink(int k) { return k >= 1 && k <= kCategoryEntries; }
};

// The kMaxRecords records of one table, blank until written, indexed from
// 0, as a std::array of them would be. Their storage is made at the first
// access, so an empty dataset that nothing has read (the one the program
// starts with) costs neither the memory nor the time of 600 blank records.
// Once made it stays: an assignment copies or moves the records into it,
// so a reference to a record stays good as long as the table.
template <typename Rec>
class RecordTable {
 public:
  using value_type = Rec;
  using Records = std::array<Rec, kMaxRecords>;

  RecordTable() = default;
  RecordTable(const RecordTable& other)
      : records_(other.records_ ? std::make_unique<Records>(*other.records_) : nullptr) {}
  RecordTable(RecordTable&& other) noexcept = default;
  RecordTable& operator=(const RecordTable& other) {
    if (this == &other) return *this;
    if (!other.records_) {
      if (records_) Clear();
    } else if (records_) {
      *records_ = *other.records_;
    } else {
      records_ = std::make_unique<Records>(*other.records_);
    }
    return *this;
  }
  RecordTable& operator=(RecordTable&& other) noexcept {
    if (this == &other) return *this;
    if (!records_)
      records_ = std::move(other.records_);
    else if (other.records_)
      *records_ = std::move(*other.records_);
    else
      Clear();
    return *this;
  }
  ~RecordTable() = default;

  Rec& operator[](size_t i) { return Storage()[i]; }
  const Rec& operator[](size_t i) const { return Storage()[i]; }
  Rec* data() { return Storage().data(); }
  const Rec* data() const { return Storage().data(); }
  typename Records::iterator begin() { return Storage().begin(); }
  typename Records::iterator end() { return Storage().end(); }
  static constexpr size_t size() { return kMaxRecords; }
  // Whether the records' storage has been made.
  bool HasStorage() const { return records_ != nullptr; }

 private:
  // Made at the first access, a reading one too: the records are there
  // from then on, as they would be in an array.
  Records& Storage() const {
    if (!records_) records_ = std::make_unique<Records>();
    return *records_;
  }
  void Clear() noexcept {
    for (Rec& r : *records_) r = Rec{};
  }
  mutable std::unique_ptr<Records> records_;
};

struct Dataset {
  std::string fileName;
  // The file `fileName` as it was read by Open or written by the last save,
  // so that Save sees when another program changed it meanwhile; unknown
  // (not `exists`) after New.
  FileStamp onDisk;
  bool dirty = false;
  bool loaded = false;
  int16_t minYear = 9999;
  int16_t maxYear = -9999;
  int16_t personCount = 0;
  int16_t eventCount = 0;
  bool peopleOrMode = true;
  bool eventsOrMode = true;
  RecordTable<PersonRec> people;
  CategoryTable factions;
  CategoryTable vocations;
  RecordTable<EventRec> events;
  CategoryTable nations;
  CategoryTable groups;
  int16_t currentPerson = 0;
  int16_t currentEvent = 0;
  int16_t currentFaction = 0;
  int16_t currentVocation = 0;
  int16_t currentGroup = 0;
  int16_t currentNation = 0;

  // Records are numbered from 1.
  PersonRec& Person(int n) { return people[static_cast<size_t>(n - 1)]; }
  const PersonRec& Person(int n) const { return people[static_cast<size_t>(n - 1)]; }
  EventRec& Event(int n) { return events[static_cast<size_t>(n - 1)]; }
  const EventRec& Event(int n) const { return events[static_cast<size_t>(n - 1)]; }
};

// Widens the year range to take in `year`; nothing ever narrows it.
void WidenYearRange(Dataset& dataset, int16_t year);

// Cuts a text to its bound.
std::string Bounded(std::string text, size_t limit);

}  // namespace zr
