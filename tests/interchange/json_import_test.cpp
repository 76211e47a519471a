// JSON into a dataset: the form the export writes, and every fault of a
// hand-made file named by its line and column.
#include "interchange/json_import.h"

#include <gtest/gtest.h>

#include <string>

#include "interchange/import_support.h"

namespace {

// Feeds JSON texts to zr::ReadJsonDataset and checks the dataset it fills and the diagnostics it
// collects. Import bundles both with the returned flag, so a test can look at values and messages
// of the same run. An error makes the import fail, while a warning leaves it successful with the
// value kept or replaced as the message says. Positions count lines and columns from 1. Import is
// also handed to zrtest::ExpectRefused as a plain function pointer, so its signature has to match
// the one expected there.
zrtest::Imported Import(const std::string& json) {
  zrtest::Imported r;
  r.ok = zr::ReadJsonDataset(json, r.diagnostics, *r.dataset);
  return r;
}

TEST(JsonImport, ReadsKindsAsWordsOrNumbersAndLinksByNumberOrName) {
  const zrtest::Imported r = Import(R"({
  "people": [
    {"name": "Pericles", "startYear": -495, "startKind": "approximate", "endYear": -429, "endKind": 2,
     "factionName": "Athens", "vocation": 3, "description1": "Strat\u0113gos"},
    {"name": "Cleon", "startYear": -470, "startKindNumber": 1, "endYear": -422}
  ],
  "factions": [{"name": "Sparta", "color": 12}, {"name": "Athens", "colorName": "ltcyan"}],
  "events": []
})");
  ASSERT_TRUE(r.ok) << r.Said();
  const zr::Dataset& d = *r.dataset;
  ASSERT_EQ(d.personCount, 2);
  EXPECT_EQ(d.Person(1).name, "Pericles");
  // The same kind can be given three ways: as a word here, as a number in the kind field for
  // endKind, and through startKindNumber for Cleon.
  EXPECT_EQ(d.Person(1).startKind, zr::kApproximate);
  EXPECT_EQ(d.Person(1).endKind, zr::kReign);
  // Found by the name Athens, the second entry listed. The factions stand after the people in the
  // text, so such a link can only be settled once that table is known.
  EXPECT_EQ(d.Person(1).faction, 2);
  EXPECT_EQ(d.Person(1).vocation, 3);
  // The e with a macron is not in code page 437; here its plain letter is kept, not a question
  // mark.
  EXPECT_EQ(d.Person(1).description1, "Strategos");
  EXPECT_EQ(d.Person(2).startKind, zr::kApproximate);
  // Cleon names no faction, and a link left out becomes 1.
  EXPECT_EQ(d.Person(2).faction, 1);
  EXPECT_EQ(d.factions[1].color, 12);
  // Colour names match without regard to case: ltcyan is colour 11.
  EXPECT_EQ(d.factions[2].color, 11);
  // The file lists two factions, so the third keeps the colour 7 of an entry nobody has set.
  EXPECT_EQ(d.factions[3].color, 7);
  EXPECT_EQ(d.eventCount, 0);
  // Column 62 is the opening quote of the description's value, not of its key.
  EXPECT_EQ(r.Said(),
            "in:4:62: warning: description1: 'Strat\xC4\x93gos' holds characters code page 437 lacks; "
            "kept as 'Strategos'\n");
}

using zrtest::BadCase;

// Pins down where a fault is placed. A missing field is reported at the opening brace of its
// record, since there is no value to point to. A wrong, unknown or repeated field is reported at
// its value, not its key: in the unknown field case, "colour" starts at column 29 but the error is
// at 39, where the 3 stands.
TEST(JsonImport, NamesTheLineAndColumnOfEveryFault) {
  // Text that is no JSON is reported where reading stops: 2:16 is the brace after the stray comma,
  // and 1:13 is one past the 12 characters of the file cut short. For bad UTF-8 it is the
  // offending byte, column 24.
  const BadCase cases[] = {
      {"a missing field", "{\"people\": [\n  {\"name\": \"A\", \"endYear\": 2}\n]}", 2, 3, "startYear: missing"},
      {"a missing name", "{\"events\": [{\"startYear\": 1, \"endYear\": 2}]}", 1, 13, "name: missing"},
      {"a year as a text", "{\"people\": [{\"name\": \"A\", \"startYear\": \"1500\", \"endYear\": 2}]}", 1, 40,
       "startYear: a whole number is needed, not the text '1500'"},
      {"a year with a fraction", "{\"people\": [{\"name\": \"A\", \"startYear\": 1500.5, \"endYear\": 2}]}", 1, 40,
       "startYear: a whole number is needed, not the number 1500.5"},
      {"a name as a number", "{\"people\": [{\"name\": 5, \"startYear\": 1, \"endYear\": 2}]}", 1, 22,
       "name: a text is needed, not 5"},
      {"a link as true", "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"endYear\": 2, \"faction\": true}]}", 1,
       68, "faction: a whole number is needed, not true"},
      {"a field as a list", "{\"people\": [{\"name\": [\"A\"], \"startYear\": 1, \"endYear\": 2}]}", 1, 22,
       "name: a text is needed, not a list"},
      {"a year of 17 bits", "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"endYear\": 65536}]}", 1, 54,
       "endYear: 65536 is not a year"},
      {"a huge year", "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"endYear\": 99999999999999999999}]}", 1, 54,
       "endYear: 99999999999999999999 is not a year"},
      {"an unknown table", "{\"persons\": []}", 1, 13, "unknown table 'persons'"},
      {"an unknown field", "{\"factions\": [{\"name\": \"F\", \"colour\": 3}]}", 1, 39,
       "unknown field 'colour' of a faction"},
      {"a field of another table", "{\"groups\": [{\"name\": \"G\", \"startYear\": 3}]}", 1, 40,
       "unknown field 'startYear' of a group"},
      {"a field twice", "{\"people\": [{\"name\": \"A\", \"name\": \"B\", \"startYear\": 1, \"endYear\": 2}]}", 1, 35,
       "'name' is given twice"},
      {"a table twice", "{\"people\": [], \"people\": []}", 1, 26, "'people' is given twice"},
      {"a table that is no list", "{\"people\": {\"name\": \"A\"}}", 1, 12,
       "people: a list [...] is needed, not an object"},
      {"a record that is no object", "{\"people\": [3]}", 1, 13,
       "each person must be an object {...}, not the number 3"},
      {"a list at the top", "[]", 1, 1, "the file must hold one object"},
      {"a kind not known",
       "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"startKind\": \"later\", \"endYear\": 2}]}", 1, 56,
       "startKind: 'later' is not a kind"},
      {"a kind number beyond 16 bits",
       "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"endKind\": 32768, \"endYear\": 2}]}", 1, 54,
       "endKind: 32768 is not a kind"},
      {"kinds that disagree",
       "{\"people\": [{\"name\": \"A\", \"startYear\": 1, \"startKind\": \"reign\", \"startKindNumber\": 1, "
       "\"endYear\": 2}]}",
       1, 84, "startKindNumber 1 and startKind 'reign' disagree"},
      {"a link beyond 16 bits",
       "{\"events\": [{\"name\": \"E\", \"startYear\": 1, \"endYear\": 2,\n \"nation2\": 99999}]}", 2, 13,
       "nation2: 99999 is not a number of 16 bits (-32768 to 32767), an entry of the nations (1 to 20)"},
      {"a colour beyond 16 bits", "{\"nations\": [{\"name\": \"N\", \"color\": -40000}]}", 1, 37,
       "color: -40000 is not a number of 16 bits"},
      {"21 groups",
       "{\"groups\": [" +
           [] {
             std::string s;
             for (int i = 0; i < 21; ++i) s += std::string(i ? "," : "") + "\n{\"name\": \"G\"}";
             return s;
           }() +
           "]}",
       22, 1, "more than 20 groups"},
      {"a syntax error", "{\"people\": [\n  {\"name\": \"A\",}\n]}", 2, 16, "not JSON"},
      {"a file cut short", "{\"people\": [", 1, 13, "not JSON"},
      {"not UTF-8", "{\"people\": [{\"name\": \"R\xF4me\"}]}", 1, 24, "not UTF-8"},
      {"a comment", "// people\n{}", 1, 1, "not JSON"},
  };
  // Compares only the first error of each case; the tests that count or list all errors are
  // separate.
  zrtest::ExpectRefused(cases, Import);
}

TEST(JsonImport, ReportsEveryFaultNotOnlyTheFirst) {
  const zrtest::Imported r = Import(R"({"people": [
  {"name": "A", "startYear": "x", "endYear": 2},
  {"name": "B", "startYear": 1, "endYear": 2, "faction": "first"},
  {"name": "C", "startYear": 1, "endYear": 2}
]})");
  EXPECT_FALSE(r.ok);
  // One from A's year and one from B's faction, which is a text where a number is needed. C is
  // sound and adds none, so a fault in one record does not spill into the next.
  EXPECT_EQ(r.diagnostics.Errors(), 2u) << r.Said();
}

TEST(JsonImport, AnEmptyObjectIsAnEmptyDataset) {
  // The three bytes in front are the UTF-8 byte order mark, which has to be skipped and not taken
  // for a syntax error.
  const zrtest::Imported r = Import("\xEF\xBB\xBF{}");
  ASSERT_TRUE(r.ok) << r.Said();
  EXPECT_EQ(r.dataset->personCount, 0);
  EXPECT_EQ(r.dataset->eventCount, 0);
  // The last entry of a table the file never mentions still gets the colour 7.
  EXPECT_EQ(r.dataset->nations[20].color, 7);
}

// Links, colours and kinds outside their usual ranges come back as the
// numbers a dataset file held, each with a warning.
TEST(JsonImport, KeepsEveryValueADatasetFileHoldsWithAWarning) {
  const zrtest::Imported r = Import(R"({"people": [
  {"name": "A", "startYear": 1, "startKind": 5, "startKindNumber": 5, "endYear": 2, "endKind": -1, "faction": 0},
  {"name": "B", "startYear": 1, "endYear": 2, "vocation": 300, "vocationName": "none"}
],
"factions": [{"name": "F", "color": 99, "colorName": "Yellow"}]})");
  ASSERT_TRUE(r.ok) << r.Said();
  EXPECT_EQ(r.diagnostics.Errors(), 0u);
  // The kind and its number are both 5 and agree, so this is one warning for an unusual value, not
  // an error for a disagreement.
  EXPECT_EQ(r.dataset->Person(1).startKind, 5);
  EXPECT_EQ(r.dataset->Person(1).endKind, -1);
  EXPECT_EQ(r.dataset->Person(1).faction, 0);
  // The number decides the link; the vocationName beside it brings no message of its own.
  EXPECT_EQ(r.dataset->Person(2).vocation, 300);
  // Here too the number wins over the name, but the name Yellow does not fit 99 and gets a second
  // warning.
  EXPECT_EQ(r.dataset->factions[1].color, 99);
  EXPECT_EQ(r.Said(),
            "in:2:46: warning: startKind: 5 is not a kind of year (exact, approximate or reign, or 0 to 2); kept, as a "
            "dataset file keeps it\n"
            "in:2:96: warning: endKind: -1 is not a kind of year (exact, approximate or reign, or 0 to 2); kept, as a "
            "dataset file keeps it\n"
            "in:2:111: warning: faction: 0 is not an entry of the factions (1 to 20); kept, as a dataset file keeps it\n"
            "in:3:59: warning: vocation: 300 is not an entry of the vocations (1 to 20); kept, as a dataset file "
            "keeps it\n"
            "in:5:37: warning: color: 99 is not a colour (0 to 15); kept, as a dataset file keeps it\n"
            "in:5:54: warning: colorName: 'Yellow' is not colour 99; the number is kept\n");
}

TEST(JsonImport, ReportsEveryFaultWhateverItsKind) {
  const zrtest::Imported r = Import(R"({"people": [
  {"name": "A", "startYear": "x", "endYear": 2},
  {"name": "B", "startYear": 1, "endYear": 2, "place": 1},
  {"name": "C", "startYear": 1, "endYear": 2, "endKind": "roughly"}
], "places": []})");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.Said(),
            "in:2:30: error: startYear: a whole number is needed, not the text 'x'\n"
            "in:3:56: error: unknown field 'place' of a person\n"
            "in:4:58: error: endKind: 'roughly' is not a kind of year (exact, approximate or reign, or 0 to 2)\n"
            "in:5:14: error: unknown table 'places' (people, events, factions, vocations, groups, nations)\n");
}

TEST(JsonImport, ANulInATextIsAWarning) {
  // The doubled backslash puts the six characters of a JSON escape into the text, so the NUL
  // arises only when the reader decodes it.
  const zrtest::Imported r = Import("{\"people\": [\n{\"name\": \"A\\u0000B\", \"startYear\": 1, \"endYear\": 2}]}");
  ASSERT_TRUE(r.ok) << r.Said();
  EXPECT_EQ(r.Said(), "in:2:10: warning: name: holds a NUL character (U+0000); kept as code 0, shown as a blank\n");
  // The length 3 is needed: built from the literal alone, the string would end at the NUL and hold
  // just A.
  EXPECT_EQ(r.dataset->Person(1).name, std::string("A\0B", 3));
}

}  // namespace
