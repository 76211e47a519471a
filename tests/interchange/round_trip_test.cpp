// Export then import gives back the dataset file byte for byte: the shipped
// samples, a file whose texts hold every storable byte, and full tables
// with every text at its bound and every number at its limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset_file.h"
#include "interchange/csv_export.h"
#include "interchange/csv_import.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "robustness/hostile_dataset.h"
#include "support/sample_files.h"

namespace {

namespace fs = std::filesystem;
using zrtest::FileBytes;

std::string Listed(const zr::Diagnostics& d) {
  std::string text;
  for (const zr::Diagnostic& x : d.List()) text += zr::DiagnosticLine("in", x) + "\n";
  return text;
}

enum class Form { Csv, Json };

// The texts of a dataset that hold a NUL byte: the import keeps each and
// warns of it once.
size_t TextsWithNul(const zr::Dataset& d) {
  size_t n = 0;
  auto count = [&n](const std::string& text) { n += text.find('\0') != std::string::npos ? 1 : 0; };
  for (int i = 1; i <= d.personCount; ++i) {
    count(d.Person(i).name);
    count(d.Person(i).description1);
    count(d.Person(i).description2);
  }
  for (int i = 1; i <= d.eventCount; ++i) {
    count(d.Event(i).name);
    count(d.Event(i).description1);
    count(d.Event(i).description2);
  }
  for (const zr::CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (int k = 1; k <= zr::kCategoryEntries; ++k) count((*table)[k].name);
  return n;
}

// Only the warnings the import owes: one for each text holding a NUL, and
// `unusual` for values outside their usual ranges.
void ExpectOnlyOwedWarnings(const zr::Diagnostics& diagnostics, const zr::Dataset& original, size_t unusual) {
  EXPECT_EQ(diagnostics.Errors(), 0u) << Listed(diagnostics);
  size_t nul = 0;
  size_t kept = 0;
  for (const zr::Diagnostic& d : diagnostics.List()) {
    nul += d.message.find("holds a NUL character (U+0000); kept as code 0") != std::string::npos ? 1 : 0;
    kept += d.message.find("; kept, as a dataset file keeps it") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(nul, TextsWithNul(original)) << Listed(diagnostics);
  EXPECT_EQ(kept, unusual) << Listed(diagnostics);
  EXPECT_EQ(diagnostics.Warnings(), nul + kept) << Listed(diagnostics);
}

// The dataset file that an export of `zr1` in `form` imports as.
std::string ThroughForm(const std::string& zr1, Form form, size_t unusual) {
  auto original = std::make_unique<zr::Dataset>();
  EXPECT_TRUE(zr::ParseDataset(zr1, *original).ok());
  const std::string exported = form == Form::Csv ? zr::DatasetCsv(*original) : zr::DatasetJson(*original);
  auto imported = std::make_unique<zr::Dataset>();
  zr::Diagnostics diagnostics;
  const bool ok = form == Form::Csv ? zr::ReadCsvDataset(exported, diagnostics, *imported)
                                    : zr::ReadJsonDataset(exported, diagnostics, *imported);
  EXPECT_TRUE(ok) << Listed(diagnostics);
  ExpectOnlyOwedWarnings(diagnostics, *original, unusual);
  return ok ? zr::DatasetBytes(*imported) : std::string();
}

// The line where two files first differ, numbered from 1, or 0 when equal.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end() && ib == b.end()) return 0;
  return 1 + static_cast<int>(std::count(a.begin(), ia, '\n'));
}

void ExpectRoundTrip(const std::string& name, const std::string& zr1, size_t unusual = 0) {
  for (const Form form : {Form::Csv, Form::Json}) {
    SCOPED_TRACE(name);
    const std::string back = ThroughForm(zr1, form, unusual);
    EXPECT_EQ(FirstDifferentLine(back, zr1), 0) << name << (form == Form::Csv ? " through CSV" : " through JSON");
  }
}

TEST(RoundTrip, EveryShippedSample) {
  int samples = 0;
  for (const fs::path& path : zrtest::SampleFiles()) {
    ExpectRoundTrip(path.filename().string(), FileBytes(path));
    ++samples;
  }
  EXPECT_GE(samples, 4);
}

TEST(RoundTrip, TextsHoldingEveryStorableByte) { ExpectRoundTrip("hostile", robust::HostileDatasetBytes()); }

TEST(RoundTrip, AnEmptyDataset) {
  zr::Dataset d;
  ExpectRoundTrip("empty", zr::DatasetBytes(d));
}

// 600 people and 600 events out of year order, texts of random storable
// bytes at their bounds (blanks at their ends too), years and colours at
// their limits, every kind and link.
std::string FullDatasetBytes() {
  std::mt19937 engine(1200);
  auto text = [&engine](size_t length) {
    std::string t;
    while (t.size() < length) {
      const auto b = static_cast<char>(engine() % 256);
      if (b != 10 && b != 13 && b != 26) t += b;
    }
    if (engine() % 4 == 0) t.front() = ' ';
    if (engine() % 4 == 0) t.back() = ' ';
    return t;
  };
  auto year = [&engine] { return static_cast<int16_t>(static_cast<int>(engine() % 65536) - 32768); };
  auto link = [&engine] { return static_cast<int16_t>(1 + engine() % 20); };
  auto kind = [&engine] { return static_cast<zr::DateKind>(engine() % 3); };
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = 600;
  d->eventCount = 600;
  for (int n = 1; n <= 600; ++n) {
    zr::PersonRec& p = d->Person(n);
    p.name = text(20);
    p.startYear = n == 1 ? INT16_MIN : year();
    p.endYear = n == 1 ? INT16_MAX : year();
    p.startKind = kind();
    p.endKind = kind();
    p.description1 = text(50);
    p.description2 = n % 7 == 0 ? "" : text(50);
    p.faction = link();
    p.vocation = link();
    zr::EventRec& e = d->Event(n);
    e.name = text(20);
    e.startYear = year();
    e.endYear = year();
    e.startKind = kind();
    e.endKind = kind();
    e.description1 = text(50);
    e.description2 = text(50);
    e.group = link();
    e.nation1 = link();
    e.nation2 = link();
  }
  for (zr::CategoryTable* t : {&d->factions, &d->vocations, &d->groups, &d->nations})
    for (int k = 1; k <= 20; ++k) {
      (*t)[k].name = k == 20 ? "" : text(20);
      (*t)[k].color = static_cast<int16_t>((k - 1) % 16);
    }
  return zr::DatasetBytes(*d);
}

TEST(RoundTrip, FullTablesAtEveryBound) { ExpectRoundTrip("full", FullDatasetBytes()); }

// ------------------------------------------------------------ the forms written

std::string SmallDatasetBytes() {
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = 1;
  d->eventCount = 1;
  d->Person(1) = zr::PersonRec{"Dvor\xA0k, \"A.\"", 1841, 0, 1904, 1, "Composer", "", 2, 1};
  d->Event(1) = zr::EventRec{"New World", 1893, 2, 1893, 0, "", " Symphony", 1, 3, 20};
  d->factions[2] = zr::CategoryEntry{"Czech", 14};
  d->nations[3] = zr::CategoryEntry{"Bohemia", 12};
  d->nations[20] = zr::CategoryEntry{"Last", 0};
  d->factions[5] = zr::CategoryEntry{"", 3};    // no name, but a colour of its own
  d->groups[2] = zr::CategoryEntry{"Wars", 7};  // a name in the colour New gives
  return zr::DatasetBytes(*d);
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = text.find(end, at);
    lines.push_back(text.substr(at, next - at));
    if (next == std::string::npos) break;
    at = next + end.size();
  }
  return lines;
}

// An entry nobody has set (no name, the colour 7 that New gives) has no row:
// the import gives every entry it is not told of just that.
TEST(ExportForms, CsvHasAHeaderAndOneRowPerRecordAndSetEntry) {
  auto d = std::make_unique<zr::Dataset>();
  ASSERT_TRUE(zr::ParseDataset(SmallDatasetBytes(), *d).ok());
  const std::string csv = zr::DatasetCsv(*d);
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  const std::vector<std::string> lines = Lines(csv.substr(3), "\r\n");
  ASSERT_EQ(lines.size(), 1u + 1u + 1u + 5u);
  EXPECT_EQ(lines[0],
            "table,number,name,start,start_kind,end,end_kind,description1,description2,faction,faction_name,"
            "vocation,vocation_name,group,group_name,nation1,nation1_name,nation2,nation2_name,color,color_name");
  EXPECT_EQ(lines[1],
            "person,1,\"Dvor\xC3\xA1k, \"\"A.\"\"\",1841,exact,1904,approximate,Composer,,2,Czech,1,,,,,,,,,");
  EXPECT_EQ(lines[2], "event,1,New World,1893,reign,1893,exact,,\" Symphony\",,,,,1,,3,Bohemia,20,Last,,");
  EXPECT_EQ(lines[3], "faction,2,Czech,,,,,,,,,,,,,,,,,14,Yellow");
  EXPECT_EQ(lines[4], "faction,5,,,,,,,,,,,,,,,,,,3,Cyan");
  EXPECT_EQ(lines[5], "group,2,Wars,,,,,,,,,,,,,,,,,7,White");
  EXPECT_EQ(lines[6], "nation,3,Bohemia,,,,,,,,,,,,,,,,,12,LtRed");
  EXPECT_EQ(lines[7], "nation,20,Last,,,,,,,,,,,,,,,,,0,Black");
  // And back: the entries left out are unset again, the others as they were.
  auto back = std::make_unique<zr::Dataset>();
  zr::Diagnostics diagnostics;
  ASSERT_TRUE(zr::ReadCsvDataset(csv, diagnostics, *back)) << Listed(diagnostics);
  EXPECT_EQ(zr::DatasetBytes(*back), SmallDatasetBytes());
}

// The samples leave out more than half their category rows.
TEST(ExportForms, CsvOfASampleHasNoEmptyCategoryRows) {
  auto d = std::make_unique<zr::Dataset>();
  ASSERT_TRUE(zr::ParseDataset(FileBytes(fs::path(ZR_SOURCE_DIR) / "samples" / "greece.zr1"), *d).ok());
  const std::vector<std::string> lines = Lines(zr::DatasetCsv(*d).substr(3), "\r\n");
  size_t entries = 0;
  for (const std::string& line : lines) {
    for (const char* table : {"faction,", "vocation,", "group,", "nation,"}) {
      if (line.rfind(table, 0) != 0) continue;
      ++entries;
      EXPECT_EQ(line.find(",,,,,,,,,,,,,,,,,,7,White"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(lines.size(), 1u + 46u + 30u + entries);
  EXPECT_LT(entries, 40u);
}

TEST(ExportForms, JsonHoldsOneObjectOfSixTables) {
  auto d = std::make_unique<zr::Dataset>();
  ASSERT_TRUE(zr::ParseDataset(SmallDatasetBytes(), *d).ok());
  const std::vector<std::string> lines = Lines(zr::DatasetJson(*d), "\n");
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "{");
  EXPECT_EQ(lines[1], "  \"people\": [");
  EXPECT_EQ(lines[2],
            "    {\"number\":1,\"name\":\"Dvor\xC3\xA1k, \\\"A.\\\"\",\"startYear\":1841,\"startKind\":\"exact\","
            "\"startKindNumber\":0,\"endYear\":1904,\"endKind\":\"approximate\",\"endKindNumber\":1,"
            "\"description1\":\"Composer\",\"description2\":\"\",\"faction\":2,\"factionName\":\"Czech\","
            "\"vocation\":1,\"vocationName\":\"\"}");
  EXPECT_EQ(lines[3], "  ],");
  EXPECT_EQ(lines[4], "  \"events\": [");
  EXPECT_EQ(lines[7], "  \"factions\": [");
  EXPECT_EQ(lines[8], "    {\"number\":1,\"name\":\"\",\"color\":7,\"colorName\":\"White\"},");
  EXPECT_EQ(lines.back(), "}");
}

// Values only a hand-made file holds: the export keeps them as they are,
// and the import takes them back as they were, with a warning for each.
TEST(ExportForms, ValuesTheProgramDoesNotKnowAreWrittenAsNumbers) {
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = 1;
  d->Person(1) = zr::PersonRec{"Odd", 1, 7, 2, -1, "", "", 25, 0};
  d->factions[1].color = 99;
  const std::string csv = zr::DatasetCsv(*d);
  EXPECT_NE(csv.find("person,1,Odd,1,7,2,-1,,,25,,0,,,,,,,,,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("faction,1,,,,,,,,,,,,,,,,,,99,\r\n"), std::string::npos);
  auto back = std::make_unique<zr::Dataset>();
  zr::Diagnostics diagnostics;
  EXPECT_TRUE(zr::ReadCsvDataset(csv, diagnostics, *back)) << Listed(diagnostics);
  EXPECT_EQ(diagnostics.Errors(), 0u) << Listed(diagnostics);
  EXPECT_EQ(diagnostics.Warnings(), 5u) << Listed(diagnostics);  // two kinds, two links, a colour
  EXPECT_EQ(zr::DatasetBytes(*back), zr::DatasetBytes(*d));
}

// Every value the dataset reader takes where a kind, a link or a colour
// goes comes back from either form byte for byte.
TEST(RoundTrip, ValuesOutsideTheirUsualRanges) {
  constexpr int kKinds = 2;
  constexpr int kLinks = 20;
  constexpr int kColors = 15;
  const struct {
    const char* what;
    std::function<void(zr::Dataset&, int16_t)> set;
    int low;
    int high;  // the usual range: a value outside it is warned of
  } places[] = {
      {"a start kind", [](zr::Dataset& d, int16_t v) { d.Person(1).startKind = v; }, 0, kKinds},
      {"an end kind", [](zr::Dataset& d, int16_t v) { d.Event(1).endKind = v; }, 0, kKinds},
      {"a faction", [](zr::Dataset& d, int16_t v) { d.Person(1).faction = v; }, 1, kLinks},
      {"a vocation", [](zr::Dataset& d, int16_t v) { d.Person(1).vocation = v; }, 1, kLinks},
      {"a group", [](zr::Dataset& d, int16_t v) { d.Event(1).group = v; }, 1, kLinks},
      {"a first nation", [](zr::Dataset& d, int16_t v) { d.Event(1).nation1 = v; }, 1, kLinks},
      {"a second nation", [](zr::Dataset& d, int16_t v) { d.Event(1).nation2 = v; }, 1, kLinks},
      {"a colour", [](zr::Dataset& d, int16_t v) { d.nations[20].color = v; }, 0, kColors},
  };
  for (const auto& place : places) {
    for (const int16_t value : {int16_t{-32768}, int16_t{-1}, int16_t{0}, int16_t{3}, int16_t{16}, int16_t{21},
                                int16_t{255}, int16_t{32767}}) {
      auto d = std::make_unique<zr::Dataset>();
      d->personCount = 1;
      d->eventCount = 1;
      d->Person(1) = zr::PersonRec{"P", -50, 0, 10, 1, "", "", 1, 2};
      d->Event(1).name = "E";
      place.set(*d, value);
      const std::string zr1 = zr::DatasetBytes(*d);
      const bool unusual = value < place.low || value > place.high;
      ExpectRoundTrip(std::string(place.what) + " of " + std::to_string(value), zr1, unusual ? 1 : 0);
    }
  }
}

}  // namespace
