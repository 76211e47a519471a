/*
 * Checks the dataset's text format in both directions: DatasetBytes turns records into lines and
 * ParseDataset reads them back. The first group works in memory, with helpers that build a file
 * line by line, and compares fields, bytes or the offset of a bad number. The DatasetFileOnDisk
 * group takes such contents through ReadDataset and WriteDataset, on a real file system or one
 * made to fail at a chosen step. Reading reports trouble by throwing RuntimeError, writing by
 * returning an IoResult. The relative names in that group rely on TempDir's folder being the
 * current one.
 */
#include "dataset/dataset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dataset/io_error.h"
#include "support/failing_file_system.h"
#include "support/test_app.h"

namespace {

using zr::Dataset;
using zr::ParseResult;

// Puts the line end after the last line too: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string out;
  for (const auto& line : lines) out += line + std::string(end);
  return out;
}

// Undoes Lines. Text after the last CR LF is not returned as a line but fails the check below; a
// lone CR or LF stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// Datasets are big; keep them off the stack.
std::unique_ptr<Dataset> NewDataset() { return std::make_unique<Dataset>(); }

// One person and one event, as in the file format's example.
std::unique_ptr<Dataset> ExampleDataset() {
  // Has to agree with kExampleHead, which spells out the same records as lines. Records and table
  // entries count from 1, and description2 is left unset because the file shows it as an empty
  // line.
  auto d = NewDataset();
  d->personCount = 1;
  d->eventCount = 1;
  zr::PersonRec& alda = d->Person(1);
  alda.name = "Alda";
  alda.startYear = -520;
  alda.startKind = 1;
  alda.endYear = -455;
  alda.endKind = 0;
  alda.description1 = "scribe of the lower city";
  alda.faction = 3;
  alda.vocation = 1;
  zr::EventRec& fire = d->Event(1);
  fire.name = "Harbour fire";
  fire.startYear = -500;
  fire.startKind = 2;
  fire.endYear = -498;
  fire.endKind = 0;
  fire.group = 2;
  fire.nation1 = 4;
  fire.nation2 = 4;
  d->factions[1].name = "River people";
  d->factions[1].color = 14;
  return d;
}

// The first 25 lines of the example's file, up to its first faction. A block opens with its number
// negated, an empty description still takes up a line, and the PEOPLE marker ends in a blank that
// the writer must reproduce.
const std::vector<std::string> kExampleHead = {
    "1 -- Number of people in file",
    "1 -- Number of events in file",
    "=== PEOPLE ",
    "-1",
    "Alda",
    "-520 1",
    "-455 0",
    "scribe of the lower city",
    "",
    "3",
    "1",
    "=== EVENTS",
    "-1",
    "Harbour fire",
    "-500 2",
    "-498 0",
    "",
    "",
    "2",
    "4",
    "4",
    "=== FACTIONS",
    "-1",
    "River people",
    "14",
};

// The four category sections of a dataset whose tables are unnamed, colour 7.
std::vector<std::string> PlainTables() {
  // Gives 4 x (1 + 20 x 3) = 244 lines. With the two counts and the markers for people and events,
  // that makes the 248 lines of an empty dataset.
  std::vector<std::string> lines;
  for (const char* marker : {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS", "=== NATIONS"}) {
    lines.push_back(marker);
    for (int k = 1; k <= 20; ++k) {
      lines.push_back("-" + std::to_string(k));
      lines.push_back("");
      lines.push_back("7");
    }
  }
  return lines;
}

// The first list is taken by value, so the caller's own list is not changed.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A file holding one person with the given block lines (after "-1"), no events.
std::string OnePersonFile(const std::vector<std::string>& block) {
  std::vector<std::string> lines = {"1 -- Number of people in file", "0 -- Number of events in file",
                                    "=== PEOPLE ", "-1"};
  lines = Concat(lines, block);
  lines.push_back("=== EVENTS");
  return Lines(Concat(lines, PlainTables()));
}

ParseResult Parse(const std::string& bytes, Dataset& d) { return zr::ParseDataset(bytes, d); }

TEST(DatasetFile, EmptyDatasetIs248LinesAndReadsBackEmpty) {
  auto empty = NewDataset();
  const std::string bytes = zr::DatasetBytes(*empty);
  const auto lines = SplitCrLf(bytes);
  ASSERT_EQ(lines.size(), 248u);
  EXPECT_EQ(lines, Concat({"0 -- Number of people in file", "0 -- Number of events in file", "=== PEOPLE ",
                           "=== EVENTS"},
                          PlainTables()));

  auto read = NewDataset();
  // Set to a plausible range beforehand, so the check below shows that reading resets it.
  read->minYear = 100;
  read->maxYear = 200;
  ASSERT_TRUE(Parse(bytes, *read).ok());
  EXPECT_EQ(read->personCount, 0);
  EXPECT_EQ(read->eventCount, 0);
  // With no records the lowest year lies above the highest, a range that holds no year.
  EXPECT_EQ(read->minYear, 9999);
  EXPECT_EQ(read->maxYear, -9999);
  for (auto* table : {&read->factions, &read->vocations, &read->groups, &read->nations})
    for (int k = 1; k <= 20; ++k) {
      EXPECT_EQ((*table)[k].name, "");
      EXPECT_EQ((*table)[k].color, 7);
      EXPECT_TRUE((*table)[k].selected);
    }
}

TEST(DatasetFile, ExampleIsWrittenLineForLine) {
  const auto lines = SplitCrLf(zr::DatasetBytes(*ExampleDataset()));
  // A person takes 8 lines: number, name, two year lines, two descriptions and two links. An event
  // takes 9, as it has three links.
  ASSERT_EQ(lines.size(), 248u + 8 + 9);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 25), kExampleHead);
  EXPECT_EQ(lines[25], "-2");
  EXPECT_EQ(lines.back(), "7");
  EXPECT_EQ(lines[lines.size() - 3], "-20");
  // The factions' marker is at index 21 and their 20 entries of three lines fill 22 to 81, so the
  // next marker stands at 82.
  EXPECT_EQ(lines[22 + 60], "=== OCCUPATIONS");
}

TEST(DatasetFile, ExampleReadsIntoItsFields) {
  std::vector<std::string> tables = PlainTables();
  // Index 0 is the marker and 1 the number "-1", so 2 and 3 are the first faction's name and
  // colour. Only 21 lines of the head are used below, because the tables bring their own FACTIONS
  // marker.
  tables[2] = "River people";
  tables[3] = "14";
  const std::string bytes =
      Lines(Concat(std::vector<std::string>(kExampleHead.begin(), kExampleHead.begin() + 21), tables));
  auto d = NewDataset();
  ASSERT_TRUE(Parse(bytes, *d).ok());
  ASSERT_EQ(d->personCount, 1);
  ASSERT_EQ(d->eventCount, 1);
  const zr::PersonRec& p = d->Person(1);
  EXPECT_EQ(p.name, "Alda");
  EXPECT_EQ(p.startYear, -520);
  EXPECT_EQ(p.startKind, 1);
  EXPECT_EQ(p.endYear, -455);
  EXPECT_EQ(p.endKind, 0);
  EXPECT_EQ(p.description1, "scribe of the lower city");
  EXPECT_EQ(p.description2, "");
  EXPECT_EQ(p.faction, 3);
  EXPECT_EQ(p.vocation, 1);
  // The file has no line for this; reading switches it on for the records it takes in.
  EXPECT_TRUE(p.selected);
  const zr::EventRec& e = d->Event(1);
  EXPECT_EQ(e.name, "Harbour fire");
  EXPECT_EQ(e.startYear, -500);
  EXPECT_EQ(e.startKind, 2);
  EXPECT_EQ(e.endYear, -498);
  EXPECT_EQ(e.endKind, 0);
  EXPECT_EQ(e.description1, "");
  EXPECT_EQ(e.group, 2);
  EXPECT_EQ(e.nation1, 4);
  EXPECT_EQ(e.nation2, 4);
  EXPECT_TRUE(e.selected);
  EXPECT_EQ(d->factions[1].name, "River people");
  EXPECT_EQ(d->factions[1].color, 14);
  EXPECT_EQ(d->factions[2].name, "");
  // Both limits come from Alda, since the fire's years, -500 to -498, lie within hers.
  EXPECT_EQ(d->minYear, -520);
  EXPECT_EQ(d->maxYear, -455);
  EXPECT_EQ(bytes.substr(0, 200), zr::DatasetBytes(*d).substr(0, 200));
}

TEST(DatasetFile, RewritingAFileJustReadGivesItByteForByte) {
  auto d = ExampleDataset();
  d->personCount = 3;
  d->Person(2) = d->Person(1);
  // The name of 20 and the description of 50 characters are the longest that are kept, and the
  // years are the two ends of the 16-bit range. All must pass without being cut or wrapped.
  d->Person(2).name = std::string(20, 'N');
  d->Person(2).description1 = std::string(50, 'd');
  d->Person(2).description2 = "  blanks kept  ";
  d->Person(2).startYear = -32768;
  d->Person(2).endYear = 32767;
  d->Person(3).name = "\x80\x9a\xe1 \xfe";  // code page 437 bytes
  d->Person(3).startKind = 7;                 // kinds and links outside their ranges stay
  d->Person(3).endKind = -1;
  d->Person(3).faction = 0;
  d->Person(3).vocation = 25;
  d->Event(1).nation2 = -3;
  d->nations[20].name = "Last";
  d->nations[20].color = 99;
  const std::string bytes = zr::DatasetBytes(*d);

  auto read = NewDataset();
  ASSERT_TRUE(Parse(bytes, *read).ok());
  EXPECT_EQ(zr::DatasetBytes(*read), bytes);
  // Reading neither corrects nor refuses a kind or link that is out of range; otherwise saving a
  // file just opened would change it.
  EXPECT_EQ(read->Person(3).startKind, 7);
  EXPECT_EQ(read->Person(3).vocation, 25);
  EXPECT_EQ(read->minYear, -32768);
  EXPECT_EQ(read->maxYear, 32767);
}

TEST(DatasetFile, LongTextsAreCutAndTheRestOfTheirLineSkipped) {
  const std::string name20(20, 'a');
  // Of 25 characters 20 are kept, and of 53 and 60 each 50. If the surplus were not skipped, it
  // would be read as the next field, and the 4 and 5 would not land in faction and vocation.
  const std::string bytes = OnePersonFile({std::string(25, 'b'), "1 0", "2 0", std::string(50, 'c') + "XYZ",
                                           std::string(60, 'e'), "4", "5"});
  auto d = NewDataset();
  ASSERT_TRUE(Parse(bytes, *d).ok());
  EXPECT_EQ(d->Person(1).name, std::string(20, 'b'));
  EXPECT_EQ(d->Person(1).description1, std::string(50, 'c'));
  EXPECT_EQ(d->Person(1).description2, std::string(50, 'e'));
  EXPECT_EQ(d->Person(1).faction, 4);
  EXPECT_EQ(d->Person(1).vocation, 5);

  // A name of exactly 20 characters leaves only the line end to skip; skipping one line too many
  // would shift the fields after it.
  ASSERT_TRUE(Parse(OnePersonFile({name20, "1 0", "2 0", "", "", "1", "1"}), *d).ok());
  EXPECT_EQ(d->Person(1).name, name20);
}

TEST(DatasetFile, CountLinesNeedOnlyTheirNumber) {
  const std::string full = zr::DatasetBytes(*ExampleDataset());
  // Replaces just the first line, up to its CR LF. Writing puts the usual wording back, so both
  // variants come out as the full file.
  std::string bare = full;
  bare.replace(0, bare.find("\r\n"), "1");
  std::string words = full;
  words.replace(0, words.find("\r\n"), "1 people, and more words");
  for (const std::string* variant : {&bare, &words}) {
    auto d = NewDataset();
    ASSERT_TRUE(Parse(*variant, *d).ok());
    EXPECT_EQ(zr::DatasetBytes(*d), full);
  }
}

TEST(DatasetFile, NumbersMayBeSplitByTabsAndBlanksAndFollowedByText) {
  // The start line gives year -520 and kind 1. Blanks and tabs before and between the numbers do
  // not matter, and the words after the second are dropped with the rest of the line.
  const std::string bytes =
      OnePersonFile({"Alda", " \t -520\t\t 1   approx, says the chronicle", "-455     0", "", "", "\t3\t", "  1"});
  auto d = NewDataset();
  ASSERT_TRUE(Parse(bytes, *d).ok());
  const zr::PersonRec& p = d->Person(1);
  EXPECT_EQ(p.startYear, -520);
  EXPECT_EQ(p.startKind, 1);
  EXPECT_EQ(p.endYear, -455);
  EXPECT_EQ(p.endKind, 0);
  EXPECT_EQ(p.faction, 3);
  EXPECT_EQ(p.vocation, 1);
}

TEST(DatasetFile, AYearLineWithOneNumberShiftsEveryLaterField) {
  // The kind comes from the next line, whose rest is skipped; from then on
  // each field is read one line further down, until the events' marker
  // stands where a number should.
  const std::string bytes = OnePersonFile({"Alda", "-520", "-455 0", "8 2 x", "second", "3", "1"});
  auto d = NewDataset();
  const ParseResult result = Parse(bytes, *d);
  EXPECT_EQ(result.status, ParseResult::Status::BadNumber);
  // The offset is where the bad word begins, counted in bytes from the start of the file.
  EXPECT_EQ(result.offset, bytes.find("=== EVENTS"));
  const zr::PersonRec& p = d->Person(1);
  EXPECT_EQ(p.startYear, -520);
  EXPECT_EQ(p.startKind, -455);
  EXPECT_EQ(p.endYear, 8);
  EXPECT_EQ(p.endKind, 2);
  EXPECT_EQ(p.description1, "second");
  EXPECT_EQ(p.description2, "3");
  EXPECT_EQ(p.faction, 1);

  // When the shifted field lands on a description, the text is a bad number.
  const std::string words = OnePersonFile({"Alda", "-520", "-455 0", "scribe", "", "3", "1"});
  const ParseResult wordsResult = Parse(words, *d);
  EXPECT_EQ(wordsResult.status, ParseResult::Status::BadNumber);
  EXPECT_EQ(wordsResult.offset, words.find("scribe"));
}

TEST(DatasetFile, CtrlZEndsTheFileWhereverItStands) {
  const std::string full = zr::DatasetBytes(*ExampleDataset());
  const size_t cut = full.find("lower");
  // The mark goes into the middle of a description. What stands before it is kept, and the fields
  // after it read as though the file ended there.
  const std::string bytes = full.substr(0, cut) + "\x1a" + full.substr(cut);
  auto d = NewDataset();
  ASSERT_TRUE(Parse(bytes, *d).ok());
  EXPECT_EQ(d->Person(1).description1, "scribe of the ");
  EXPECT_EQ(d->Person(1).faction, 0);
  // The event count was read before the mark, so the event exists but is blank. The colour is 0
  // too, not the 7 of an unnamed table entry.
  EXPECT_EQ(d->Event(1).name, "");
  EXPECT_EQ(d->Event(1).startYear, 0);
  EXPECT_EQ(d->factions[1].name, "");
  EXPECT_EQ(d->factions[1].color, 0);

  // The customary Ctrl-Z after the last line changes nothing.
  auto whole = NewDataset();
  ASSERT_TRUE(Parse(full + "\x1a", *whole).ok());
  EXPECT_EQ(zr::DatasetBytes(*whole), full);
}

TEST(DatasetFile, AFileThatEndsEarlyGivesEmptyTextsAndZeros) {
  auto d = ExampleDataset();
  // Reads over a filled dataset, so anything left of Alda or the River people would show. Two
  // people are announced but none described, and both are still made, with blank fields.
  ASSERT_TRUE(Parse("2 -- Number of people in file\r\n", *d).ok());
  EXPECT_EQ(d->personCount, 2);
  EXPECT_EQ(d->eventCount, 0);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(d->Person(n).name, "");
    EXPECT_EQ(d->Person(n).startYear, 0);
    EXPECT_EQ(d->Person(n).faction, 0);
    EXPECT_TRUE(d->Person(n).selected);
  }
  EXPECT_EQ(d->factions[1].name, "");
  EXPECT_EQ(d->factions[1].color, 0);
  // The two blank people have year 0 and count towards the range, unlike the empty dataset, whose
  // limits stay at 9999 and -9999.
  EXPECT_EQ(d->minYear, 0);
  EXPECT_EQ(d->maxYear, 0);

  ASSERT_TRUE(Parse("", *d).ok());
  EXPECT_EQ(d->personCount, 0);
}

TEST(DatasetFile, LfAndCrLineEndsReadAsCrLf) {
  const std::string crlf = zr::DatasetBytes(*ExampleDataset());
  const auto lines = SplitCrLf(crlf);
  for (const char* end : {"\n", "\r"}) {
    auto d = NewDataset();
    ASSERT_TRUE(Parse(Lines(lines, end), *d).ok()) << "line end " << int(end[0]);
    // Writing uses CR LF whatever was read, so each variant has to come out as the original.
    EXPECT_EQ(zr::DatasetBytes(*d), crlf) << "line end " << int(end[0]);
  }
  // Mixed ends in one file, as an editor may leave them.
  std::string mixed;
  // The order LF, CR, CR LF matters because some lines are empty. A line ended by CR is followed
  // by one ended by CR LF, never by LF alone, so an empty line gives "\r\r\n", which is two ends.
  // An empty line with LF there would merge into a single CR LF.
  for (size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
  auto d = NewDataset();
  ASSERT_TRUE(Parse(mixed, *d).ok());
  EXPECT_EQ(zr::DatasetBytes(*d), crlf);
}

TEST(DatasetFile, NumberFieldsMustBeDecimalIntegersOf16Bits) {
  struct Case {
    std::string yearLine;
    bool ok;
    int16_t year;
  };
  // A plus sign and leading zeros are accepted. 32768 and -32769 lie one past each end; 70000
  // would turn into 4464 if it were just cut to 16 bits, and the 20 digits do not fit 64 bits
  // either. The byte \xe9 is negative where char is signed, so it also tries the digit test.
  const Case cases[] = {
      {"-32768 0", true, -32768}, {"32767 0", true, 32767}, {"+12 0", true, 12},  {"0012 0", true, 12},
      {"12x 0", false, 0},        {"1.5 0", false, 0},      {"- 0", false, 0},    {"32768 0", false, 0},
      {"-32769 0", false, 0},     {"70000 0", false, 0},    {"99999999999999999999 0", false, 0},
      {"\xe9 0", false, 0},       {"--1 0", false, 0},
  };
  for (const Case& c : cases) {
    const std::string bytes = OnePersonFile({"Alda", c.yearLine, "1 0", "", "", "1", "1"});
    auto d = NewDataset();
    const ParseResult result = Parse(bytes, *d);
    EXPECT_EQ(result.ok(), c.ok) << c.yearLine;
    if (c.ok) {
      EXPECT_EQ(d->Person(1).startYear, c.year) << c.yearLine;
    } else {
      // The bad number is the first word of its line, so the line's position is also the word's.
      EXPECT_EQ(result.offset, bytes.find(c.yearLine)) << c.yearLine;
    }
  }
}

TEST(DatasetFile, CountsOutside0To600AreRefusedWithoutStoringAnything) {
  struct Case {
    const char* people;
    const char* events;
    bool badPeople;
    int16_t count;
  };
  // People are checked first, so 900 and 900 blames the people. In "3", "700" the people are in
  // order and the events are refused.
  const Case cases[] = {{"601", "0", true, 601}, {"-1", "0", true, -1}, {"3", "700", false, 700},
                        {"0", "-32768", false, -32768}, {"900", "900", true, 900}};
  for (const Case& c : cases) {
    auto d = ExampleDataset();
    // A complete person follows the counts, so Alda would become Intruder if reading went on after
    // the refusal.
    const std::string bytes = Lines(Concat({std::string(c.people) + " -- people", std::string(c.events), "=== PEOPLE ",
                                            "-1", "Intruder", "1 0", "2 0", "", "", "1", "1", "=== EVENTS"},
                                           PlainTables()));
    const ParseResult result = Parse(bytes, *d);
    EXPECT_EQ(result.status, ParseResult::Status::CountRefused) << c.people << " " << c.events;
    EXPECT_EQ(result.badPeople, c.badPeople) << c.people << " " << c.events;
    EXPECT_EQ(result.badCount, c.count) << c.people << " " << c.events;
    // A refusal empties the dataset through its counts alone. Both become 0, even where the 3
    // people were acceptable, while the old names remain in the tables and the factions are no
    // longer selected.
    EXPECT_EQ(d->personCount, 0);
    EXPECT_EQ(d->eventCount, 0);
    EXPECT_EQ(d->Person(1).name, "Alda");
    EXPECT_EQ(d->factions[1].name, "River people");
    EXPECT_FALSE(d->factions[1].selected);
  }
}

TEST(DatasetFile, SixHundredRecordsFitTheTables) {
  auto d = NewDataset();
  // 600 is the highest count accepted, so this uses the last slot of both tables.
  d->personCount = 600;
  d->eventCount = 600;
  for (int n = 1; n <= 600; ++n) {
    d->Person(n).name = "p" + std::to_string(n);
    d->Event(n).startYear = static_cast<int16_t>(n);
  }
  const std::string bytes = zr::DatasetBytes(*d);
  // 248 + 4800 + 5400 = 10448 lines.
  EXPECT_EQ(SplitCrLf(bytes).size(), 248u + 8 * 600 + 9 * 600);
  auto read = NewDataset();
  ASSERT_TRUE(Parse(bytes, *read).ok());
  EXPECT_EQ(read->Person(600).name, "p600");
  // This is the start year of the last event, so the range takes in the final record too.
  EXPECT_EQ(read->maxYear, 600);
  EXPECT_EQ(zr::DatasetBytes(*read), bytes);
}

// Whatever bytes come in, the reader stays inside its tables, and a file it
// has read comes out the same after a second write and read.
TEST(DatasetFile, ArbitraryBytesReadSafelyAndSettleAfterOneRewrite) {
  // The seed is fixed and mt19937 yields the same numbers everywhere, so a failing round can be
  // repeated.
  std::mt19937 engine(20240601);
  // The minus sign and the line ends appear twice to make them more likely, which produces more
  // short lines and signed numbers.
  const std::string alphabet = "0123456789-- \t\r\n\r\nab\x1a+";
  int readWhole = 0;
  for (int round = 0; round < 400; ++round) {
    // The counts are 0 to 4 and thus always in range, so the random part reaches the records and
    // tables instead of ending at a refused count.
    std::string bytes = std::to_string(engine() % 5) + "\r\n" + std::to_string(engine() % 5) + "\r\n";
    const size_t length = engine() % 700;
    for (size_t i = 0; i < length; ++i) bytes += alphabet[engine() % alphabet.size()];
    auto first = NewDataset();
    // A bad number is an acceptable result for random bytes; such a round only shows that the
    // reader copes with them.
    if (!Parse(bytes, *first).ok()) continue;
    ++readWhole;
    // The first write may differ from the random input, as texts are cut and line ends made
    // uniform. From then on reading and writing must change nothing.
    const std::string written = zr::DatasetBytes(*first);
    auto second = NewDataset();
    ASSERT_TRUE(Parse(written, *second).ok()) << round;
    EXPECT_EQ(zr::DatasetBytes(*second), written) << round;
  }
  EXPECT_GT(readWhole, 40);  // the rounds must not all end in a bad number
}

// ---------------------------------------------------------------- files

TEST(DatasetFileOnDisk, ReadsAFileAndRaisesTheReportForABadNumber) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  dir.Write("good.zr1", zr::DatasetBytes(*ExampleDataset()));
  auto d = NewDataset();
  EXPECT_TRUE(zr::ReadDataset(files, "good.zr1", *d).ok());
  EXPECT_EQ(d->Person(1).name, "Alda");

  dir.Write("bad.zr1", OnePersonFile({"Alda", "12x 0", "1 0", "", "", "1", "1"}));
  try {
    // Through ReadDataset a bad number arrives as an exception with code 106, where ParseDataset
    // returns a status.
    zr::ReadDataset(files, "bad.zr1", *d);
    FAIL() << "no error raised";
  } catch (const zr::RuntimeError& e) {
    EXPECT_EQ(e.code, 106);
    EXPECT_EQ(zr::RuntimeErrorReport(e), "Runtime error 106 at 0001:0000.");
  }
}

TEST(DatasetFileOnDisk, ReadingErrorsCarryTheSystemsNumbers) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  dir.Write("plain.zr1", "0\r\n");
  std::filesystem::create_directory("folder.zr1");
  struct Case {
    const char* path;
    int code;
    const char* operation;
    int systemError;
  };
  // A missing file is 2; when a folder of its path is missing too, 3.
  std::filesystem::create_directory("here");
  // ENOENT is split by looking at the path: "here" exists, so its missing file is 2, while a
  // missing folder gives 3. A plain file used as a folder is 3 too. On Linux a folder can be
  // opened for reading and fails only at the first read, so that case names the operation "read".
  for (const Case& c : {Case{"missing.zr1", 2, "open", ENOENT}, Case{"here/missing.zr1", 2, "open", ENOENT},
                        Case{"nowhere/missing.zr1", 3, "open", ENOENT},
                        Case{"here/nowhere/missing.zr1", 3, "open", ENOENT},
                        Case{"plain.zr1/x.zr1", 3, "open", ENOTDIR}, Case{"folder.zr1", 5, "read", EISDIR}}) {
    auto d = NewDataset();
    try {
      zr::ReadDataset(files, c.path, *d);
      // Unlike FAIL, this does not leave the test, so the remaining paths are still tried.
      ADD_FAILURE() << c.path << ": no error raised";
    } catch (const zr::RuntimeError& e) {
      EXPECT_EQ(e.code, c.code) << c.path;
      EXPECT_EQ(zr::RuntimeErrorReport(e), "Runtime error " + std::to_string(c.code) + " at 0001:0000.");
      EXPECT_EQ(e.detail.path, c.path);
      EXPECT_EQ(e.detail.operation, c.operation);
      EXPECT_EQ(e.detail.systemError, c.systemError) << c.path;
    }
  }
  // The file exists and opens, then reading fails with EIO. That gives 100, and the explanation
  // adds the folder and the system's own words.
  zrtest::FailingFileSystem failing(zr::RealFileSystem::Step::Read, EIO);
  auto d = NewDataset();
  try {
    zr::ReadDataset(failing, "plain.zr1", *d);
    ADD_FAILURE() << "no error raised";
  } catch (const zr::RuntimeError& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_EQ(zr::RuntimeErrorExplanation(e), "cannot read plain.zr1 in " + dir.Path() + ": Input/output error");
  }
}

// A bad number says on which line it stands, counted as the reader counts
// line ends, and what it reads, cut to 40 characters.
TEST(DatasetFileOnDisk, ABadNumberCarriesItsLineAndText) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  struct Case {
    std::string bytes;
    int line;
    std::string text;
    bool cut;
  };
  const std::string good = OnePersonFile({"Alda", "1 0", "2 0", "", "", "1", "1"});
  std::string lf = OnePersonFile({"Alda", "1 0", "2 0", "", "", "x1", "1"});
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  std::string cr = lf;
  for (char& c : cr)
    if (c == '\n') c = '\r';
  const std::vector<Case> cases = {
      {"abc -- Number of people in file\r\n", 1, "abc", false},
      {OnePersonFile({"Alda", "about 1200", "1 0", "", "", "1", "1"}), 6, "about", false},
      {OnePersonFile({"Alda", "1200 x", "1 0", "", "", "1", "1"}), 6, "x", false},
      {OnePersonFile({"Alda", "1 0", "2 0", "", "", "40000", "1"}), 10, "40000", false},
      {lf, 10, "x1", false},
      {cr, 10, "x1", false},
      {OnePersonFile({"Alda", "1 0", "2 0", "", "", std::string(60, 'z'), "1"}), 10, std::string(40, 'z'), true},
      {OnePersonFile({"Alda", "1 0", "2 0", "", "", std::string(40, 'z'), "1"}), 10, std::string(40, 'z'), false},
      {OnePersonFile({"Alda", "1 0", "2 0", "", "", "\x7f\xff", "1"}), 10, "\x7f\xff", false},
      // Reading a number skips line ends: the kind missing from line 6 is taken from line 7.
      {OnePersonFile({"Alda", "1", "2x 0", "", "", "1", "1"}), 7, "2x", false},
      {good.substr(0, good.find("=== FACTIONS")) + "=== FACTIONS\r\n-1\r\nRiver\r\nblue\r\n", 16, "blue", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    dir.Write("bad.zr1", cases[i].bytes);
    auto d = NewDataset();
    try {
      zr::ReadDataset(files, "bad.zr1", *d);
      ADD_FAILURE() << "no error raised";
    } catch (const zr::RuntimeError& e) {
      EXPECT_EQ(e.code, 106);
      EXPECT_EQ(zr::RuntimeErrorReport(e), "Runtime error 106 at 0001:0000.");
      EXPECT_EQ(e.detail.path, "bad.zr1");
      EXPECT_EQ(e.detail.line, cases[i].line);
      EXPECT_EQ(e.detail.text, cases[i].text);
      EXPECT_EQ(e.detail.textCut, cases[i].cut);
    }
  }
}

// Lists the current folder, names beginning with a dot included, so a leftover temporary file
// shows whatever it is called. Sorted because the listing has no fixed order.
std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DatasetFileOnDisk, WritingReplacesTheFileAndClearsDirty) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  dir.Write("data.zr1", "old");
  ::chmod("data.zr1", 0640);
  auto d = ExampleDataset();
  d->dirty = true;
  const zr::IoResult result = zr::WriteDataset(files, "data.zr1", *d);
  ASSERT_TRUE(result.ok()) << result.what;
  // A successful write marks the dataset as saved.
  EXPECT_FALSE(d->dirty);
  EXPECT_EQ(dir.Read("data.zr1"), zr::DatasetBytes(*d));
  struct stat st {};
  ASSERT_EQ(::stat("data.zr1", &st), 0);
  // The file is replaced, yet its permissions must carry over: 0640 was set beforehand and differs
  // from the 0644 a new file gets below.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.zr1"});

  // A new file gets what the umask allows.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(zr::WriteDataset(files, "new.zr1", *d).ok());
  ::umask(mask);
  ASSERT_EQ(::stat("new.zr1", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(DatasetFileOnDisk, WritingThroughALinkKeepsTheLink) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  std::filesystem::create_directory("real");
  dir.Write("real/data.zr1", "old");
  std::filesystem::create_symlink("real/data.zr1", "link.zr1");
  auto d = ExampleDataset();
  // Writing ends with a rename, and renaming onto the link itself would put a plain file in its
  // place. The new contents must therefore go to the file the link points to.
  ASSERT_TRUE(zr::WriteDataset(files, "link.zr1", *d).ok());
  EXPECT_TRUE(std::filesystem::is_symlink("link.zr1"));
  EXPECT_EQ(dir.Read("real/data.zr1"), zr::DatasetBytes(*d));
}

TEST(DatasetFileOnDisk, AFailedWriteKeepsTheOldFileAndDirty) {
  using Step = zr::RealFileSystem::Step;
  struct Case {
    Step step;
    int err;
    int code;
    const char* what;
  };
  // One case for each step of a write, in the order they happen. Trouble with names or permissions
  // gives 5, trouble while storing the data gives 101, and a failed sync is reported as a write.
  const Case cases[] = {{Step::Create, EACCES, 5, "create: Permission denied"},
                        {Step::Write, ENOSPC, 101, "write: No space left on device"},
                        {Step::Sync, EIO, 101, "write: Input/output error"},
                        {Step::Close, EIO, 101, "close: Input/output error"},
                        {Step::Rename, EACCES, 5, "rename: Permission denied"}};
  for (const Case& c : cases) {
    // A new folder for each case, so a file left by one step cannot be blamed on the next.
    zrtest::TempDir dir;
    const std::string old = "old content\r\nthat must survive\r\n";
    dir.Write("data.zr1", old);
    zrtest::FailingFileSystem failing(c.step, c.err);
    auto d = ExampleDataset();
    d->dirty = true;
    const zr::IoResult result = zr::WriteDataset(failing, "data.zr1", *d);
    EXPECT_EQ(result.error, c.code) << c.what;
    EXPECT_EQ(result.what, c.what);
    // Shows that the chosen step was reached and failed once; without this, a step that never ran
    // could go unnoticed.
    EXPECT_EQ(failing.Failures(), 1) << c.what;
    // The changes exist only in memory still, so the dataset must go on counting as unsaved.
    EXPECT_TRUE(d->dirty) << c.what;
    EXPECT_EQ(dir.Read("data.zr1"), old) << c.what;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.zr1"}) << c.what << ": temporary file left";
  }
}

TEST(DatasetFileOnDisk, WritingOverAFolderOrIntoAMissingOneFails) {
  zrtest::TempDir dir;
  zr::RealFileSystem files;
  std::filesystem::create_directory("taken.zr1");
  auto d = ExampleDataset();
  d->dirty = true;
  // A folder that already has the name gives 5 and a missing folder in the path 3, the numbers
  // that reading uses for such paths.
  EXPECT_EQ(zr::WriteDataset(files, "taken.zr1", *d).error, 5);
  EXPECT_TRUE(std::filesystem::is_directory("taken.zr1"));
  EXPECT_EQ(zr::WriteDataset(files, "nowhere/x.zr1", *d).error, 3);
  EXPECT_TRUE(d->dirty);
  // Neither attempt may leave a temporary file beside the folder.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"taken.zr1"});
}

}  // namespace
