// Deriving people's and events' selections from the marked categories.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "selection/select_commands.h"

namespace {

using zr::Dataset;

// Category numbers that a person record points at, counted from 1. The cases also use numbers
// outside 1 to 20, such as 0, 21 or -1, which must match no table entry.
struct PersonLinks {
  int16_t faction, vocation;
};
// An event has two nation links, so one event can reach a marked nation by either link, or by both
// at once.
struct EventLinks {
  int16_t group, nation1, nation2;
};

// Builds a dataset whose person i + 1 carries the links people[i], with no category marked yet.
// Each test case needs a fresh one, because MarkEntries only adds marks.
std::unique_ptr<Dataset> WithPeople(const std::vector<PersonLinks>& people) {
  auto d = std::make_unique<Dataset>();
  d->personCount = static_cast<int16_t>(people.size());
  for (size_t i = 0; i < people.size(); ++i) {
    zr::PersonRec& p = d->people[i];
    p.faction = people[i].faction;
    p.vocation = people[i].vocation;
    p.selected = true;  // every derivation starts from a stale selection
  }
  // A stale current item. No case expects 7, so a derivation that fails to set the current person,
  // even to 0 when nobody matches, is caught.
  d->currentPerson = 7;
  return d;
}

// The event counterpart of WithPeople, with the same stale flags and stale current item.
std::unique_ptr<Dataset> WithEvents(const std::vector<EventLinks>& events) {
  auto d = std::make_unique<Dataset>();
  d->eventCount = static_cast<int16_t>(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    zr::EventRec& e = d->events[i];
    e.group = events[i].group;
    e.nation1 = events[i].nation1;
    e.nation2 = events[i].nation2;
    e.selected = true;
  }
  d->currentEvent = 7;
  return d;
}

// Takes entry numbers from 1 to 20 and leaves the other entries as they are.
void MarkEntries(zr::CategoryTable& table, const std::vector<int>& marked) {
  for (int k : marked) table[k].selected = true;
}

// Gives the person numbers in ascending order, whatever order the derivation found them in. Flags
// beyond personCount are not looked at.
std::vector<int> SelectedPeople(const Dataset& d) {
  std::vector<int> out;
  for (int i = 1; i <= d.personCount; ++i)
    if (d.Person(i).selected) out.push_back(i);
  return out;
}

std::vector<int> SelectedEvents(const Dataset& d) {
  std::vector<int> out;
  for (int i = 1; i <= d.eventCount; ++i)
    if (d.Event(i).selected) out.push_back(i);
  return out;
}

// Marking the whole table means that a link which still fails to match can only fail because of
// its own number.
std::vector<int> AllOneToTwenty() {
  std::vector<int> all;
  for (int k = 1; k <= 20; ++k) all.push_back(k);
  return all;
}

// Checks three results of a derivation: the flags, the returned count and the current person. The
// current person is the first one found by the passes over the marked categories, not the lowest
// selected number.
TEST(DerivePeople, TableOfCases) {
  struct Case {
    const char* name;
    bool orMode;
    std::vector<PersonLinks> people;
    std::vector<int> factions, vocations;
    std::vector<int> selected;
    int16_t current;
  };
  // In "AND: lowest marked faction with a match goes first", factions 4 and 7 and vocation 2 are
  // marked. Persons 1 (7, 2) and 3 (4, 2) qualify, but faction 4 is tried before 7, so person 3
  // becomes current. Person 2 has faction 4 but vocation 9, and drops out.
  const std::vector<Case> cases = {
      // Faction 1 unmarked: the vocation pass runs first, so person 2 (vocation 5)
      // becomes current although person 1 belongs to the marked faction 2.
      {"OR: lower person of a marked faction passed over", true, {{2, 1}, {3, 5}, {2, 5}}, {2}, {5}, {1, 2, 3}, 2},
      {"OR: faction 1 marked comes first", true, {{4, 5}, {1, 3}}, {1}, {5}, {1, 2}, 2},
      {"OR: only vocations marked", true, {{1, 2}, {3, 4}, {5, 2}}, {}, {2}, {1, 3}, 1},
      {"OR: only factions marked", true, {{1, 2}, {3, 4}, {5, 2}}, {3, 5}, {}, {2, 3}, 2},
      {"OR: lowest marked vocation anybody has goes first", true, {{9, 8}, {9, 6}, {9, 8}}, {}, {6, 8}, {1, 2, 3}, 2},
      {"OR: nothing marked", true, {{1, 1}, {2, 2}}, {}, {}, {}, 0},
      {"OR: all factions marked, vocation pass never runs", true, {{1, 1}, {20, 20}}, AllOneToTwenty(), {}, {1, 2}, 1},
      {"AND: both must be marked", false, {{3, 5}, {2, 1}, {2, 5}, {4, 5}}, {2, 3}, {5}, {1, 3}, 3},
      {"AND: no vocation marked selects nobody", false, {{1, 1}, {2, 2}}, AllOneToTwenty(), {}, {}, 0},
      {"AND: no faction marked selects nobody", false, {{1, 1}, {2, 2}}, {}, AllOneToTwenty(), {}, 0},
      {"AND: lowest marked faction with a match goes first", false, {{7, 2}, {4, 9}, {4, 2}}, {4, 7}, {2}, {1, 3}, 3},
      {"links outside 1 to 20 never match",
       true,
       {{0, 0}, {21, 21}, {-1, -1}, {32767, -32768}, {1, 25}},
       AllOneToTwenty(),
       AllOneToTwenty(),
       {5},
       5},
      {"links outside 1 to 20 never match under AND",
       false,
       {{0, 1}, {1, 21}, {-3, 4}, {2, 3}},
       AllOneToTwenty(),
       AllOneToTwenty(),
       {4},
       4},
      {"no people", true, {}, AllOneToTwenty(), AllOneToTwenty(), {}, 0},
  };
  for (const Case& c : cases) {
    auto d = WithPeople(c.people);
    d->peopleOrMode = c.orMode;
    MarkEntries(d->factions, c.factions);
    MarkEntries(d->vocations, c.vocations);
    // The count must equal the number of people, not of matches: person 3 of the first case has
    // both a marked faction and a marked vocation, yet counts once.
    const int16_t count = zr::DerivePeopleFlags(*d);
    EXPECT_EQ(SelectedPeople(*d), c.selected) << c.name;
    EXPECT_EQ(count, static_cast<int16_t>(c.selected.size())) << c.name;
    EXPECT_EQ(d->currentPerson, c.current) << c.name;
  }
}

// Follows the same scheme with groups and nations in place of factions and vocations. The events
// add the double link: {3, 4, 4} matches through its group and both nations and must still count
// as one.
TEST(DeriveEvents, TableOfCases) {
  struct Case {
    const char* name;
    bool orMode;
    std::vector<EventLinks> events;
    std::vector<int> groups, nations;
    std::vector<int> selected;
    int16_t current;
  };
  const std::vector<Case> cases = {
      {"OR: both nations 4, counted once", true, {{3, 4, 4}}, {3}, {4}, {1}, 1},
      {"AND: both nations 4, counted once", false, {{3, 4, 4}}, {3}, {4}, {1}, 1},
      {"OR: through nation2 only", true, {{1, 2, 9}, {1, 3, 3}}, {}, {9}, {1}, 1},
      {"AND: through nation1 or nation2", false, {{5, 9, 1}, {5, 1, 9}, {5, 1, 1}, {6, 9, 9}}, {5}, {9}, {1, 2}, 1},
      {"OR: lower event of a marked group passed over", true, {{2, 1, 1}, {3, 5, 6}, {2, 6, 5}}, {2}, {5}, {1, 2, 3},
       2},
      {"AND: no nation marked", false, {{1, 1, 1}}, AllOneToTwenty(), {}, {}, 0},
      {"links outside 1 to 20 never match", true, {{0, 21, -7}, {2, 30, 2}}, AllOneToTwenty(), AllOneToTwenty(), {2},
       2},
  };
  for (const Case& c : cases) {
    auto d = WithEvents(c.events);
    d->eventsOrMode = c.orMode;
    MarkEntries(d->groups, c.groups);
    MarkEntries(d->nations, c.nations);
    const int16_t count = zr::DeriveEventFlags(*d);
    EXPECT_EQ(SelectedEvents(*d), c.selected) << c.name;
    EXPECT_EQ(count, static_cast<int16_t>(c.selected.size())) << c.name;
    EXPECT_EQ(d->currentEvent, c.current) << c.name;
  }
}

// No category is marked, so person 1 loses the stale flag in either mode. The flags on person 2,
// beyond the count, and on event 1 must survive, which shows how far the clearing reaches.
TEST(DerivePeople, LeavesEventsAndRecordsBeyondTheCountAlone) {
  auto d = WithPeople({{1, 1}});
  d->people[1].selected = true;  // person 2 lies beyond personCount
  d->eventCount = 1;
  d->Event(1).selected = true;
  zr::DerivePeopleFlags(*d);
  EXPECT_FALSE(d->Person(1).selected);
  EXPECT_TRUE(d->people[1].selected);
  EXPECT_TRUE(d->Event(1).selected);
}

}  // namespace
