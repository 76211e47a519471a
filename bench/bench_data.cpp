/*
 * Builds the benchmark datasets from one random engine with a fixed seed, passed by reference
 * through the helpers, so the order of the draws is part of the result: adding or moving one
 * changes what follows it. Records are filled first, then the ends of the axis are pinned, then
 * both tables are sorted, and the category tables draw last.
 */
#include "bench/bench_data.h"

#include <algorithm>
#include <random>

namespace zrbench {
namespace {

// Letters, digits, punctuation and a few code-page-437 letters beyond ASCII.
std::string TextOf(std::mt19937& engine, size_t length) {
  static constexpr char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,;:-'()"
      "\x81\x82\x84\x8A\x94\x99\xA4";
  // sizeof counts the closing zero byte, so the last usable index is sizeof - 2.
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string text(length, ' ');
  for (char& c : text) c = kChars[pick(engine)];
  text.front() = 'A' + static_cast<char>(engine() % 26);
  return text;
}

int16_t YearIn(std::mt19937& engine, int low, int high) {
  return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(engine));
}

zr::DateKind KindOf(std::mt19937& engine) {
  // Of the ten remainders, 0 to 6 give normal, 7 and 8 approximate, and 9 a reign.
  const auto r = engine() % 10;
  return r < 7 ? zr::kNormal : (r < 9 ? zr::kApproximate : zr::kReign);
}

int16_t EntryOf(std::mt19937& engine) { return static_cast<int16_t>(1 + engine() % zr::kCategoryEntries); }

template <typename Record>
void FillCommon(std::mt19937& engine, Record& r, const Shape& shape) {
  r.name = TextOf(engine, zr::kNameLimit);
  r.startYear = YearIn(engine, shape.firstYear, shape.lastYear);
  // Drawn from the start year upwards, so no record ends before it begins.
  r.endYear = YearIn(engine, r.startYear, shape.lastYear);
  r.startKind = KindOf(engine);
  r.endKind = KindOf(engine);
  r.description1 = TextOf(engine, zr::kDescriptionLimit);
  r.description2 = TextOf(engine, zr::kDescriptionLimit);
  r.selected = true;
}

void NameTable(std::mt19937& engine, zr::CategoryTable& table) {
  for (int k = 1; k <= zr::kCategoryEntries; ++k) {
    table[k].name = TextOf(engine, zr::kNameLimit);
    // Runs through 1 to 15 and never gives 0: entry 14 gets 15, entry 15 gets 1.
    table[k].color = static_cast<int16_t>(k % 15 + 1);
    table[k].selected = true;
  }
}

template <typename Record>
void SortByStart(Record* first, Record* last) {
  std::stable_sort(first, last, [](const Record& a, const Record& b) { return a.startYear < b.startYear; });
}

}  // namespace

zr::Dataset MakeDataset(const Shape& shape) {
  std::mt19937 engine(20240611);
  zr::Dataset d;
  d.personCount = shape.people;
  d.eventCount = shape.events;
  for (int n = 1; n <= shape.people; ++n) {
    zr::PersonRec& p = d.Person(n);
    FillCommon(engine, p, shape);
    p.faction = EntryOf(engine);
    p.vocation = EntryOf(engine);
  }
  for (int n = 1; n <= shape.events; ++n) {
    zr::EventRec& e = d.Event(n);
    FillCommon(engine, e, shape);
    e.group = EntryOf(engine);
    e.nation1 = EntryOf(engine);
    e.nation2 = EntryOf(engine);
  }
  // The axis spans the whole shape, whatever years were drawn.
  d.Person(1).startYear = shape.firstYear;
  // Must precede the sorting, which may move record 1; the shape needs at least one person and one
  // event.
  d.Event(1).endYear = shape.lastYear;
  SortByStart(d.people.data(), d.people.data() + shape.people);
  SortByStart(d.events.data(), d.events.data() + shape.events);
  NameTable(engine, d.factions);
  NameTable(engine, d.vocations);
  NameTable(engine, d.groups);
  NameTable(engine, d.nations);
  d.minYear = shape.firstYear;
  d.maxYear = shape.lastYear;
  d.currentPerson = 1;
  d.currentEvent = 1;
  d.loaded = true;
  return d;
}

// The context refers to the other members, and ctx is declared last, so it is destroyed before
// them.
BenchApp::BenchApp() { ctx = std::make_unique<zr::AppContext>(ui, log, printer, files, random); }

}  // namespace zrbench
