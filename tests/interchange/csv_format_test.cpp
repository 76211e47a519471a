// The CSV reader against the tricky cases spreadsheets and people produce,
// and the writer against the reader.
#include "interchange/csv_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps the texts alone, without offsets or quote marks, so that a whole parse compares with a
// plain nested list.
Rows TextsOf(const zr::CsvParse& parse) {
  Rows rows;
  for (const zr::CsvRow& row : parse.rows) {
    rows.emplace_back();
    for (const zr::CsvField& f : row.fields) rows.back().push_back(f.text);
  }
  return rows;
}

struct GoodCase {
  const char* what;
  std::string csv;
  Rows rows;
};

TEST(CsvFormat, ReadsTheFormsSpreadsheetsWrite) {
  // Blanks outside quotes are dropped and blanks inside them kept. Empty lines give no row, but a
  // line of two commas gives a row of three empty fields. The NUL case passes its length, since a
  // plain literal would end at the NUL.
  const GoodCase cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"LF alone", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"CR alone", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
      {"no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"quoted comma", "\"a,b\",c\r\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
      {"line end inside quotes", "\"one\r\ntwo\",x\r\ny,z", {{"one\r\ntwo", "x"}, {"y", "z"}}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "a,b\r\n",
       {{"a", "b"}}},
      {"empty lines", "a\r\n\r\n\nb\n\n", {{"a"}, {"b"}}},
      {"empty fields", "a,,\r\n,,\r\n", {{"a", "", ""}, {"", "", ""}}},
      {"blanks around fields", " a ,\tb\t\r\n", {{"a", "b"}}},
      {"blanks kept inside quotes", " \" a \" , b\r\n", {{" a ", "b"}}},
      {"empty quoted field", "\"\",x", {{"", "x"}}},
      {"UTF-8 text", "R\xC3\xB4me,\xCE\xA3", {{"R\xC3\xB4me", "\xCE\xA3"}}},
      {"a NUL byte", std::string("a\0b,c", 5), {{std::string("a\0b", 3), "c"}}},
  };
  for (const GoodCase& c : cases) {
    const zr::CsvParse parse = zr::ParseCsv(c.csv);
    // A failed ASSERT leaves the whole test, so the cases after it don't run; the EXPECT below
    // lets the loop go on.
    ASSERT_TRUE(parse.ok) << c.what << ": " << parse.error;
    EXPECT_EQ(TextsOf(parse), c.rows) << c.what;
  }
}

TEST(CsvFormat, KnowsTheLineAndColumnOfEveryField) {
  const std::string text = "\xEF\xBB\xBFx,\"y\r\nz\",  w\r\n\r\n\xC3\xA9,v";
  const zr::CsvParse parse = zr::ParseCsv(text);
  ASSERT_TRUE(parse.ok);
  ASSERT_EQ(parse.rows.size(), 2u);
  // A field carries a byte offset into the text, so a position can be found only with the same
  // text that was parsed.
  auto at = [&text](size_t offset) { return zr::PositionOf(text, offset); };
  const auto& first = parse.rows[0].fields;
  EXPECT_EQ(at(first[0].at).line, 1);
  EXPECT_EQ(at(first[0].at).column, 1);  // the byte order mark counts for nothing
  // A quoted field is placed at its opening quote, not at its first character.
  EXPECT_EQ(at(first[1].at).column, 3);
  EXPECT_TRUE(first[1].quoted);
  EXPECT_EQ(at(first[2].at).line, 2);  // after the line end inside the quotes
  EXPECT_EQ(at(first[2].at).column, 6);
  const auto& second = parse.rows[1].fields;
  EXPECT_EQ(at(second[0].at).line, 4);
  EXPECT_EQ(at(second[1].at).column, 3);  // é is one character
  EXPECT_EQ(at(parse.rows[1].at).line, 4);
}

struct BadCase {
  const char* what;
  std::string csv;
  int line;
  int column;
};

TEST(CsvFormat, NamesTheLineAndColumnOfAFault) {
  const BadCase cases[] = {
      {"quote inside a field", "ok\r\nab\"c,d", 2, 3},
      {"quote never closed", "a,b\r\nc,\"never\r\nclosed", 2, 3},
      {"text after a closing quote", "\"a\"b,c", 1, 4},
      {"not UTF-8", "name\r\nR\xF4me", 2, 2},
      {"cut short UTF-8", "x,\xC3", 1, 3},
  };
  for (const BadCase& c : cases) {
    const zr::CsvParse parse = zr::ParseCsv(c.csv);
    EXPECT_FALSE(parse.ok) << c.what;
    EXPECT_FALSE(parse.error.empty()) << c.what;
    EXPECT_EQ(zr::PositionOf(c.csv, parse.errorAt).line, c.line) << c.what;
    EXPECT_EQ(zr::PositionOf(c.csv, parse.errorAt).column, c.column) << c.what;
  }
}

TEST(CsvFormat, QuotesAFieldOnlyWhenItMust) {
  // A blank or tab at either end needs quotes because the reader strips it from an unquoted field;
  // one in the middle does not.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"one\r\ntwo", "\"one\r\ntwo\""},
      {" lead", "\" lead\""},
      {"trail\t", "\"trail\t\""},
      {"in side", "in side"},
  };
  for (const auto& [text, written] : cases) {
    std::string out;
    zr::AppendCsvField(out, text);
    EXPECT_EQ(out, written) << text;
  }
}

// Fields of every awkward character survive being written and read back.
TEST(CsvFormat, WhatTheWriterWritesTheReaderReadsBack) {
  // The fixed seed gives the same 300 rounds in each run, so a failure can be repeated.
  std::mt19937 engine(4180);
  const std::string alphabet = std::string("ab ,\"\r\n\t;'", 11) + std::string(1, '\0');
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> fields(1 + engine() % 5);
    for (std::string& f : fields) {
      const size_t length = engine() % 8;
      for (size_t i = 0; i < length; ++i) f += alphabet[engine() % alphabet.size()];
    }
    std::string csv;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) csv += ',';
      zr::AppendCsvField(csv, fields[i]);
    }
    csv += "\r\n";
    const zr::CsvParse parse = zr::ParseCsv(csv);
    ASSERT_TRUE(parse.ok) << csv;
    const bool allEmpty = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
    // One empty field is written as a bare line end, which the reader skips. Two empty fields are
    // written as a comma and do come back as a row, one whose Empty() is true.
    if (fields.size() == 1 && fields[0].empty()) {
      EXPECT_TRUE(parse.rows.empty()) << "an empty line is no row";
      continue;
    }
    ASSERT_EQ(parse.rows.size(), 1u) << csv;
    EXPECT_EQ(TextsOf(parse)[0], fields) << csv;
    EXPECT_EQ(parse.rows[0].Empty(), allEmpty);
  }
}

}  // namespace
