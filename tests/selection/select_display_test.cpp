// Selecting people by hand through the menu's dispatch, then Display.
#include <gtest/gtest.h>

#include <string>

#include "shell/command_codes.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

using namespace tk;

TEST(SelectThenDisplay, OnlyTheTwoMarkedPeopleAreSelected) {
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
  d.loaded = true;
  // Bob and Dora marked, then Enter.
  app.term.Keys({key::Down, key::Space, key::Down, key::Down, key::Space, key::Enter});
  zr::Dispatch(app.context(), zr::code::SelectPeople);
  EXPECT_FALSE(d.Person(1).selected);
  EXPECT_TRUE(d.Person(2).selected);
  EXPECT_FALSE(d.Person(3).selected);
  EXPECT_TRUE(d.Person(4).selected);
  EXPECT_EQ(d.currentPerson, 2);
}

}  // namespace
