// The one dataset of the program: up to 600 people and 600 events, four
// category tables of 20 entries each, and the dataset-wide state.
#pragma once
#include <array>
#include <cstdint>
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
  std::array<PersonRec, kMaxRecords> people{};
  CategoryTable factions;
  CategoryTable vocations;
  std::array<EventRec, kMaxRecords> events{};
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
