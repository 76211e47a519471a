// The Select menu's commands: their lists, derivations, messages and the
// record they leave current.
#include "selection/select_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_codes.h"
#include "selection/shown_messages.h"
#include "shell/program.h"
#include "support/test_app.h"

namespace {

using namespace tk;
namespace code = zr::code;
using Messages = std::vector<std::string>;
using zrtest::ShownMessages;

// Five people: faction and vocation links.
void AddPeople(zr::Dataset& d) {
  // Row i - 1 belongs to person i. Factions 1, 2, 5 and 7 and vocations 3, 4 and 6 are in use;
  // faction 2 and vocations 3 and 4 are shared by two people each, and the expected selections
  // below follow from this table.
  const int16_t links[][2] = {{1, 3}, {2, 4}, {2, 3}, {5, 6}, {7, 4}};
  d.personCount = 5;
  for (int i = 1; i <= 5; ++i) {
    d.Person(i).name = "P" + std::to_string(i);
    d.Person(i).startYear = static_cast<int16_t>(1900 + i);
    d.Person(i).faction = links[i - 1][0];
    d.Person(i).vocation = links[i - 1][1];
  }
}

// Four events: group, nation1, nation2.
void AddEvents(zr::Dataset& d) {
  // Event 3 names nation 4 in both places and event 2 only in the second, so a mark on nation 4
  // has to find both events and count event 3 once.
  const int16_t links[][3] = {{1, 1, 1}, {2, 3, 4}, {3, 4, 4}, {2, 5, 6}};
  d.eventCount = 4;
  for (int i = 1; i <= 4; ++i) {
    d.Event(i).name = "E" + std::to_string(i);
    d.Event(i).group = links[i - 1][0];
    d.Event(i).nation1 = links[i - 1][1];
    d.Event(i).nation2 = links[i - 1][2];
  }
}

std::vector<int> SelectedPeople(const zr::Dataset& d) {
  std::vector<int> out;
  for (int i = 1; i <= d.personCount; ++i)
    if (d.Person(i).selected) out.push_back(i);
  return out;
}

std::vector<int> SelectedEvents(const zr::Dataset& d) {
  std::vector<int> out;
  for (int i = 1; i <= d.eventCount; ++i)
    if (d.Event(i).selected) out.push_back(i);
  return out;
}

// The reference d is bound to the dataset inside app, so app must stay declared before it: members
// are initialised in the order of declaration. Each test gets its own fixture and starts with the
// two modes on OR.
struct SelectTest : ::testing::Test {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  void SetUp() override {
    AddPeople(d);
    AddEvents(d);
  }
};

TEST_F(SelectTest, AllSelectsEverythingAndMovesNoCurrentRecord) {
  d.currentPerson = 4;
  d.currentEvent = 2;
  // Set away from its starting value, so that the check below can tell whether selecting all
  // resets the mode.
  d.peopleOrMode = false;
  zr::Dispatch(app.context(), code::SelectAll);
  EXPECT_EQ(ShownMessages(app.term), Messages{"All people and events are selected."});
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(SelectedEvents(d), (std::vector<int>{1, 2, 3, 4}));
  for (const zr::CategoryTable* t : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (int k = 1; k <= 20; ++k) EXPECT_TRUE((*t)[k].selected) << k;
  EXPECT_EQ(d.currentPerson, 4);
  EXPECT_EQ(d.currentEvent, 2);
  EXPECT_FALSE(d.peopleOrMode);
  EXPECT_TRUE(d.eventsOrMode);
}

// The toggle switches the mode first and then derives the people again. As all factions and
// vocations are marked, each person meets both conditions and AND loses nobody. Selecting all
// leaves the current person alone, but the derivation sets it, here to 1.
TEST_F(SelectTest, AllThenFactionVocationToggleSelectsEveryoneUnderAnd) {
  zr::Dispatch(app.context(), code::SelectAll);
  zr::Dispatch(app.context(), code::ToggleFV);
  EXPECT_EQ(ShownMessages(app.term), (Messages{"All people and events are selected.",
                                               "Selecting people by factions AND vocations.", "5 people selected."}));
  EXPECT_FALSE(d.peopleOrMode);
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(d.currentPerson, 1);
}

// Faction 2 covers people 2 and 3, vocation 6 covers person 4. Nobody has both, so AND gives 0; OR
// gives all three. The second result also shows that a derivation starts from the category marks
// and not from the emptied selection before it.
TEST_F(SelectTest, TwoTogglesInARowGoBackToOr) {
  d.factions[2].selected = true;
  d.vocations[6].selected = true;
  zr::Dispatch(app.context(), code::ToggleFV);
  zr::Dispatch(app.context(), code::ToggleFV);
  EXPECT_EQ(ShownMessages(app.term),
            (Messages{"Selecting people by factions AND vocations.", "0 people selected.",
                      "Selecting people by factions OR vocations.", "3 people selected."}));
  EXPECT_TRUE(d.peopleOrMode);
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{2, 3, 4}));
  // Faction 1 unmarked: vocation 6 is looked at first, so person 4 is current.
  EXPECT_EQ(d.currentPerson, 4);
}

// Group 2 holds events 2 and 4, nation 4 occurs in events 2 and 3. AND keeps event 2 alone, OR
// gives 2, 3 and 4. The message has no singular form, hence "1 events".
TEST_F(SelectTest, GroupNationToggles) {
  d.groups[2].selected = true;
  d.nations[4].selected = true;
  zr::Dispatch(app.context(), code::ToggleGN);
  zr::Dispatch(app.context(), code::ToggleGN);
  EXPECT_EQ(ShownMessages(app.term),
            (Messages{"Selecting events by groups AND nations.", "1 events selected.",
                      "Selecting events by groups OR nations.", "3 events selected."}));
  EXPECT_TRUE(d.eventsOrMode);
  EXPECT_EQ(SelectedEvents(d), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(d.currentEvent, 2);
}

TEST_F(SelectTest, PeopleByHandMakesTheLowestMarkedCurrent) {
  d.currentPerson = 1;
  // Person 5 is marked before person 3, so the expected current person of 3 shows that the number
  // decides and not the order of marking.
  app.term.Keys({key::End, key::Ins, key::Up, key::Up, key::Space, key::Enter});
  zr::Dispatch(app.context(), code::SelectPeople);
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{3, 5}));
  EXPECT_EQ(d.currentPerson, 3);
  EXPECT_EQ(ShownMessages(app.term), Messages{"2 items selected"});
}

// Zero means no current person. It has to replace the old 2, which would otherwise name a person
// who is no longer selected.
TEST_F(SelectTest, PeopleEndedWithNothingMarkedClearsAndLeavesNoCurrent) {
  for (int i = 1; i <= 5; ++i) d.Person(i).selected = true;
  d.currentPerson = 2;
  app.term.Key(key::Enter);
  zr::Dispatch(app.context(), code::SelectPeople);
  EXPECT_TRUE(SelectedPeople(d).empty());
  EXPECT_EQ(d.currentPerson, 0);
}

// Esc drops the mark just made on person 1 and keeps the flags of 4 and 5. The current person is
// worked out from the flags however the list ended, so it moves from 1 to 4.
TEST_F(SelectTest, PeopleLeftWithEscapeStillRecomputesTheCurrentPerson) {
  d.Person(4).selected = true;
  d.Person(5).selected = true;
  d.currentPerson = 1;
  app.term.Keys({key::Ins, key::Esc});
  zr::Dispatch(app.context(), code::SelectPeople);
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{4, 5}));
  EXPECT_EQ(d.currentPerson, 4);
  EXPECT_TRUE(ShownMessages(app.term).empty());
}

TEST_F(SelectTest, EventsByHandMakesTheLowestMarkedCurrent) {
  app.term.Keys({key::Down, key::Down, key::Down, key::Ins, key::Enter});
  zr::Dispatch(app.context(), code::SelectEvents);
  EXPECT_EQ(SelectedEvents(d), std::vector<int>{4});
  EXPECT_EQ(d.currentEvent, 4);
}

// Two messages in this order: the list reports the marked factions, then the derivation reports
// the people found through them. Faction 2 gives people 2 and 3. The current faction is reset to 0
// because the command has changed the marks it belonged to.
TEST_F(SelectTest, FactionsThenDerivation) {
  d.currentFaction = 3;
  app.term.Keys({key::Down, key::Ins, key::Enter});  // faction 2
  zr::Dispatch(app.context(), code::SelectFactions);
  EXPECT_EQ(ShownMessages(app.term), (Messages{"1 items selected", "2 people selected."}));
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{2, 3}));
  EXPECT_EQ(d.currentPerson, 2);
  EXPECT_EQ(d.currentFaction, 0);
}

// After Esc the marks on the factions are unchanged and the list reports nothing, yet the
// derivation still runs. Faction 5 leads to person 4, and person 1 loses the flag set by hand, so
// merely opening and leaving this list can change the people selected.
TEST_F(SelectTest, FactionsLeftWithEscapeReplacesAHandMadeSelection) {
  d.factions[5].selected = true;
  d.Person(1).selected = true;  // made by hand, matches no marked category
  d.currentFaction = 5;
  app.term.Key(key::Esc);
  zr::Dispatch(app.context(), code::SelectFactions);
  EXPECT_EQ(ShownMessages(app.term), Messages{"1 people selected."});
  EXPECT_EQ(SelectedPeople(d), std::vector<int>{4});
  EXPECT_EQ(d.currentPerson, 4);
  EXPECT_EQ(d.currentFaction, 0);
}

TEST_F(SelectTest, VocationsThenDerivation) {
  d.currentVocation = 9;
  // Typing '4' moves from item 1 to vocation 4, which people 2 and 5 have. No faction is marked,
  // so these two are selected through the OR mode.
  app.term.Keys({key::ForChar('4'), key::Space, key::Enter});
  zr::Dispatch(app.context(), code::SelectVocations);
  EXPECT_EQ(ShownMessages(app.term), (Messages{"1 items selected", "2 people selected."}));
  EXPECT_EQ(SelectedPeople(d), (std::vector<int>{2, 5}));
  EXPECT_EQ(d.currentVocation, 0);
}

TEST_F(SelectTest, GroupsAndNationsThenDerivation) {
  d.currentGroup = 1;
  app.term.Keys({key::Down, key::Ins, key::Enter});  // group 2
  zr::Dispatch(app.context(), code::SelectGroups);
  EXPECT_EQ(SelectedEvents(d), (std::vector<int>{2, 4}));
  EXPECT_EQ(d.currentGroup, 0);

  d.currentNation = 1;
  // Set directly rather than through the toggle command, which would derive the events and add two
  // messages of its own.
  d.eventsOrMode = false;
  // Group 2 is still marked from the first half. Nation 6 occurs in event 4 alone, which is also
  // in group 2, so AND leaves that event.
  app.term.Keys({key::ForChar('6'), key::Ins, key::Enter});  // nation 6, under AND
  zr::Dispatch(app.context(), code::SelectNations);
  EXPECT_EQ(SelectedEvents(d), std::vector<int>{4});
  EXPECT_EQ(d.currentEvent, 4);
  EXPECT_EQ(d.currentNation, 0);
  EXPECT_EQ(ShownMessages(app.term),
            (Messages{"1 items selected", "2 events selected.", "1 items selected", "1 events selected."}));
}

// Neither code opens a list or derives anything. A derivation would have cleared person 1, since
// no category is marked, and an opening window would have left delays behind.
TEST_F(SelectTest, OtherCodesDoNothing) {
  d.Person(1).selected = true;
  zr::Dispatch(app.context(), code::Select);
  zr::Dispatch(app.context(), 57);
  EXPECT_EQ(SelectedPeople(d), std::vector<int>{1});
  EXPECT_TRUE(app.term.Delays().empty());
}

TEST(SelectEmpty, DerivationsWithoutRecordsReportZero) {
  zrtest::TestApp app;
  zr::Dispatch(app.context(), code::SelectAll);
  zr::Dispatch(app.context(), code::ToggleFV);
  zr::Dispatch(app.context(), code::ToggleGN);
  // This key is meant to stay unread. With no people the list ends before it asks for input, so
  // one input is still pending at the end.
  app.term.Key(key::Esc);
  zr::Dispatch(app.context(), code::SelectPeople);  // nothing to list: ends at once
  EXPECT_EQ(ShownMessages(app.term),
            (Messages{"All people and events are selected.", "Selecting people by factions AND vocations.",
                      "0 people selected.", "Selecting events by groups AND nations.", "0 events selected."}));
  EXPECT_EQ(app.dataset().currentPerson, 0);
  EXPECT_EQ(app.term.PendingInputs(), 1u);
}

}  // namespace
