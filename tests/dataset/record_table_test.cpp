#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dataset/dataset.h"

namespace {

using zr::Dataset;
using zr::PersonRec;
using zr::RecordTable;

// The empty dataset the program starts with holds no records' storage; the
// first access makes it, with blank records, as an array of them has.
TEST(RecordTable, IsMadeAtTheFirstAccessWithBlankRecords) {
  const Dataset d;
  EXPECT_FALSE(d.people.HasStorage());
  EXPECT_FALSE(d.events.HasStorage());
  const PersonRec& first = d.Person(1);
  EXPECT_TRUE(d.people.HasStorage());
  EXPECT_FALSE(d.events.HasStorage());
  EXPECT_EQ(first.name, "");
  EXPECT_EQ(first.startYear, 0);
  EXPECT_EQ(d.people[zr::kMaxRecords - 1].name, "");
  EXPECT_EQ(&d.Person(1), &first);  // read again: the same record
  EXPECT_EQ(RecordTable<PersonRec>::size(), static_cast<size_t>(zr::kMaxRecords));
}

// Copies have records of their own; an assignment, copying or moving, puts
// the records into the storage the table has, so a record taken before
// stays that table's record; assigning a table nothing has touched blanks it.
TEST(RecordTable, CopiesAndAssignmentsKeepEachTablesRecords) {
  RecordTable<PersonRec> a;
  a[0].name = "Ada";
  a[599].name = "Zeno";
  RecordTable<PersonRec> copy = a;
  copy[0].name = "Bea";
  EXPECT_EQ(a[0].name, "Ada");
  EXPECT_EQ(copy[599].name, "Zeno");

  RecordTable<PersonRec> b;
  b[0].name = "Cyd";
  PersonRec& held = a[0];
  a = b;
  EXPECT_EQ(&a[0], &held);
  EXPECT_EQ(held.name, "Cyd");
  EXPECT_EQ(a[599].name, "");
  EXPECT_EQ(b[0].name, "Cyd");

  RecordTable<PersonRec> c;
  c[1].name = "Dov";
  a = std::move(c);
  EXPECT_EQ(&a[0], &held);
  EXPECT_EQ(held.name, "");
  EXPECT_EQ(a[1].name, "Dov");

  a = RecordTable<PersonRec>();
  EXPECT_EQ(&a[0], &held);
  EXPECT_EQ(a[1].name, "");

  RecordTable<PersonRec> untouched;
  RecordTable<PersonRec> e;
  e = untouched;
  EXPECT_FALSE(e.HasStorage());
  e = std::move(copy);
  EXPECT_EQ(e[0].name, "Bea");
  RecordTable<PersonRec> moved(std::move(e));
  EXPECT_EQ(moved[599].name, "Zeno");
}

// A dataset copied, then assigned back: every table comes along.
TEST(RecordTable, ADatasetCopiesItsRecords) {
  Dataset d;
  d.personCount = 1;
  d.Person(1).name = "Ada";
  d.eventCount = 1;
  d.Event(1).name = "Flood";
  const Dataset saved = d;
  d = Dataset();
  EXPECT_EQ(d.Person(1).name, "");
  EXPECT_EQ(d.personCount, 0);
  d = saved;
  EXPECT_EQ(d.Person(1).name, "Ada");
  EXPECT_EQ(d.Event(1).name, "Flood");
}

}  // namespace
