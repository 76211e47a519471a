// The Event menu's Add, Edit and Delete, and how they switch the People menu.
#include "entry/event_entry.h"

#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "entry_fixture.h"
#include "shell/program.h"

namespace {

using entrytest::EntryApp;
using zrtest::AttrAt;
using zrtest::TextAt;
namespace key = tk::key;
namespace code = zr::code;

// Runs the event commands through zr::Dispatch against a scripted terminal and checks the records,
// the menu flags and the recorded screens. Keys are queued on app.term before RunEvents, because
// the command reads them during that call. EntryApp supplies a loaded dataset and puts records
// straight into its tables, so filling a table this way runs no menu switching. AsAfterNew
// disables the People items first where a test has to see whether a command turns them back on.
void RunEvents(EntryApp& app, int16_t c) { zr::Dispatch(app.context(), c); }

// The menu as New leaves it: the People menu and its Edit and Delete disabled.
void AsAfterNew(EntryApp& app) {
  // The flags change before the bar is redrawn, and Show comes last because the attribute checks
  // read app.shown().
  for (int16_t c : {code::People, code::PersonEdit, code::PersonDelete}) zr::DisableItem(app.context(), c);
  zr::RedrawMenu(app.context());
  app.ui.Show();
}

TEST(EventAdd, FirstEventAfterNewEnablesThePeopleMenuWithoutAMessage) {
  EntryApp app;
  AsAfterNew(app);
  EXPECT_EQ(AttrAt(app.shown(), 12, 2), tk::PromptColors.disabled.color);
  // CtrlEnter closes the form from the name field, so the other fields keep their defaults: years
  // 1900 to 1900 and entry 1 in the three lists.
  app.term.Type("Flood").Key(key::CtrlEnter);
  RunEvents(app, code::EventAdd);

  ASSERT_EQ(app.d().eventCount, 1);
  const zr::EventRec& e = app.d().Event(1);
  EXPECT_EQ(e.name, "Flood");
  EXPECT_EQ(e.startYear, 1900);
  EXPECT_EQ(e.endYear, 1900);
  EXPECT_EQ(e.startKind, zr::kNormal);
  EXPECT_EQ(e.endKind, zr::kNormal);
  EXPECT_EQ(e.group, 1);
  EXPECT_EQ(e.nation1, 1);
  EXPECT_EQ(e.nation2, 1);
  EXPECT_TRUE(e.selected);
  EXPECT_TRUE(app.d().dirty);
  // Messages() keeps only delays of 1000 ms, so shorter delays would not count here.
  EXPECT_TRUE(app.Messages().empty());
  for (int16_t c : {code::People, code::PersonEdit, code::PersonDelete})
    EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
  app.ui.Show();
  EXPECT_EQ(AttrAt(app.shown(), 12, 2), tk::PromptColors.text.color);  // the bar was redrawn
}

TEST(EventAdd, AnotherEventChangesNoMenuEntry) {
  EntryApp app;
  // With War already present the count goes from 1 to 2. Only the step from 0 to 1 enables People,
  // so the entry disabled below stays disabled.
  app.AddEvent("War", 1930);
  AsAfterNew(app);
  app.term.Type("Flood").Key(key::CtrlEnter);
  RunEvents(app, code::EventAdd);
  // Records are kept by start year: Flood gets the default 1900 and lands before War at 1930.
  EXPECT_EQ(app.EventNames(), (std::vector<std::string>{"Flood", "War"}));
  EXPECT_FALSE(app.context().menu.IsEnabled(code::People));
}

TEST(EventAdd, FormLayoutWithThreePickFieldsAtColumnTwelve) {
  EntryApp app;
  app.d().groups[1].name = "Wars";
  app.d().nations[1].name = "Rome";
  app.d().nations[2].name = "Carthage";
  app.term.Type("Punic");
  for (int i = 0; i < 7; ++i) app.term.Key(key::Enter);  // to the group field
  app.term.Key(key::Enter);                              // group 1
  app.term.Keys({key::Down, key::Enter});                // nation 1 = 2
  app.term.Key(key::Enter);                              // nation 2 = 1
  app.term.Key(key::CtrlEnter);
  RunEvents(app, code::EventAdd);
  // The first recorded screen was taken before any key was read, so the three pick fields still
  // show their default 1.
  const tk::Screen& s = app.term.WaitScreens().at(0);
  EXPECT_EQ(TextAt(s, 4, 8, 1), "┌");
  EXPECT_EQ(TextAt(s, 71, 17, 1), "┘");
  EXPECT_EQ(TextAt(s, 6, 9, 5), "Event");
  EXPECT_EQ(TextAt(s, 6, 14, 12), "Group     1 ");
  EXPECT_EQ(TextAt(s, 6, 15, 12), "Nation 1  1 ");
  EXPECT_EQ(TextAt(s, 6, 16, 12), "Nation 2  1 ");
  EXPECT_EQ(AttrAt(s, 16, 16), 0x1F);
  EXPECT_EQ(AttrAt(s, 72, 18), tk::kShadowAttr);
  // The nation lists show the nations, the group list the groups.
  bool sawGroups = false, sawNations = false;
  // A list is on screen only during some reads, so the whole history is searched. Entry n stands
  // on row n + 1: entry 2, Carthage, on row 3.
  for (const auto& w : app.term.WaitScreens()) {
    sawGroups = sawGroups || TextAt(w, 30, 2, 6) == "1 Wars";
    sawNations = sawNations || TextAt(w, 30, 3, 10) == "2 Carthage";
  }
  EXPECT_TRUE(sawGroups);
  EXPECT_TRUE(sawNations);
  const zr::EventRec& e = app.d().Event(1);
  EXPECT_EQ(e.group, 1);
  EXPECT_EQ(e.nation1, 2);
  EXPECT_EQ(e.nation2, 1);
}

TEST(EventEdit, NationsReadBackAndStartYearMovesTheEvent) {
  EntryApp app;
  app.AddEvent("Flood", 1910);
  zr::EventRec& war = app.AddEvent("War", 1930);
  war.nation2 = 2;
  app.term.Key(key::Down).Key(key::Enter);  // War
  app.term.Key(key::Enter).Type("1800");
  // Six Enters lead from the start year to the group field, one fewer than from the name.
  for (int i = 0; i < 6; ++i) app.term.Key(key::Enter);  // on to the group list
  app.term.Keys({key::Enter, key::Enter});               // group 1, nation 1 = 1
  app.term.Keys({key::Down, key::Enter});                // nation 2: from 2 to 3
  app.term.Key(key::CtrlEnter);
  RunEvents(app, code::EventEdit);
  EXPECT_EQ(app.EventNames(), (std::vector<std::string>{"War", "Flood"}));
  EXPECT_EQ(app.d().Event(1).nation2, 3);
  EXPECT_EQ(app.d().currentEvent, 1);  // the number picked, lowered with the count while it moved
  // The range widens to the typed year; the fixture's own records had not touched it.
  EXPECT_EQ(app.d().minYear, 1800);
}

TEST(EventDelete, TheLastEventDisablesThePeopleMenuEvenWithPeople) {
  EntryApp app;
  app.AddEvent("Flood", 1910);
  // Ann stays in the dataset, which shows that the People items depend on the number of events and
  // not of people.
  app.AddPerson("Ann", 1900);
  app.term.Key(key::Enter).Type("Y").Key(key::Enter);
  RunEvents(app, code::EventDelete);
  EXPECT_TRUE(app.AskedOrShown("Delete Flood? (Y/N)"));
  EXPECT_EQ(app.d().eventCount, 0);
  EXPECT_EQ(app.d().currentEvent, 0);
  for (int16_t c : {code::People, code::PersonEdit, code::PersonDelete})
    EXPECT_FALSE(app.context().menu.IsEnabled(c)) << c;
  app.ui.Show();
  EXPECT_EQ(AttrAt(app.shown(), 12, 2), tk::PromptColors.disabled.color);

  app.term.Type("Storm").Key(key::CtrlEnter);  // an event again: the People menu comes back
  RunEvents(app, code::EventAdd);
  for (int16_t c : {code::People, code::PersonEdit, code::PersonDelete, code::EventEdit, code::EventDelete})
    EXPECT_TRUE(app.context().menu.IsEnabled(c)) << c;
}

TEST(EventDelete, AnsweredNoShowsDeleteCancelled) {
  EntryApp app;
  app.AddEvent("Flood", 1910);
  app.term.Key(key::Enter).Key(key::Enter);  // N is the default answer
  RunEvents(app, code::EventDelete);
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"Delete cancelled"});
  EXPECT_EQ(app.d().eventCount, 1);
  EXPECT_TRUE(app.context().menu.IsEnabled(code::People));
}

TEST(EventAdd, TheSixHundredthEventDisablesAdd) {
  EntryApp app;
  // Stops at 599, one short of the limit. Year 1000 sorts these before the new event at 1900, so
  // Last becomes number 600.
  for (int i = 1; i < zr::kMaxRecords; ++i) app.AddEvent("E" + std::to_string(i), 1000);
  app.term.Type("Last").Key(key::CtrlEnter);
  RunEvents(app, code::EventAdd);
  EXPECT_EQ(app.d().eventCount, 600);
  EXPECT_FALSE(app.context().menu.IsEnabled(code::EventAdd));
  // Dispatch still runs a disabled command, so the refusal has to come from the command itself.
  RunEvents(app, code::EventAdd);  // tried anyway: refused without a form
  EXPECT_EQ(app.d().eventCount, 600);
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"No room for more events (600 at most)"});

  // End jumps to the last event in the list; deleting it frees a slot, which enables Add again.
  app.term.Key(key::End).Key(key::Enter).Type("Y").Key(key::Enter);
  RunEvents(app, code::EventDelete);
  EXPECT_EQ(app.d().eventCount, 599);
  EXPECT_TRUE(app.context().menu.IsEnabled(code::EventAdd));
}

TEST(EventAdd, EscapeInTheEmptyNameAddsNothing) {
  EntryApp app;
  AsAfterNew(app);
  app.term.Key(key::Esc);
  RunEvents(app, code::EventAdd);
  EXPECT_EQ(app.d().eventCount, 0);
  // The dataset counts as changed even though the form was abandoned.
  EXPECT_TRUE(app.d().dirty);
  EXPECT_FALSE(app.context().menu.IsEnabled(code::People));
}

}  // namespace
