// Keeping people and events in start-year order, and taking records out.
#include <gtest/gtest.h>

#include "entry/event_entry.h"
#include "entry/person_entry.h"
#include "entry_fixture.h"

namespace {

using Names = std::vector<std::string>;

// People and events get the same years in each case but are placed by two separate functions, so
// both lists must come out in the same order.
TEST(RecordOrder, SortingPlacesTheLastRecordBehindEqualStartYears) {
  struct Case {
    const char* what;
    std::vector<int16_t> years;  // the last one is the record being placed
    // Each name carries the place at which the record was added, which is what tells records of
    // equal years apart.
    Names expected;
  };
  const std::vector<Case> cases = {
      {"equal start years: behind them", {1800, 1900, 1900, 1900}, {"r1", "r2", "r3", "r4"}},
      {"smallest: record 1", {1800, 1900, 1950, 1700}, {"r4", "r1", "r2", "r3"}},
      {"largest: stays last", {1800, 1900, 2000}, {"r1", "r2", "r3"}},
      {"in the middle", {1800, 1900, 2000, 1850}, {"r1", "r4", "r2", "r3"}},
      {"negative years first", {-50, 10, -500}, {"r3", "r1", "r2"}},
      {"a single record", {1900}, {"r1"}},
  };
  for (const Case& c : cases) {
    entrytest::EntryApp app;
    for (size_t i = 0; i < c.years.size(); ++i) {
      app.AddPerson("r" + std::to_string(i + 1), c.years[i]);
      app.AddEvent("r" + std::to_string(i + 1), c.years[i]);
    }
    // Records are numbered from 1, so the count is the number of the one added last. With 1800,
    // 1900, 2000 and 1850 that is record 4: it goes to place 2, and r2 and r3 each move one place
    // back.
    zr::SortPersonIntoPlace(app.d(), app.d().personCount);
    zr::SortEventIntoPlace(app.d(), app.d().eventCount);
    EXPECT_EQ(app.PeopleNames(), c.expected) << c.what;
    EXPECT_EQ(app.EventNames(), c.expected) << c.what;
  }
}

TEST(RecordOrder, RemovalMovesLaterRecordsUpAndKeepsTheCurrentWithinTheCount) {
  struct Case {
    const char* what;
    int count;
    int16_t current;
    int removed;
    Names expected;
    // The current number stays while it fits the new count, even if another record now bears it:
    // with current 2, taking out record 1 of three leaves 2, which was r2 and is now r3. Otherwise
    // it drops to the new count: 3 of 3 becomes 2, and 1 of 1 becomes 0.
    int16_t currentAfter;
  };
  const std::vector<Case> cases = {
      {"first of three", 3, 2, 1, {"r2", "r3"}, 2},
      {"middle", 3, 1, 2, {"r1", "r3"}, 1},
      {"the last, being current", 3, 3, 3, {"r1", "r2"}, 2},
      {"the only one", 1, 1, 1, {}, 0},
      {"a number beyond the count changes nothing", 2, 2, 3, {"r1", "r2"}, 2},
  };
  for (const Case& c : cases) {
    entrytest::EntryApp app;
    for (int i = 1; i <= c.count; ++i) {
      app.AddPerson("r" + std::to_string(i), static_cast<int16_t>(1900 + i));
      app.AddEvent("r" + std::to_string(i), static_cast<int16_t>(1900 + i));
    }
    app.d().currentPerson = c.current;
    app.d().currentEvent = c.current;
    zr::RemovePersonAt(app.d(), c.removed);
    zr::RemoveEventAt(app.d(), c.removed);
    EXPECT_EQ(app.PeopleNames(), c.expected) << c.what;
    EXPECT_EQ(app.EventNames(), c.expected) << c.what;
    EXPECT_EQ(app.d().currentPerson, c.currentAfter) << c.what;
    EXPECT_EQ(app.d().currentEvent, c.currentAfter) << c.what;
    // The freed place holds no texts any more.
    EXPECT_TRUE(app.d().people[static_cast<size_t>(c.expected.size())].name.empty() ||
                static_cast<int>(c.expected.size()) == c.count)
        << c.what;
  }
}

}  // namespace
