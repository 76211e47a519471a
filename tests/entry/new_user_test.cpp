// A new user's first steps through the whole program: New, an event, people
// in any order, an edit, a category, and Quit asking about the changes.
#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "entry_fixture.h"
#include "shell/program.h"

namespace {

namespace key = tk::key;

TEST(NewUser, FirstEventOpensThePeopleMenuAndPeopleStaySorted) {
  zrtest::TestApp app;
  app.term.Key(key::Esc);                          // the title screen
  app.term.Type("FN").Type("demo").Key(key::Enter);  // File > New "demo"
  app.term.Type("EA").Type("Zama").Key(key::Enter).Type("-202").Key(key::CtrlEnter);  // Event > Add
  app.term.Keys({key::Left, key::Enter}).Type("A").Type("Scipio").Key(key::Enter).Type("-236");
  app.term.Key(key::CtrlEnter);  // People > Add
  app.term.Key(key::Enter).Type("A").Type("Hannibal").Key(key::Enter).Type("-247").Key(key::CtrlEnter);
  app.term.Key(key::Enter).Type("F").Key(key::Enter).Type("Carthage").Key(key::CtrlEnter);  // faction 1
  app.term.Type("Q").Type("Y").Key(key::Enter);  // Quit: asked, answered Y
  EXPECT_EQ(zr::RunProgram(app.context()), 0);
  EXPECT_EQ(app.term.PendingInputs(), 0u);

  const zr::Dataset& d = app.dataset();
  ASSERT_EQ(d.eventCount, 1);
  EXPECT_EQ(d.Event(1).name, "Zama");
  EXPECT_EQ(d.Event(1).startYear, -202);
  ASSERT_EQ(d.personCount, 2);
  EXPECT_EQ(d.Person(1).name, "Hannibal");
  EXPECT_EQ(d.Person(2).name, "Scipio");
  EXPECT_EQ(d.factions[1].name, "Carthage");
  EXPECT_EQ(d.minYear, -247);
  bool asked = false;
  for (const auto& s : app.term.WaitScreens()) asked = asked || zrtest::ScreenContains(s, "File changed --- quit anyway?");
  EXPECT_TRUE(asked);
}

}  // namespace
