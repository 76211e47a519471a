/*
 * Checks the strings and item lists built from a Dataset for a list window. The three text
 * functions are tested alone first, then ListItems, which joins them: display text plus search
 * text for each record or category entry. Records are listed up to the stored count, while a
 * category table gives 20 items whether or not its entries have names. KindTable is checked by
 * address, so it must hand back the dataset's own table.
 */
#include "selection/list_items.h"

#include <gtest/gtest.h>

namespace {

using zr::Dataset;

TEST(ListItems, RecordTextIsYearBlankName) {
  struct Case { int16_t year; const char* name; const char* want; };
  const Case cases[] = {
      {1900, "Ann", "1900 Ann"},
      {-44, "Caesar", "-44 Caesar"},
      {0, "Zero", "0 Zero"},
      {7, "", "7 "},
      {-32768, "Min", "-32768 Min"},
  };
  for (const Case& c : cases) EXPECT_EQ(zr::RecordItemText(c.year, c.name), c.want) << c.want;
}

TEST(ListItems, CategoryTextFillsNameToTwenty) {
  EXPECT_EQ(zr::CategoryItemText(7, "Romans"), "7 Romans              ");
  EXPECT_EQ(zr::CategoryItemText(20, ""), "20                     ");
  // A name of exactly 20 characters gets no filling; the number itself is not padded, so text
  // after "20" starts one column later than after "7".
  EXPECT_EQ(zr::CategoryItemText(3, "ABCDEFGHIJKLMNOPQRST"), "3 ABCDEFGHIJKLMNOPQRST");
}

TEST(ListItems, SearchTextIsFirstTwoDigits) {
  EXPECT_EQ(zr::ItemSearchText(7), "7");
  EXPECT_EQ(zr::ItemSearchText(12), "12");
  EXPECT_EQ(zr::ItemSearchText(123), "12");
  EXPECT_EQ(zr::ItemSearchText(600), "60");
}

TEST(ListItems, ItemsPerKind) {
  Dataset d;
  d.personCount = 2;
  d.Person(1).name = "Ann";
  d.Person(1).startYear = 1900;
  d.Person(2).name = "Bob";
  d.Person(2).startYear = -5;
  d.eventCount = 0;
  d.nations[12].name = "Gaul";

  auto people = zr::ListItems(d, zr::table::People);
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].text, "1900 Ann");
  EXPECT_EQ(people[1].text, "-5 Bob");
  // Items count from 0 and records from 1, so people[1] is record 2 and its search text is "2".
  EXPECT_EQ(people[1].searchText, "2");

  EXPECT_TRUE(zr::ListItems(d, zr::table::Events).empty());

  for (zr::TableKind kind : {zr::table::Factions, zr::table::Vocations, zr::table::Groups, zr::table::Nations}) {
    EXPECT_EQ(zr::ListItems(d, kind).size(), 20u) << static_cast<int>(kind);
  }
  auto nations = zr::ListItems(d, zr::table::Nations);
  EXPECT_EQ(nations[11].text, "12 Gaul                ");
  EXPECT_EQ(nations[11].searchText, "12");
  EXPECT_TRUE(zr::ListItems(d, static_cast<zr::TableKind>(99)).empty());
}

// A negative count acts as zero, and 32000 is cut to the 600 events the table holds, so a bad
// count never indexes past the records.
TEST(ListItems, CountsOutsideTheTableAreBounded) {
  Dataset d;
  d.personCount = -3;
  d.eventCount = 32000;
  EXPECT_TRUE(zr::ListItems(d, zr::table::People).empty());
  EXPECT_EQ(zr::ListItems(d, zr::table::Events).size(), 600u);
}

TEST(ListItems, KindTables) {
  Dataset d;
  EXPECT_EQ(zr::KindTable(d, zr::table::Factions), &d.factions);
  EXPECT_EQ(zr::KindTable(d, zr::table::Vocations), &d.vocations);
  EXPECT_EQ(zr::KindTable(d, zr::table::Groups), &d.groups);
  EXPECT_EQ(zr::KindTable(d, zr::table::Nations), &d.nations);
  EXPECT_EQ(zr::KindTable(d, zr::table::People), nullptr);
}

}  // namespace
