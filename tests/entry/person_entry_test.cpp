// The People menu's Add, Edit and Delete, driven through the scripted terminal.
#include "entry/person_entry.h"

#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "entry_fixture.h"
#include "shell/program.h"

namespace {

using entrytest::EntryApp;
using zrtest::AttrAt;
using zrtest::TextAt;
namespace key = tk::key;
namespace code = zr::code;

// Runs the person commands through zr::Dispatch with keys queued beforehand, then checks the
// records, the menu flags and the recorded screens. The command reads its keys inside the
// RunPeople call, so a test queues the whole dialogue first: for Edit and Delete the person list,
// then the form or the question. WaitScreens() holds one screen per input read, which lets a test
// look at a form or list that is gone by the time the command returns. Records from AddPerson
// bypass the commands and so leave the year range and the menu flags alone.
void RunPeople(EntryApp& app, int16_t c) { zr::Dispatch(app.context(), c); }

// The first screen, at an input read, that shows a list frame's top-left corner at (col,row).
const tk::Screen* FirstWithCorner(const EntryApp& app, int col, int row) {
  // The result points into the terminal's recorded history, so it must be used before that history
  // is cleared or grows.
  for (const auto& s : app.term.WaitScreens())
    if (TextAt(s, col, row, 1) == "┌") return &s;
  // Callers have to test for null before reading the screen.
  return nullptr;
}

TEST(PersonAdd, DefaultsUntouchedGiveA1900PersonLinkedToEntryOne) {
  EntryApp app;
  zr::Dataset& d = app.d();
  // Both items start out disabled so that the checks at the end prove the first person enabled
  // them.
  app.context().menu.SetEnabled(code::PersonEdit, false);
  app.context().menu.SetEnabled(code::PersonDelete, false);
  app.term.Type("Ann");
  app.term.Key(key::CtrlEnter);
  RunPeople(app, code::PersonAdd);

  ASSERT_EQ(d.personCount, 1);
  const zr::PersonRec& p = d.Person(1);
  EXPECT_EQ(p.name, "Ann");
  EXPECT_EQ(p.startYear, 1900);
  EXPECT_EQ(p.endYear, 1900);
  EXPECT_EQ(p.startKind, zr::kNormal);
  EXPECT_EQ(p.endKind, zr::kNormal);
  EXPECT_EQ(p.faction, 1);
  EXPECT_EQ(p.vocation, 1);
  EXPECT_TRUE(p.description1.empty());
  EXPECT_TRUE(p.selected);
  EXPECT_TRUE(d.dirty);
  // A fresh range starts with minYear at 9999, so one person from 1900 to 1900 sets both ends to
  // 1900.
  EXPECT_EQ(d.minYear, 1900);
  EXPECT_EQ(d.maxYear, 1900);
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"Adding Ann"});
  EXPECT_TRUE(app.context().menu.IsEnabled(code::PersonEdit));
  EXPECT_TRUE(app.context().menu.IsEnabled(code::PersonDelete));
  // Nothing is left over: CtrlEnter ended the form from the name field without visiting the
  // others.
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

TEST(PersonAdd, FormLayoutFrameAndShadow) {
  EntryApp app;
  app.term.Key(key::Esc);
  RunPeople(app, code::PersonAdd);
  // Taken at the first read, before Esc closed the form, so it shows the untouched defaults.
  const tk::Screen& s = app.term.WaitScreens().at(0);
  // The frame spans columns 4 to 71 and rows 10 to 18, which leaves rows 11 to 17 for the seven
  // lines of the form.
  EXPECT_EQ(TextAt(s, 4, 10, 3), "┌──");
  EXPECT_EQ(TextAt(s, 71, 10, 1), "┐");
  EXPECT_EQ(TextAt(s, 4, 18, 1), "└");
  EXPECT_EQ(TextAt(s, 71, 18, 1), "┘");
  EXPECT_EQ(TextAt(s, 5, 11, 36), " Name" + std::string(9, ' ') + std::string(20, ' ') + "  ");
  // The 56 cells start at column 6, so the year begins at column 20 and the type digit is the last
  // one, at 6 + 55 = 61.
  EXPECT_EQ(TextAt(s, 6, 12, 56), "Starting year 1900  Type (0=normal, 1=approx, 2=reign) 0");
  EXPECT_EQ(TextAt(s, 6, 13, 56), "Ending year   1900  Type (0=normal, 1=approx, 2=reign) 0");
  EXPECT_EQ(TextAt(s, 6, 14, 14), "Description   ");
  EXPECT_EQ(TextAt(s, 6, 15, 14), "Description   ");
  EXPECT_EQ(TextAt(s, 6, 16, 16), "Faction       1 ");
  EXPECT_EQ(TextAt(s, 6, 17, 16), "Vocation      1 ");
  EXPECT_EQ(AttrAt(s, 6, 11), 0x5E);
  // Columns 20 to 39 make a 20-character name field. The field with the cursor has 0x3F, the
  // others 0x1F.
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{20, 11, 39, 11}, 0x3F));  // the name field has the cursor
  EXPECT_TRUE(zrtest::AllAttr(s, tk::Rect{20, 14, 69, 14}, 0x1F));  // a 50-character field
  EXPECT_EQ(AttrAt(s, 70, 14), 0x5E);
  EXPECT_EQ(AttrAt(s, 61, 12), 0x1F);
  // The shadow covers two columns to the right of the frame, 72 and 73, and the row below it, 19.
  EXPECT_EQ(AttrAt(s, 72, 11), tk::kShadowAttr);
  EXPECT_EQ(AttrAt(s, 73, 19), tk::kShadowAttr);
  EXPECT_EQ(AttrAt(s, 6, 19), tk::kShadowAttr);
  EXPECT_EQ(s.cursor.at, (tk::Point{20, 11}));
  // Without this check the loop below would pass on an empty list. The delays are all 15 ms, so no
  // timed message was shown.
  ASSERT_FALSE(app.term.Delays().empty());
  for (const auto& delay : app.term.Delays()) EXPECT_EQ(delay.milliseconds, 15);
}

TEST(PersonAdd, EscapeInTheEmptyNameAddsNothingButMarksTheDatasetChanged) {
  EntryApp app;
  app.AddPerson("Old", 1800);
  app.term.Key(key::Esc);
  RunPeople(app, code::PersonAdd);
  EXPECT_EQ(app.d().personCount, 1);
  // The slot behind the last record is blank again, so the abandoned entry leaves nothing there.
  EXPECT_TRUE(app.d().Person(2).name.empty());
  EXPECT_TRUE(app.Messages().empty());
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.d().minYear, 9999);  // nothing widened
}

TEST(PersonAdd, EscapeInALaterFieldKeepsWhatWasTyped) {
  EntryApp app;
  // After 1850 the first Enter goes to the start type and the second to the end year, where 1777
  // replaces the default.
  app.term.Type("Bob").Key(key::Enter).Type("1850").Key(key::Enter).Key(key::Enter).Type("1777");
  app.term.Key(key::Esc);  // in the end year, just typed
  RunPeople(app, code::PersonAdd);
  ASSERT_EQ(app.d().personCount, 1);
  const zr::PersonRec& p = app.d().Person(1);
  EXPECT_EQ(p.name, "Bob");
  EXPECT_EQ(p.startYear, 1850);
  EXPECT_EQ(p.endYear, 1777);  // an end year before the start is stored as entered
  EXPECT_EQ(p.faction, 1);
  // Both years widen the range whatever their order: here the end year gives the minimum and the
  // start year the maximum.
  EXPECT_EQ(app.d().minYear, 1777);
  EXPECT_EQ(app.d().maxYear, 1850);
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"Adding Bob"});
}

TEST(PersonAdd, YearsOutsideTheRangeAreRefusedWithTheCursorStaying) {
  // One year too high and one too low; both fit the five-cell field, so it is the range check that
  // refuses them and not the width.
  for (const char* typed : {"2400", "-6667"}) {
    EntryApp app;
    app.term.Type("Ann").Key(key::Enter).Type(typed).Keys({key::Enter, key::Tab, key::Esc});
    RunPeople(app, code::PersonAdd);
    const auto& screens = app.term.WaitScreens();
    ASSERT_GE(screens.size(), 3u);
    // The last three screens belong to the reads of Enter, Tab and Esc. The latter two show the
    // field after a refused Enter and a refused Tab.
    for (size_t i = screens.size() - 3; i < screens.size(); ++i) {
      EXPECT_EQ(screens[i].cursor.at.row, 12) << typed << " read " << i;
      EXPECT_GE(screens[i].cursor.at.col, 20) << typed;
      EXPECT_LE(screens[i].cursor.at.col, 24) << typed;
      // Padded to the field's five cells: 2400 gets one blank, -6667 none.
      EXPECT_EQ(TextAt(screens[i], 20, 12, 5), std::string(typed) + std::string(5 - std::string(typed).size(), ' '));
    }
    EXPECT_EQ(app.term.Beeps(), 0);
    EXPECT_EQ(app.d().Person(1).startYear, 1900) << typed;  // the refused text never got in
    // Esc in a later field still adds the person, because the name is filled in.
    EXPECT_EQ(app.Messages(), std::vector<std::string>{"Adding Ann"});
  }
}

TEST(PersonAdd, FactionListOpensOnArrivalAndTakesTheEntry) {
  EntryApp app;
  app.d().factions[1].name = "Athens";
  app.d().factions[2].name = "Sparta";
  app.d().factions[3].name = "Thebes";
  app.d().vocations[1].name = "Poet";
  app.term.Type("Ann");
  // Seven Enters pass the name, both years with their types and the two descriptions.
  for (int i = 0; i < 7; ++i) app.term.Key(key::Enter);  // to the faction field
  app.term.Keys({key::Down, key::Down, key::Enter});     // faction 3
  app.term.Keys({key::Enter});                           // vocation 1; back to the name
  app.term.Key(key::CtrlEnter);
  RunPeople(app, code::PersonAdd);
  EXPECT_EQ(app.d().Person(1).faction, 3);
  EXPECT_EQ(app.d().Person(1).vocation, 1);

  // The list's frame starts at column 29 and row 1, which no other window in this test does, so
  // the corner identifies the list.
  const tk::Screen* list = FirstWithCorner(app, 29, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(TextAt(*list, 30, 2, 26), "1 Athens" + std::string(18, ' '));
  EXPECT_EQ(TextAt(*list, 30, 4, 26), "3 Thebes" + std::string(18, ' '));
  // Entry n is on row n + 1, so the last of the 20 entries is on row 21 and row 22 is blank.
  EXPECT_EQ(TextAt(*list, 30, 21, 26), "20" + std::string(24, ' '));
  EXPECT_EQ(TextAt(*list, 30, 22, 27), std::string(27, ' '));
  EXPECT_EQ(TextAt(*list, 29, 24, 1), "└");
  EXPECT_EQ(TextAt(*list, 57, 1, 1), "┐");
  EXPECT_EQ(AttrAt(*list, 30, 2), 0x3F);  // on the field's value, entry 1
  EXPECT_EQ(AttrAt(*list, 30, 3), 0x5E);
  // The field behind the open list keeps its old value until an entry is taken.
  EXPECT_EQ(TextAt(*list, 20, 16, 2), "1 ");
}

TEST(PersonEdit, FormShowsTheRecordAndTheListStartsOnItsFaction) {
  EntryApp app;
  zr::PersonRec& ann = app.AddPerson("Ann", 1905, 1915, 3);
  ann.startKind = 7;  // from a file: shown, and kept, as exact
  ann.description1 = "Poet";
  app.term.Key(key::Enter);  // the person list: Ann
  for (int i = 0; i < 7; ++i) app.term.Key(key::Enter);
  app.term.Keys({key::Down, key::Esc});  // moves off entry 3, then leaves the form
  RunPeople(app, code::PersonEdit);
  const auto& screens = app.term.WaitScreens();
  // Screen 0 is the person list; screen 1 is the form before any key has been read in it.
  const tk::Screen& form = screens.at(1);
  EXPECT_EQ(TextAt(form, 20, 11, 20), "Ann" + std::string(17, ' '));
  EXPECT_EQ(TextAt(form, 20, 12, 5), "1905 ");
  EXPECT_EQ(TextAt(form, 61, 12, 1), "0");
  EXPECT_EQ(TextAt(form, 20, 13, 5), "1915 ");
  EXPECT_EQ(TextAt(form, 20, 14, 4), "Poet");
  EXPECT_EQ(TextAt(form, 20, 16, 2), "3 ");
  const tk::Screen& moved = screens.back();
  // The field's own value stays marked in 0x5A once the cursor has moved on. Entry 4, on row 5,
  // now has the cursor colour.
  EXPECT_EQ(AttrAt(moved, 30, 4), 0x5A);  // entry 3 in the alternate colours
  EXPECT_EQ(AttrAt(moved, 30, 5), 0x3F);
  // Esc in the list takes nothing, so the entry under the cursor does not replace 3.
  EXPECT_EQ(app.d().Person(1).faction, 3);
  EXPECT_EQ(app.d().Person(1).startKind, zr::kNormal);
  EXPECT_EQ(app.d().currentPerson, 1);
  EXPECT_TRUE(app.d().dirty);
}

TEST(PersonEdit, FactionZeroIsShownAndKeptUnlessAnEntryIsTaken) {
  EntryApp app;
  app.AddPerson("Ann", 1905, 1915, 0);
  app.term.Key(key::Enter);
  for (int i = 0; i < 7; ++i) app.term.Key(key::Enter);
  app.term.Keys({key::Down, key::Esc});
  RunPeople(app, code::PersonEdit);
  const auto& screens = app.term.WaitScreens();
  EXPECT_EQ(TextAt(screens.at(1), 20, 16, 2), "0 ");
  // Had entry 1 been the field's value, it would show the alternate 0x5A here and not the plain
  // 0x5E.
  EXPECT_EQ(AttrAt(screens.back(), 30, 2), 0x5E);  // entry 1 is not the field's value
  EXPECT_EQ(app.d().Person(1).faction, 0);
}

TEST(PersonEdit, YearChangesKeepOrMoveTheRecord) {
  struct Case {
    const char* what;
    // The person's number in the list before the edit, counted from 1.
    int picked;
    int enters;  // from the name to the year field
    const char* typed;
    std::vector<std::string> order;
    // Moving a record takes it out and puts it back, and the current number is capped at the count
    // in between. Picking 3 of 3 gives 2, while picking 1 or 2 leaves the number as it was.
    int16_t currentAfter;
  };
  // In the third case Ann moves from 1800 to 1900 and meets Cy's 1900: a moved record goes behind
  // those with an equal start year.
  const std::vector<Case> cases = {
      {"end year only: keeps its number", 2, 3, "1999", {"Ann", "Bob", "Cy"}, 2},
      {"start year later: moves behind", 2, 1, "1950", {"Ann", "Cy", "Bob"}, 2},
      {"start year equal to another: behind it", 1, 1, "1900", {"Bob", "Cy", "Ann"}, 1},
      {"the last one moved first: current one less", 3, 1, "1700", {"Cy", "Ann", "Bob"}, 2},
  };
  for (const Case& c : cases) {
    EntryApp app;
    app.AddPerson("Ann", 1800);
    app.AddPerson("Bob", 1850);
    app.AddPerson("Cy", 1900);
    // The list opens on person 1, so reaching number n takes n - 1 Downs.
    for (int i = 1; i < c.picked; ++i) app.term.Key(key::Down);
    app.term.Key(key::Enter);
    for (int i = 0; i < c.enters; ++i) app.term.Key(key::Enter);
    app.term.Type(c.typed).Key(key::CtrlEnter);
    RunPeople(app, code::PersonEdit);
    EXPECT_EQ(app.PeopleNames(), c.order) << c.what;
    EXPECT_EQ(app.d().currentPerson, c.currentAfter) << c.what;
    EXPECT_EQ(app.d().personCount, 3) << c.what;
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(app.d().Person(n).selected) << c.what;
  }
  EntryApp app;  // the widened range takes in the new year
  app.AddPerson("Ann", 1800);
  // The first Enter picks Ann, and three more lead from the name to the end year.
  app.term.Keys({key::Enter, key::Enter, key::Enter, key::Enter}).Type("2001").Key(key::CtrlEnter);
  RunPeople(app, code::PersonEdit);
  EXPECT_EQ(app.d().Person(1).endYear, 2001);
  EXPECT_EQ(app.d().maxYear, 2001);
}

TEST(PersonEdit, ClearingTheNameKeepsTheRecord) {
  EntryApp app;
  app.AddPerson("Ann", 1800);
  // One Backspace per letter of Ann. An empty name discards a record in Add, but an edited record
  // stays.
  app.term.Key(key::Enter).Keys({key::Backspace, key::Backspace, key::Backspace, key::CtrlEnter});
  RunPeople(app, code::PersonEdit);
  EXPECT_EQ(app.d().personCount, 1);
  EXPECT_EQ(app.d().Person(1).name, "");
}

TEST(PersonEditAndDelete, EscapeInThePersonListChangesNothingButTheCurrentAndDirty) {
  for (int16_t c : {code::PersonEdit, code::PersonDelete}) {
    EntryApp app;
    app.AddPerson("Ann", 1800);
    // Set to 1 beforehand, so that the reset to 0 by leaving the list can be seen.
    app.d().currentPerson = 1;
    app.term.Key(key::Esc);
    RunPeople(app, c);
    EXPECT_EQ(app.d().currentPerson, 0) << c;
    EXPECT_TRUE(app.d().dirty) << c;
    EXPECT_EQ(app.d().personCount, 1) << c;
    EXPECT_EQ(app.d().Person(1).name, "Ann") << c;
    EXPECT_TRUE(app.Messages().empty()) << c;
  }
}

TEST(PersonDelete, AnsweredNoShowsDeleteCancelled) {
  EntryApp app;
  app.AddPerson("Ann", 1800);
  app.term.Key(key::Enter).Type("N").Key(key::Enter);
  RunPeople(app, code::PersonDelete);
  EXPECT_TRUE(app.AskedOrShown("Delete Ann? (Y/N)"));
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"Delete cancelled"});
  EXPECT_EQ(app.d().personCount, 1);
  // A refused delete still marks the dataset changed, since the command sets the flag whatever the
  // answer.
  EXPECT_TRUE(app.d().dirty);
}

TEST(PersonDelete, AnsweredYesRemovesAndTheLastPersonDisablesEditAndDelete) {
  EntryApp app;
  app.AddPerson("Ann", 1800);
  app.AddPerson("Bob", 1900);
  app.term.Key(key::Down).Key(key::Enter).Type("Y").Key(key::Enter);  // Bob, the current one
  RunPeople(app, code::PersonDelete);
  EXPECT_EQ(app.PeopleNames(), std::vector<std::string>{"Ann"});
  // Bob was number 2; with one person left the current number drops to 1.
  EXPECT_EQ(app.d().currentPerson, 1);
  EXPECT_TRUE(app.context().menu.IsEnabled(code::PersonEdit));

  app.term.Key(key::Enter).Type("Y").Key(key::Enter);
  RunPeople(app, code::PersonDelete);
  EXPECT_EQ(app.d().personCount, 0);
  EXPECT_EQ(app.d().currentPerson, 0);
  EXPECT_FALSE(app.context().menu.IsEnabled(code::PersonEdit));
  EXPECT_FALSE(app.context().menu.IsEnabled(code::PersonDelete));
  // A delete that goes through shows no timed message, unlike a cancelled one.
  EXPECT_TRUE(app.Messages().empty());
}

TEST(PersonAdd, TheSixHundredthPersonDisablesAddAndADeleteEnablesItAgain) {
  EntryApp app;
  // Fills 599 slots with people from the year 1000, so Zed, at the default 1900, sorts last as
  // number 600.
  for (int i = 1; i < zr::kMaxRecords; ++i) app.AddPerson("P" + std::to_string(i), 1000);
  app.term.Type("Zed").Key(key::CtrlEnter);
  RunPeople(app, code::PersonAdd);
  EXPECT_EQ(app.d().personCount, 600);
  EXPECT_EQ(app.d().Person(600).name, "Zed");
  EXPECT_FALSE(app.context().menu.IsEnabled(code::PersonAdd));

  app.term.Key(key::Enter).Type("Y").Key(key::Enter);  // delete P1
  RunPeople(app, code::PersonDelete);
  EXPECT_EQ(app.d().personCount, 599);
  EXPECT_TRUE(app.context().menu.IsEnabled(code::PersonAdd));
}

TEST(PersonAdd, ATableLoadedFullRefusesAddAndDisablesIt) {
  EntryApp app;
  for (int i = 1; i <= zr::kMaxRecords; ++i) app.AddPerson("P" + std::to_string(i), 1000);
  // The table was filled without any command, so Add is still enabled and the command has to find
  // the full table itself.
  ASSERT_TRUE(app.context().menu.IsEnabled(code::PersonAdd));
  RunPeople(app, code::PersonAdd);  // no input is read: no form opens
  EXPECT_EQ(app.d().personCount, 600);
  EXPECT_FALSE(app.context().menu.IsEnabled(code::PersonAdd));
  EXPECT_EQ(app.Messages(), std::vector<std::string>{"No room for more people (600 at most)"});
  EXPECT_TRUE(app.term.WaitScreens().empty());
}

}  // namespace
