// CSV tables into a dataset: the full form the export writes and the plain
// form of a spreadsheet, each fault named by its line and column.
#include "interchange/csv_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interchange/import_rows.h"
#include "interchange/import_support.h"

namespace {

// Keeps the outcome, the diagnostics and the dataset together, so that a test whose import fails
// can still print what the reader said.
zrtest::Imported Import(const std::string& csv) {
  zrtest::Imported r;
  r.ok = zr::ReadCsvDataset(csv, r.diagnostics, *r.dataset);
  return r;
}

// Repeats one row to reach the limits on people, events and factions; the row must bring its own
// line end.
std::string Rows(const std::string& row, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += row;
  return out;
}

// A case that gives no warning count expects none, so a new warning on plain input fails the test.
struct GoodCase {
  const char* what;
  std::string csv;
  std::function<void(const zr::Dataset&)> check;
  size_t warnings = 0;
};

TEST(CsvImport, ReadsTheSpreadsheetForm) {
  using zr::Dataset;
  const GoodCase cases[] = {
      {"three columns", "name,start,end\r\nAlda,-520,-455\r\n",
       [](const Dataset& d) {
         ASSERT_EQ(d.personCount, 1);
         EXPECT_EQ(d.eventCount, 0);
         EXPECT_EQ(d.Person(1).name, "Alda");
         EXPECT_EQ(d.Person(1).startYear, -520);
         EXPECT_EQ(d.Person(1).endYear, -455);
         // Without a faction column everyone still gets a valid link: faction 1, which has an
         // empty name and colour 7.
         EXPECT_EQ(d.Person(1).faction, 1);
         EXPECT_EQ(d.factions[1].name, "");
         EXPECT_EQ(d.factions[1].color, 7);
       }},
      {"LF alone, a byte order mark, empty lines, columns in another order and case",
       "\xEF\xBB\xBF"
       "End,NAME,Start\n\n1900,B,1850\n\n1800,A,1750\n,,\n",
       [](const Dataset& d) {
         // The last row, two commas and nothing else, is passed over like an empty line: it is
         // neither a person nor a fault for its missing years.
         ASSERT_EQ(d.personCount, 2);
         EXPECT_EQ(d.Person(1).name, "A");  // sorted by start year
         EXPECT_EQ(d.Person(2).name, "B");
         EXPECT_EQ(d.Person(2).endYear, 1900);
       }},
      {"factions from a column, coloured in order of first appearance",
       "name,start,end,faction\r\nA,1,2,Greeks\r\nB,3,4,Romans\r\nC,5,6,Greeks\r\n",
       [](const Dataset& d) {
         ASSERT_EQ(d.personCount, 3);
         EXPECT_EQ(d.factions[1].name, "Greeks");
         // The palette is taken by order of first appearance, so Greeks gets entry 0 and Romans
         // entry 1; the second Greeks row reuses faction 1 and takes no new colour.
         EXPECT_EQ(d.factions[1].color, zr::kSpreadsheetPalette[0]);
         EXPECT_EQ(d.factions[2].name, "Romans");
         EXPECT_EQ(d.factions[2].color, zr::kSpreadsheetPalette[1]);
         // After the last named faction comes one with no name and colour 7, the same entry that a
         // table without factions gives its people.
         EXPECT_EQ(d.factions[3].name, "");
         EXPECT_EQ(d.factions[3].color, 7);
         EXPECT_EQ(d.Person(1).faction, 1);
         EXPECT_EQ(d.Person(2).faction, 2);
         EXPECT_EQ(d.Person(3).faction, 1);
       }},
      {"people and events, categories apart, kinds and a single year",
       "name,start,end,type,kind,category\r\n"
       "Pericles,-495,-429,person,approx,Athens\r\n"
       "Plague,-430,,event,,Disaster\r\n"
       "Cleon,-470,-422,,exact,Athens\r\n"
       "Peace,-421,-421,Event,reign,Treaty\r\n",
       [](const Dataset& d) {
         // A row with an empty type counts as a person, as Cleon shows, and the type is read in
         // either case, as "Event" shows.
         ASSERT_EQ(d.personCount, 2);
         ASSERT_EQ(d.eventCount, 2);
         EXPECT_EQ(d.Person(1).name, "Pericles");
         // The single kind column sets both the start and the end kind.
         EXPECT_EQ(d.Person(1).startKind, zr::kApproximate);
         EXPECT_EQ(d.Person(1).endKind, zr::kApproximate);
         EXPECT_EQ(d.Person(2).faction, 1);
         EXPECT_EQ(d.Event(1).name, "Plague");
         // Plague has no end year, so its start year serves for both.
         EXPECT_EQ(d.Event(1).endYear, -430);
         EXPECT_EQ(d.Event(2).startKind, zr::kReign);
         // The one category column feeds two lists: a person's category becomes a faction and an
         // event's a group, each numbered from 1. Disaster is therefore group 1 although Athens
         // came before it in the file.
         EXPECT_EQ(d.groups[1].name, "Disaster");
         EXPECT_EQ(d.groups[2].name, "Treaty");
         EXPECT_EQ(d.Event(2).group, 2);
         EXPECT_EQ(d.factions[1].name, "Athens");
         EXPECT_EQ(d.factions[2].name, "");
       }},
      {"quoted commas, quotes and a line end inside a field",
       "name,start,end,description\r\n\"Caesar, Julius\",-100,-44,\"\"\"Veni\"\"\r\nvidi\"\r\n",
       [](const Dataset& d) {
         ASSERT_EQ(d.personCount, 1);
         EXPECT_EQ(d.Person(1).name, "Caesar, Julius");
         // The doubled quotes become single ones, and the line end inside the field becomes one
         // blank. That change of text is the one warning this case expects.
         EXPECT_EQ(d.Person(1).description1, "\"Veni\" vidi");
       },
       1},
      {"a long description goes on into the second line",
       "name,start,end,description\r\nA,1,2," + std::string(30, 'x') + " " + std::string(30, 'y') + "\r\n",
       [](const Dataset& d) {
         // The text is 61 characters and a line holds 50, so it breaks at the blank, which goes
         // into neither line. No word is lost, so there is no warning.
         EXPECT_EQ(d.Person(1).description1, std::string(30, 'x'));
         EXPECT_EQ(d.Person(1).description2, std::string(30, 'y'));
       }},
      {"years at the ends of 16 bits", "name,start,end\r\nA,-32768,32767\r\n",
       [](const Dataset& d) {
         EXPECT_EQ(d.Person(1).startYear, -32768);
         EXPECT_EQ(d.Person(1).endYear, 32767);
       }},
      {"non-Latin and accented names", "name,start,end\r\nDvo\xC5\x99\xC3\xA1k,1841,1904\r\n\xCE\xA3\xCF\x89,1,2\r\n",
       [](const Dataset& d) {
         // Code page 437 has á, at 0xA0, but no ř, which falls back to a plain r. In the other
         // name Σ is 0xE4 and ω has no likeness, so it becomes a question mark. Each name gives
         // one warning, and sorting by start year puts the second row first.
         EXPECT_EQ(d.Person(2).name, "Dvor\xA0k");
         EXPECT_EQ(d.Person(1).name, "\xE4?");
       },
       2},
      {"a name too long is cut", "name,start,end\r\nAlexander the Great of Macedon,-356,-323\r\n",
       [](const Dataset& d) { EXPECT_EQ(d.Person(1).name, "Alexander the Great "); }, 1},
      {"twenty categories",
       [] {
         // Twenty is the most factions a dataset takes, so this fills the list and reaches palette
         // entry 19; the table of faults below tries the 21st.
         std::string csv = "name,start,end,faction\r\n";
         for (int i = 1; i <= 20; ++i) csv += "P,1,2,F" + std::to_string(i) + "\r\n";
         return csv;
       }(),
       [](const Dataset& d) {
         EXPECT_EQ(d.factions[20].name, "F20");
         EXPECT_EQ(d.factions[20].color, zr::kSpreadsheetPalette[19]);
       }},
      {"600 people", "name,start,end\r\n" + Rows("P,1,2\r\n", 600),
       [](const Dataset& d) { EXPECT_EQ(d.personCount, 600); }},
      {"a column not read", "name,notes,start,end\r\nA,whatever,1,2\r\n",
       [](const Dataset& d) { EXPECT_EQ(d.Person(1).startYear, 1); }, 1},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    const zrtest::Imported r = Import(c.csv);
    // The checks read entries by number, so they run only after an import that succeeded.
    ASSERT_TRUE(r.ok) << r.Said();
    EXPECT_EQ(r.diagnostics.Warnings(), c.warnings) << r.Said();
    c.check(*r.dataset);
  }
}

// The years a teacher types, with and without a kind column: an era gives
// the dataset's negative years before Christ, "c." and "?" the approximate
// kind unless the row's kind says otherwise.
TEST(CsvImport, ReadsYearsWithTheirEraAndApproximateYears) {
  struct Case {
    std::string header;
    std::string row;
    int start;
    int end;
    zr::DateKind startKind;
    zr::DateKind endKind;
  };
  const zr::DateKind exact = zr::kNormal;
  const zr::DateKind approx = zr::kApproximate;
  // A year before Christ is stored as its plain negative, with no shift for the absent year 0: 384
  // BC is -384. An empty end year takes both the year and the kind of the start, so "c. 280 BC"
  // gives -280 and approximate twice. An empty kind cell leaves the mark in the year to decide,
  // while "exact" overrides it.
  const Case cases[] = {
      {"name,start,end", "Aristotle,384 BC,322 BC", -384, -322, exact, exact},
      {"name,start,end", "Plato,428 BCE,348 B.C.", -428, -348, exact, exact},
      {"name,start,end", "Barbarossa,AD 1122,1190 AD", 1122, 1190, exact, exact},
      {"name,start,end", "Augustus,63 BC,14 CE", -63, 14, exact, exact},
      {"name,start,end", "Gutenberg,c. 1400,1468", 1400, 1468, approx, exact},
      {"name,start,end", "Homer,ca. 750 BC,circa 700 BC", -750, -700, approx, approx},
      {"name,start,end", "Thales,624 BC?,546 BC", -624, -546, approx, exact},
      {"name,start,end", "Lighthouse,c. 280 BC,", -280, -280, approx, approx},
      {"name,start,end,kind", "Gutenberg,c. 1400,1468,", 1400, 1468, approx, exact},
      {"name,start,end,kind", "Gutenberg,c. 1400,1468,exact", 1400, 1468, exact, exact},
      {"name,start,end,kind", "Gutenberg,c. 1400,1468,reign", 1400, 1468, zr::kReign, zr::kReign},
      {"name,start,end,kind", "Cyrus,559 BC,530 BC,reign", -559, -530, zr::kReign, zr::kReign},
      // The full form: each year's own kind column decides for that year.
      {"table,name,start,start_kind,end,end_kind", "person,Solon,c. 638 BC,,558 BC?,exact", -638, -558, approx, exact},
      {"table,name,start,start_kind,end,end_kind", "person,Solon,c. 638 BC,reign,558 BC?,", -638, -558, zr::kReign,
       approx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header + " / " + c.row);
    const zrtest::Imported r = Import(c.header + "\r\n" + c.row + "\r\n");
    ASSERT_TRUE(r.ok) << r.Said();
    ASSERT_EQ(r.dataset->personCount, 1);
    const zr::PersonRec& p = r.dataset->Person(1);
    EXPECT_EQ(p.startYear, c.start);
    EXPECT_EQ(p.endYear, c.end);
    EXPECT_EQ(p.startKind, c.startKind);
    EXPECT_EQ(p.endKind, c.endKind);
    // An era or a "c." is understood, not altered, so reading one must not warn.
    EXPECT_EQ(r.diagnostics.Warnings(), 0u) << r.Said();
  }
  // Sorted by the year the text means: 384 BC comes before 100 BC.
  const zrtest::Imported r = Import("name,start,end\r\nLater,100 BC,50 BC\r\nEarlier,384 BC,322 BC\r\n");
  ASSERT_TRUE(r.ok) << r.Said();
  // The file has the rows the other way round, so this order can come only from comparing -384
  // with -100.
  EXPECT_EQ(r.dataset->Person(1).name, "Earlier");
  EXPECT_EQ(r.dataset->minYear, -384);
  // The range of the dataset covers end years as well as start years: -50 is where Later ends.
  EXPECT_EQ(r.dataset->maxYear, -50);
}

TEST(CsvImport, ATextThatIsNoYearIsNamedWithItsLineAndColumn) {
  struct Case {
    std::string row;
    int column;
    const char* says;
  };
  // A sign together with an era is refused, and so is a year 0 BC. 40000 BC would be -40000, below
  // the 16-bit range. Columns count from the start of the row: in "A,384 BC,c." the first year
  // fills columns 3 to 8 and the comma is 9, so the end year is at 10.
  const Case cases[] = {
      {"A,384 BX,322 BC", 3, "start: '384 BX' is not a year (a whole number from -32768 to 32767)"},
      {"A,BC,322 BC", 3, "start: 'BC' is not a year (a whole number from -32768 to 32767)"},
      {"A,384 BC,c.", 10, "end: 'c.' is not a year (a whole number from -32768 to 32767)"},
      {"A,0 BC,1 AD", 3, "start: '0 BC' is not a year (a whole number from -32768 to 32767)"},
      {"A,-384 BC,1", 3, "start: '-384 BC' is not a year (a whole number from -32768 to 32767)"},
      {"A,40000 BC,1", 3, "start: '40000 BC' is not a year (a whole number from -32768 to 32767)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const zrtest::Imported r = Import("name,start,end\r\n" + c.row + "\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.Said(), "in:2:" + std::to_string(c.column) + ": error: " + c.says + "\n");
  }
}

using zrtest::BadCase;

const std::string kFullHeader =
    "table,number,name,start,start_kind,end,end_kind,description1,description2,faction,faction_name,"
    "vocation,vocation_name,group,group_name,nation1,nation1_name,nation2,nation2_name,color,color_name\r\n";

TEST(CsvImport, NamesTheLineAndColumnOfEveryFault) {
  const BadCase cases[] = {
      {"too many columns", "name,start,end\r\nA,1,2\r\nB,3,4,5\r\n", 3, 1, "4 fields where the header has 3"},
      {"too few columns", "name,start,end\r\nA,1\r\n", 2, 1, "2 fields where the header has 3"},
      {"a missing header column", "name,start\r\nA,1\r\n", 1, 1, "no column 'end'"},
      {"semicolons between the fields", "name;start;end\r\nA;1;2\r\n", 1, 1,
       "no column 'name' (its fields are separated by semicolons; zr reads comma-separated values)"},
      {"a column twice", "name,start,end,Name\r\n", 1, 16, "column 'Name' is given twice"},
      {"601 people", "name,start,end\r\n" + Rows("P,1,2\r\n", 601), 602, 1, "more than 600 people"},
      {"601 events", "name,start,end,type\r\n" + Rows("E,1,2,event\r\n", 601), 602, 1, "more than 600 events"},
      {"a 21st category",
       [] {
         std::string csv = "name,start,end,category\r\n";
         for (int i = 1; i <= 21; ++i) csv += "P,1,2,C" + std::to_string(i) + "\r\n";
         return csv;
       }(),
       22, 7, "'C21' would be a 21st faction"},
      {"year -32769", "name,start,end\r\nA,-32769,1\r\n", 2, 3, "start: '-32769' is not a year"},
      {"year 32768", "name,start,end\r\nA,1,32768\r\n", 2, 5, "end: '32768' is not a year"},
      {"a year of letters", "name,start,end\r\nA,15o0,1600\r\n", 2, 3, "'15o0' is not a year"},
      {"a year with a fraction", "name,start,end\r\nA,1500.5,1600\r\n", 2, 3, "'1500.5' is not a year"},
      {"no start year", "name,start,end\r\nA,,1600\r\n", 2, 3, "start: missing"},
      {"a kind not known", "name,start,end,kind\r\nA,1,2,roughly\r\n", 2, 7, "kind: 'roughly' is not a kind"},
      {"a type not known", "name,start,end,type\r\nA,1,2,place\r\n", 2, 7, "'place' is neither person nor event"},
      {"a faction on an event", "name,start,end,type,faction\r\nA,1,2,event,Greeks\r\n", 2, 13,
       "an event has no faction"},
      {"not UTF-8", "name,start,end\r\nR\xF4me,1,2\r\n", 2, 2, "not UTF-8"},
      {"a quote in the middle", "name,start,end\r\nThe \"Great\",1,2\r\n", 2, 5, "a quote inside a field"},
      {"nothing at all", "", 0, 0, "no header row"},
      {"unknown table", kFullHeader + "persn,1,A,1,,2,,,,,,,,,,,,,,,\r\n", 2, 1, "unknown table 'persn'"},
      {"an unknown full-form column", "table,name,start,end,colour\r\n", 1, 22, "unknown column 'colour'"},
      {"a link beyond 16 bits", kFullHeader + "person,1,A,1,,2,,,,32768,,,,,,,,,,,\r\n", 2, 20,
       "faction: '32768' is not a number of 16 bits (-32768 to 32767), an entry of the factions (1 to 20)"},
      {"a link that is no number", kFullHeader + "event,1,E,1,,2,,,,,,,,,,one,,,,,\r\n", 2, 25,
       "nation1: 'one' is not a number of 16 bits"},
      {"a field of another table", kFullHeader + "person,1,A,1,,2,,,,,,,,3,,,,,,,\r\n", 2, 24,
       "group: a person has no such field"},
      {"a faction named that does not exist",
       kFullHeader + "faction,1,Greeks,,,,,,,,,,,,,,,,,14,\r\nperson,1,A,1,,2,,,,,Romans,,,,,,,,,,\r\n", 3, 21,
       "faction_name: no faction is named 'Romans'"},
      {"a colour beyond 16 bits", kFullHeader + "group,1,G,,,,,,,,,,,,,,,,,-32769,\r\n", 2, 27,
       "color: '-32769' is not a number of 16 bits (-32768 to 32767), a colour (0 to 15)"},
      {"a colour name not known", kFullHeader + "group,1,G,,,,,,,,,,,,,,,,,,Pink\r\n", 2, 28,
       "color_name: 'Pink' is not a colour"},
      {"a number given twice", kFullHeader + "person,1,A,1,,2,,,,,,,,,,,,,,,\r\nperson,1,B,1,,2,,,,,,,,,,,,,,,\r\n", 3,
       8, "person 1 is given twice (first on line 2)"},
      {"a number beyond the count", kFullHeader + "person,3,A,1,,2,,,,,,,,,,,,,,,\r\n", 2, 8,
       "'3' is not a person number (1 to 1"},
      {"a number missing among numbers",
       kFullHeader + "person,1,A,1,,2,,,,,,,,,,,,,,,\r\nperson,,B,1,,2,,,,,,,,,,,,,,,\r\n", 3, 8,
       "missing, while other people have one"},
      {"21 factions", kFullHeader + Rows("faction,,F,,,,,,,,,,,,,,,,,,\r\n", 21), 22, 1, "more than 20 factions"},
      {"start and end kinds of the full form", kFullHeader + "person,1,A,1,reign,2,later,,,,,,,,,,,,,,\r\n", 2, 22,
       "end_kind: 'later' is not a kind"},
  };
  zrtest::ExpectRefused(cases, Import);
}

// The one kind column of a spreadsheet gives both years their kind; a wrong
// kind there is one fault, named once, and a right one reaches both years.
TEST(CsvImport, ASpreadsheetKindIsReadOnceForBothYears) {
  // The spreadsheet form refuses a kind of 3, while the full form keeps it with a warning, as a
  // later test shows.
  const zrtest::Imported bad = Import("name,start,end,kind\r\nA,1,2,3\r\n");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.diagnostics.Errors(), 1u) << bad.Said();
  EXPECT_EQ(bad.Said(), "in:2:7: error: kind: '3' is not a kind of year (exact, approximate or reign, or 0 to 2)\n");

  // The kind may be a word or its number: 1 means approximate.
  const zrtest::Imported good = Import("name,start,end,kind\r\nA,1,2,reign\r\nB,3,4,1\r\n");
  ASSERT_TRUE(good.ok) << good.Said();
  EXPECT_EQ(good.dataset->Person(1).startKind, zr::kReign);
  EXPECT_EQ(good.dataset->Person(1).endKind, zr::kReign);
  EXPECT_EQ(good.dataset->Person(2).startKind, zr::kApproximate);
  EXPECT_EQ(good.dataset->Person(2).endKind, zr::kApproximate);
}

TEST(CsvImport, WarnsOfEveryTextItChanges) {
  // The columns in the messages follow from the lengths. The name has 30 characters, so the years
  // start at 32 and 37 and the description at 42; its 120 characters and a comma put the faction
  // at 163.
  const zrtest::Imported r = Import(
      "name,start,end,description,faction\r\n"
      "Alexander the Great of Macedon,-356,-323," +
      std::string(120, 'd') + ",Mak\xC3\xA9\xC4\x8F\xC3\xB3n\xC3\xAD\xC4\x8D\r\n");
  ASSERT_TRUE(r.ok) << r.Said();
  // The description has no blank to break at, and 120 characters can't fit into two lines of 50,
  // so its end is lost. In the faction name é, ó and í exist in code page 437 and stay; ď and č do
  // not and lose their accents.
  EXPECT_EQ(
      r.Said(),
      "in:2:1: warning: name: cut to 20 characters, 'Alexander the Great ' kept\n"
      "in:2:42: warning: description: too long for two lines of 50 characters; the second ends with '" +
          std::string(50, 'd') +
          "'\n"
          "in:2:163: warning: faction: 'Mak\xC3\xA9\xC4\x8F\xC3\xB3n\xC3\xAD\xC4\x8D' holds characters code page 437 "
          "lacks; kept as 'Mak\xC3\xA9"
          "d\xC3\xB3n\xC3\xAD"
          "c'\n");
  // These are code page 437 bytes, not UTF-8. The literal is split because d and c are hex digits:
  // written in one piece, "\x82d" would be read as a single escape.
  EXPECT_EQ(r.dataset->factions[1].name,
            "Mak\x82"
            "d\xA2n\xA1"
            "c");
}

// The full form keeps the order its numbers give, whatever the order of the
// rows, and links by name when no number is given.
TEST(CsvImport, FullFormPlacesRowsByTheirNumbers) {
  // The first row names a faction that is defined only on the next row, so a link by name must not
  // depend on the table being read already.
  const zrtest::Imported r = Import(kFullHeader +
                                    "person,2,Second,100,exact,150,exact,,,,Greeks,,,,,,,,,,\r\n"
                                    "faction,3,Greeks,,,,,,,,,,,,,,,,,,LtCyan\r\n"
                                    "person,1,First,200,approximate,250,reign,,,2,,20,,,,,,,,,\r\n");
  ASSERT_TRUE(r.ok) << r.Said();
  const zr::Dataset& d = *r.dataset;
  ASSERT_EQ(d.personCount, 2);
  // First starts in 200 and Second in 100, so sorting by year would swap them.
  EXPECT_EQ(d.Person(1).name, "First");  // not sorted: the numbers say so
  EXPECT_EQ(d.Person(1).startKind, zr::kApproximate);
  EXPECT_EQ(d.Person(1).endKind, zr::kReign);
  // No row describes vocation 20; the number alone makes the link.
  EXPECT_EQ(d.Person(1).vocation, 20);
  EXPECT_EQ(d.Person(2).faction, 3);
  // The colour was given only by its name, LtCyan, which stands for 11.
  EXPECT_EQ(d.factions[3].color, 11);
  // Only faction 3 has a row, so number 1 exists but has no name; the rows given are not moved
  // down to fill the gap.
  EXPECT_EQ(d.factions[1].name, "");
}

TEST(CsvImport, ANameThatDisagreesWithItsNumberIsAWarning) {
  const zrtest::Imported r = Import(kFullHeader +
                                    "faction,1,Greeks,,,,,,,,,,,,,,,,,14,Red\r\n"
                                    "person,1,A,1,,2,,,,1,Romans,,,,,,,,,,\r\n");
  ASSERT_TRUE(r.ok) << r.Said();
  // Both places are those of the name, not of the number it disagrees with. In the person row the
  // number 1 is at column 20, and Romans follows at 22.
  EXPECT_EQ(r.Said(),
            "in:2:37: warning: color_name: 'Red' is not colour 14 (Yellow); the number is kept\n"
            "in:3:22: warning: faction_name: 'Romans' is not the name of faction 1 ('Greeks'); the number is kept\n");
  EXPECT_EQ(r.dataset->factions[1].color, 14);
}

// What a dataset file may hold where a link, a colour or a kind goes, the
// full form takes back as it is, with a warning naming the place, so that an
// export of any file zr opens imports as the same file.
TEST(CsvImport, KeepsEveryValueADatasetFileHoldsWithAWarning) {
  // Each case brings its own reader for the field it tests, since the values sit in different
  // records. The limit here is 16 bits, not the meaning of the field: a link of 21 is kept,
  // whereas 32768 is an error in the table of faults above. Every row needs its 20 commas.
  const struct {
    const char* what;
    std::string row;
    int column;
    const char* says;
    std::function<int(const zr::Dataset&)> value;
    int expected;
  } cases[] = {
      {"a link of 21", "person,1,A,1,,2,,,,21,,,,,,,,,,,", 20, "faction: 21 is not an entry of the factions (1 to 20); kept",
       [](const zr::Dataset& d) { return d.Person(1).faction; }, 21},
      {"a link of 0", "event,1,E,1,,2,,,,,,,,,,0,,,,,", 25, "nation1: 0 is not an entry of the nations (1 to 20); kept",
       [](const zr::Dataset& d) { return d.Event(1).nation1; }, 0},
      {"a link of -32768", "person,1,A,1,,2,,,,,,-32768,,,,,,,,,", 22, "vocation: -32768 is not an entry",
       [](const zr::Dataset& d) { return d.Person(1).vocation; }, -32768},
      {"a colour of 16", "group,1,G,,,,,,,,,,,,,,,,,16,", 27, "color: 16 is not a colour (0 to 15); kept",
       [](const zr::Dataset& d) { return d.groups[1].color; }, 16},
      {"a kind of 3", "person,1,A,1,3,2,,,,,,,,,,,,,,,", 14, "start_kind: 3 is not a kind of year",
       [](const zr::Dataset& d) { return d.Person(1).startKind; }, 3},
      {"a kind of -7", "person,1,A,1,,2,-7,,,,,,,,,,,,,,", 17, "end_kind: -7 is not a kind of year",
       [](const zr::Dataset& d) { return d.Person(1).endKind; }, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const zrtest::Imported r = Import(kFullHeader + c.row + "\r\n");
    ASSERT_TRUE(r.ok) << r.Said();
    // This has to be an ASSERT: front() below on an empty list would be undefined.
    ASSERT_EQ(r.diagnostics.Warnings(), 1u) << r.Said();
    const zr::Diagnostic& w = r.diagnostics.List().front();
    EXPECT_EQ(w.at.line, 2);
    EXPECT_EQ(w.at.column, c.column) << r.Said();
    // Some cases give only the start of the message, so it is searched for the text, not compared
    // whole.
    EXPECT_NE(w.message.find(c.says), std::string::npos) << r.Said();
    EXPECT_EQ(c.value(*r.dataset), c.expected);
  }
}

// A fault of one kind does not hide those of another: a bad year, an
// unknown type and a bad kind are all reported.
TEST(CsvImport, ReportsEveryFaultWhateverItsKind) {
  const zrtest::Imported r = Import(
      "name,start,end,type,kind\r\n"
      "A,15o0,1600,person,exact\r\n"
      "B,1,2,place,exact\r\n"
      "C,1,2,event,roughly\r\n");
  EXPECT_FALSE(r.ok);
  // The messages come in the order of the rows, one for each, so a faulty row neither stops the
  // reading nor adds follow-up errors of its own.
  EXPECT_EQ(r.Said(),
            "in:2:3: error: start: '15o0' is not a year (a whole number from -32768 to 32767)\n"
            "in:3:7: error: type: 'place' is neither person nor event\n"
            "in:4:13: error: kind: 'roughly' is not a kind of year (exact, approximate or reign, or 0 to 2)\n");
}

// A NUL byte in a text is kept, as a dataset file keeps it, with a warning
// naming its line.
TEST(CsvImport, ANulInATextIsAWarning) {
  // The length is given because a string made from the bare literal would stop at the first NUL.
  // sizeof counts the closing NUL of the literal as well, hence the 1 taken off; the two copies of
  // the literal must stay the same.
  const zrtest::Imported r = Import(std::string("name,start,end,description\r\nA,1,2,x\r\nB\0C,1,2,y\0\r\n",
                                                sizeof "name,start,end,description\r\nA,1,2,x\r\nB\0C,1,2,y\0\r\n" - 1));
  ASSERT_TRUE(r.ok) << r.Said();
  // The NUL takes up a column like other characters: B, NUL and C fill 1 to 3, and after the two
  // years the description starts at column 9.
  EXPECT_EQ(r.Said(),
            "in:3:1: warning: name: holds a NUL character (U+0000); kept as code 0, shown as a blank\n"
            "in:3:9: warning: description: holds a NUL character (U+0000); kept as code 0, shown as a blank\n");
  // Both people start in year 1, and the row that came second stays second.
  EXPECT_EQ(r.dataset->Person(2).name, std::string("B\0C", 3));
  EXPECT_EQ(r.dataset->Person(2).description1, std::string("y\0", 2));
}

}  // namespace
