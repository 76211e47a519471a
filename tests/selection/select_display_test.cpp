// Selecting people by hand through the menu's dispatch, then Display: the
// timeline draws only the selection.
#include <gtest/gtest.h>

#include <string>

#include "app/command_codes.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

using namespace tk;

TEST(SelectThenDisplay, ThePeopleWindowShowsOnlyTheTwoMarkedPeople) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  const char* names[] = {"Ann", "Bob", "Cid", "Dora"};
  d.personCount = 4;
  for (int i = 1; i <= 4; ++i) {
    d.Person(i).name = names[i - 1];
    d.Person(i).startYear = static_cast<int16_t>(1800 + 10 * i);
    d.Person(i).endYear = static_cast<int16_t>(1850 + 10 * i);
    d.Person(i).selected = true;  // as after Open
    zr::WidenYearRange(d, d.Person(i).startYear);
    zr::WidenYearRange(d, d.Person(i).endYear);
  }
  d.eventCount = 1;  // the viewer needs both charts
  d.Event(1).name = "Fair";
  d.Event(1).startYear = 1851;
  d.Event(1).endYear = 1851;
  d.Event(1).selected = true;
  d.loaded = true;
  // Bob and Dora marked, then Enter.
  app.term.Keys({key::Down, key::Space, key::Down, key::Down, key::Space, key::Enter});
  zr::Dispatch(app.context(), zr::code::SelectPeople);
  EXPECT_FALSE(d.Person(1).selected);
  EXPECT_TRUE(d.Person(2).selected);
  EXPECT_FALSE(d.Person(3).selected);
  EXPECT_TRUE(d.Person(4).selected);
  EXPECT_EQ(d.currentPerson, 2);

  app.term.Key(key::Esc);  // leave the viewer
  zr::Dispatch(app.context(), zr::code::Display);
  const Screen& viewer = app.term.WaitScreens().back();
  // Line 1 of the people chart holds Bob (1820-1870), line 2 Dora (1840-1890).
  const std::string bob = zrtest::RowText(viewer, 1);
  const std::string dora = zrtest::RowText(viewer, 2);
  EXPECT_NE(bob.find("1820"), std::string::npos) << bob;
  EXPECT_NE(bob.find("Bob"), std::string::npos) << bob;
  EXPECT_NE(dora.find("1840"), std::string::npos) << dora;
  EXPECT_NE(dora.find("Dora"), std::string::npos) << dora;
  for (int row = 3; row <= 14; ++row) EXPECT_EQ(zrtest::RowText(viewer, row), "") << row;
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(zrtest::RowText(viewer, row).find("Ann"), std::string::npos) << row;
    EXPECT_EQ(zrtest::RowText(viewer, row).find("Cid"), std::string::npos) << row;
  }
  EXPECT_NE(zrtest::RowText(viewer, 25).find("Bob"), std::string::npos);  // the current person
}

}  // namespace
