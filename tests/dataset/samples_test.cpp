// The datasets shipped in samples/: each must load, write back unchanged,
// leave room on the timeline for people of the user's own, spell its names
// properly and give both kinds of quiz question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/random_source.h"
#include "dataset/category_lookup.h"
#include "dataset/dataset.h"
#include "dataset/dataset_file.h"
#include "quiz/question_builder.h"
#include "support/sample_files.h"
#include "support/test_app.h"
#include "timeline/chart_layout.h"
#include "timeline/color_schemes.h"
#include "text/cp437.h"

namespace {

namespace fs = std::filesystem;
using zrtest::SampleFiles;
using zrtest::FileBytes;

constexpr long kChartLimit = 65506;

// A shipped chart takes at most 80 % of the limit, so that people can be
// added inside a sample's span before the display refuses it.
bool WithinShippedShare(long bytes) { return bytes * 5 <= kChartLimit * 4; }

struct Sample {
  std::string name;
  std::string bytes;
  std::unique_ptr<zr::Dataset> dataset = std::make_unique<zr::Dataset>();
};

// Every shipped file, read by the program's own reader.
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> loaded;
    for (const fs::path& path : SampleFiles()) {
      Sample sample;
      sample.name = path.filename().string();
      sample.bytes = FileBytes(path);
      const zr::ParseResult result = zr::ParseDataset(sample.bytes, *sample.dataset);
      EXPECT_TRUE(result.ok()) << sample.name << " does not read";
      loaded.push_back(std::move(sample));
    }
    return loaded;
  }();
  return samples;
}

// Printable code page 437: no control character, no DEL, no no-break space.
bool PrintableText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<uint8_t>(c);
    return (b >= 32 && b < 127) || (b >= 128 && b < 255);
  });
}

std::string Utf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) out += zr::Cp437ToUtf8(static_cast<uint8_t>(c));
  return out;
}

const Sample* Find(const std::string& name) {
  for (const Sample& s : Samples())
    if (s.name == name) return &s;
  return nullptr;
}

TEST(Samples, AtLeastFourShortNamedFiles) {
  const std::vector<fs::path> files = SampleFiles();
  EXPECT_GE(files.size(), 4u);
  for (const fs::path& path : files) {
    // The program's name prompt takes at most 8 characters.
    EXPECT_LE(path.stem().string().size(), 8u) << path.filename();
    EXPECT_EQ(path.extension().string(), ".zr1");
  }
}

// The line where two files first differ, numbered from 1, or 0 when equal.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end() && ib == b.end()) return 0;
  return 1 + static_cast<int>(std::count(a.begin(), ia, '\n'));
}

TEST(Samples, WritingBackReproducesEachFileByteForByte) {
  for (const Sample& s : Samples()) {
    const std::string written = zr::DatasetBytes(*s.dataset);
    EXPECT_EQ(FirstDifferentLine(written, s.bytes), 0) << s.name << " differs from what the program writes";
    EXPECT_EQ(written.size(), s.bytes.size()) << s.name;
  }
}

TEST(Samples, CountsAndChartSizesFitTheLimits) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const zr::Dataset& d = *s.dataset;
    EXPECT_GE(d.personCount, 25);
    EXPECT_LE(d.personCount, 60);
    EXPECT_GE(d.eventCount, 15);
    EXPECT_LE(d.eventCount, 40);
    ASSERT_LE(d.minYear, d.maxYear);
    const long width = zr::ChartWidth(d);
    EXPECT_TRUE(WithinShippedShare(d.personCount * width * 2)) << d.personCount << " people on " << width << " columns";
    EXPECT_TRUE(WithinShippedShare(d.eventCount * width * 2)) << d.eventCount << " events on " << width << " columns";
  }
}

// The mark the chart draws on the column of a record's start year.
uint8_t StartMark(zr::DateKind kind, bool point) {
  if (point) return '*';
  switch (kind) {
    case zr::kApproximate: return '?';
    case zr::kReign: return 'R';
    default: return 195;  // the left tee
  }
}

// Both charts are built, every record drawn on its own line with its start
// mark on the column of its start year, in its category's colour, and no
// message says that a chart could not be made.
TEST(Samples, ChartsLayOutWithEveryRecordDrawn) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    zrtest::TestApp app;
    app.dataset() = *s.dataset;
    const zr::Dataset& d = app.dataset();
    std::optional<zr::TimelineCharts> charts = zr::LayOutCharts(app.dataset(), zr::SchemesOf(app.context())).charts;
    ASSERT_TRUE(charts.has_value());
    EXPECT_TRUE(app.term.Delays().empty()) << "a message was shown";
    EXPECT_EQ(charts->people.Lines(), d.personCount);
    EXPECT_EQ(charts->events.Lines(), d.eventCount);
    EXPECT_EQ(charts->people.Columns(), zr::ChartWidth(d));
    EXPECT_EQ(charts->events.Columns(), zr::ChartWidth(d));
    for (int n = 1; n <= d.personCount; ++n) {
      const zr::PersonRec& p = d.Person(n);
      ASSERT_EQ(charts->PersonPlace(n).line, n) << p.name;
      const tk::Cell mark = charts->people.At(p.startYear - d.minYear + 1, n);
      EXPECT_EQ(mark.ch, StartMark(p.startKind, false)) << p.name;
      EXPECT_EQ(mark.attr, zr::RecordColor(app.context(), zr::table::People, n)) << p.name;
    }
    for (int n = 1; n <= d.eventCount; ++n) {
      const zr::EventRec& e = d.Event(n);
      ASSERT_EQ(charts->EventPlace(n).line, n) << e.name;
      const tk::Cell mark = charts->events.At(e.startYear - d.minYear + 1, n);
      EXPECT_EQ(mark.ch, StartMark(e.startKind, e.startYear >= e.endYear)) << e.name;
      EXPECT_EQ(mark.attr, zr::RecordColor(app.context(), zr::table::Events, n)) << e.name;
    }
    zr::ReleaseCharts(charts);
  }
}

// Names, descriptions, kinds and the order the program keeps records in.
TEST(Samples, RecordsAreCompleteAndInOrder) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const zr::Dataset& d = *s.dataset;
    auto checkTexts = [](const auto& record, int n) {
      SCOPED_TRACE("record " + std::to_string(n) + " " + record.name);
      EXPECT_FALSE(record.name.empty());
      EXPECT_LE(record.name.size(), zr::kNameLimit);
      EXPECT_FALSE(record.description1.empty());
      EXPECT_LE(record.description1.size(), zr::kDescriptionLimit);
      EXPECT_LE(record.description2.size(), zr::kDescriptionLimit);
      EXPECT_TRUE(PrintableText(record.name + record.description1 + record.description2));
      for (zr::DateKind kind : {record.startKind, record.endKind}) {
        EXPECT_TRUE(kind >= zr::kNormal && kind <= zr::kReign) << kind;
      }
      EXPECT_LE(record.startYear, record.endYear);
    };
    for (int n = 1; n <= d.personCount; ++n) {
      checkTexts(d.Person(n), n);
      if (n > 1) {
        EXPECT_LE(d.Person(n - 1).startYear, d.Person(n).startYear) << n;
      }
    }
    for (int n = 1; n <= d.eventCount; ++n) {
      checkTexts(d.Event(n), n);
      if (n > 1) {
        EXPECT_LE(d.Event(n - 1).startYear, d.Event(n).startYear) << n;
      }
    }
  }
}

// Every text of a sample, as UTF-8: record names and descriptions, category names.
std::vector<std::string> AllTexts(const zr::Dataset& d) {
  std::vector<std::string> texts;
  auto add = [&](const auto& r) {
    for (const std::string* t : {&r.name, &r.description1, &r.description2}) texts.push_back(Utf8(*t));
  };
  for (int n = 1; n <= d.personCount; ++n) add(d.Person(n));
  for (int n = 1; n <= d.eventCount; ++n) add(d.Event(n));
  for (const zr::CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (int k = 1; k <= zr::kCategoryEntries; ++k) texts.push_back(Utf8((*table)[k].name));
  return texts;
}

bool AnyHolds(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// Names keep the accents of their own language where code page 437 has the
// letters; where it lacks one, the usual English form stands whole.
TEST(Samples, NamesKeepTheirAccents) {
  struct Spelling {
    const char* file;
    const char* proper;
    const char* bare;  // the form without accents, which must be gone
  };
  const Spelling spellings[] = {
      {"composer.zr1", "Niccolò Paganini", "Niccolo"},
      {"composer.zr1", "Frédéric Chopin", "Frederic"},
      {"composer.zr1", "César Franck", "Cesar"},
      {"composer.zr1", "born in Liège", "Liege"},
      {"composer.zr1", "Camille Saint-Saëns", "Saint-Saens"},
      {"composer.zr1", "Gabriel Fauré", "Gabriel Faure"},
      {"composer.zr1", "Der Freischütz", "Freischutz"},
      {"composer.zr1", "La bohème", "La boheme"},
      {"composer.zr1", "Pelléas et Mélisande", "Pelleas"},
      {"composer.zr1", "Esterházy", "Esterhazy"},
      {"composer.zr1", "Má vlast", "Ma vlast"},
      {"composer.zr1", "Antonin Dvorak", "Dvořák"},    // the code page has no ř
      {"composer.zr1", "Bedrich Smetana", "Bedřich"},  // nor here
      {"renaiss.zr1", "Cateau-Cambrésis", "Cambresis"},
      {"science.zr1", "Ambroise Paré", "Ambroise Pare"},
      {"science.zr1", "René Descartes", "Rene Descartes"},
      {"science.zr1", "Ole Roemer", "Romer"},  // nor ø
      {"science.zr1", "Roemer times the moons", "Romer times"},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(std::string(s.file) + ": " + s.proper);
    const Sample* sample = Find(s.file);
    ASSERT_NE(sample, nullptr);
    const std::vector<std::string> texts = AllTexts(*sample->dataset);
    EXPECT_TRUE(AnyHolds(texts, s.proper));
    EXPECT_FALSE(AnyHolds(texts, s.bare));
  }
}

// Years that the usual references give with "c." or as a range ("319/318
// BC") are marked approximate in the ancient samples.
TEST(Samples, UncertainAncientYearsAreApproximate) {
  struct Dates {
    const char* file;
    const char* name;
    bool person;
    zr::DateKind startKind;
    zr::DateKind endKind;
  };
  const zr::DateKind c = zr::kApproximate, exact = zr::kNormal;
  const Dates dates[] = {
      {"greece.zr1", "Darius I", true, c, exact},          {"greece.zr1", "Peisistratus", true, c, c},
      {"greece.zr1", "Aeschylus", true, c, c},             {"greece.zr1", "Sophocles", true, c, c},
      {"greece.zr1", "Euripides", true, c, c},             {"greece.zr1", "Pyrrhus", true, c, exact},
      {"greece.zr1", "Archimedes", true, c, c},            {"greece.zr1", "Solon's reforms", false, c, c},
      {"greece.zr1", "Cleisthenes' reforms", false, c, c}, {"greece.zr1", "Aristotle's Lyceum", false, c, c},
      {"rome.zr1", "Livia", true, c, exact},               {"laterome.zr1", "Julian", true, c, exact},
  };
  for (const Dates& want : dates) {
    SCOPED_TRACE(std::string(want.file) + ": " + want.name);
    const Sample* sample = Find(want.file);
    ASSERT_NE(sample, nullptr);
    const zr::Dataset& d = *sample->dataset;
    int found = 0;
    auto check = [&](const auto& r) {
      if (r.name != want.name) return;
      ++found;
      EXPECT_EQ(r.startKind, want.startKind);
      EXPECT_EQ(r.endKind, want.endKind);
    };
    if (want.person) {
      for (int n = 1; n <= d.personCount; ++n) check(d.Person(n));
    } else {
      for (int n = 1; n <= d.eventCount; ++n) check(d.Event(n));
    }
    EXPECT_EQ(found, 1);
  }
}

// Named entries carry distinct colours the category editor offers; entries
// nobody uses are empty with colour 7; every link names a named entry.
TEST(Samples, CategoryTablesAreNamedAndEveryLinkHitsOne) {
  const std::set<int> palette = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const zr::Dataset& d = *s.dataset;
    const std::vector<std::pair<const char*, const zr::CategoryTable*>> tables = {
        {"factions", &d.factions}, {"vocations", &d.vocations},
        {"groups", &d.groups},     {"nations", &d.nations}};
    for (const auto& [tableName, table] : tables) {
      SCOPED_TRACE(tableName);
      std::set<int> colours;
      int named = 0;
      for (int k = 1; k <= zr::kCategoryEntries; ++k) {
        const zr::CategoryEntry& entry = (*table)[k];
        if (entry.name.empty()) {
          EXPECT_EQ(entry.color, 7) << "entry " << k;
          continue;
        }
        ++named;
        EXPECT_TRUE(PrintableText(entry.name)) << entry.name;
        EXPECT_TRUE(palette.count(entry.color)) << entry.name << " colour " << entry.color;
        EXPECT_TRUE(colours.insert(entry.color).second) << entry.name << " repeats colour " << entry.color;
      }
      EXPECT_GE(named, 2);
    }
    auto expectNamed = [](const zr::CategoryTable& table, int link, const std::string& who) {
      EXPECT_TRUE(zr::CategoryTable::IsLink(link)) << who << " link " << link;
      EXPECT_FALSE(zr::LinkedName(table, link).empty()) << who << " link " << link;
    };
    for (int n = 1; n <= d.personCount; ++n) {
      const zr::PersonRec& p = d.Person(n);
      expectNamed(d.factions, p.faction, p.name);
      expectNamed(d.vocations, p.vocation, p.name);
    }
    for (int n = 1; n <= d.eventCount; ++n) {
      const zr::EventRec& e = d.Event(n);
      expectNamed(d.groups, e.group, e.name);
      expectNamed(d.nations, e.nation1, e.name);
      expectNamed(d.nations, e.nation2, e.name);
    }
  }
}

// What a game needs: a person with at least four contemporaries and at least
// one who is not, and single-year events in at least five different years.
TEST(Samples, HoldWhatBothKindsOfQuestionNeed) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const zr::Dataset& d = *s.dataset;
    int askable = 0;
    for (int p = 1; p <= d.personCount; ++p) {
      int near = 0, far = 0;
      for (int c = 1; c <= d.personCount; ++c) {
        if (c == p) continue;
        (zr::IsContemporary(d, p, c) ? near : far) += 1;
      }
      if (near >= 4 && far >= 1) ++askable;
    }
    EXPECT_GE(askable, 6);
    std::set<int> singleYears;
    for (int n = 1; n <= d.eventCount; ++n) {
      if (d.Event(n).startYear == d.Event(n).endYear) singleYears.insert(d.Event(n).startYear);
    }
    EXPECT_GE(singleYears.size(), 5u);
  }
}

template <typename Build>
std::optional<zr::Question> FirstBuilt(Build build, const zr::Dataset& d, zr::RandomSource& random) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (auto question = build(d, random, 1)) return question;
  }
  return std::nullopt;
}

TEST(Samples, GiveAnEventYearAndAContemporaryQuestion) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const zr::Dataset& d = *s.dataset;
    zr::StdRandomSource random;
    random.Seed(20240229);

    const auto events = FirstBuilt(zr::BuildEventYearQuestion, d, random);
    ASSERT_TRUE(events.has_value());
    const int16_t asked = d.Event(events->CorrectRecord()).startYear;
    for (int16_t e : events->choices) {
      ASSERT_TRUE(e >= 1 && e <= d.eventCount);
      EXPECT_EQ(d.Event(e).startYear, d.Event(e).endYear);
      if (e != events->CorrectRecord()) {
        EXPECT_NE(d.Event(e).startYear, asked);
      }
    }

    const auto people = FirstBuilt(zr::BuildContemporaryQuestion, d, random);
    ASSERT_TRUE(people.has_value());
    const std::string& title = people->title;
    int askedAbout = 0;
    for (int p = 1; p <= d.personCount; ++p) {
      const std::string tail = ": Who was not a contemporary of " + d.Person(p).name;
      if (title.size() >= tail.size() && title.compare(title.size() - tail.size(), tail.size(), tail) == 0) {
        askedAbout = p;
      }
    }
    ASSERT_NE(askedAbout, 0) << title;
    int strangers = 0;
    for (int16_t c : people->choices) {
      ASSERT_TRUE(c >= 1 && c <= d.personCount);
      if (!zr::IsContemporary(d, askedAbout, c)) {
        ++strangers;
        EXPECT_EQ(c, people->CorrectRecord());
      }
    }
    EXPECT_EQ(strangers, 1);
  }
}

}  // namespace
