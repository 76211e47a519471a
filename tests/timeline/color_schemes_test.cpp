/*
 * Checks the schemes that people and events start with, how a command code changes them, and which
 * colour a record then gets. The scheme is held in the context's colorSchemes: Dispatch changes it
 * and RecordColor reads it, so some tests go in through a command and others set the fields
 * directly. Each test builds a new TestApp and so begins with the starting schemes.
 */
#include "timeline/color_schemes.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "app/command_codes.h"
#include "app/message.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "timeline/timeline_fixture.h"

namespace {

using timelinetest::AddEvent;
using timelinetest::AddPerson;

TEST(ColorSchemes, StartWithFactionsAndGroups) {
  zrtest::TestApp app;
  EXPECT_EQ(app.context().colorSchemes.peopleColorScheme, zr::PeopleScheme::Factions);
  EXPECT_EQ(app.context().colorSchemes.eventColorScheme, zr::EventScheme::Group);
}

// Each scheme is named by the code of its colour item.
int16_t PeopleSchemeCode(zrtest::TestApp& app) {
  // The cast gives the command code itself, because the enumerators carry those values: Factions
  // is 49 here, and Group is 51.
  return static_cast<int16_t>(app.context().colorSchemes.peopleColorScheme);
}
int16_t EventSchemeCode(zrtest::TestApp& app) {
  return static_cast<int16_t>(app.context().colorSchemes.eventColorScheme);
}

TEST(ColorSchemes, ChoosingASchemeSaysSoForTwoSeconds) {
  struct Case {
    int16_t code;
    std::string message;
    // Both schemes are checked in every case, so a command that moved the other kind's scheme as
    // well would show: choosing vocations gives 50 and must leave the events at 51.
    int16_t people, events;  // the schemes afterwards
  };
  const Case cases[] = {
      {zr::code::ColorVocations, "Will use vocation for colors", 50, 51},
      {zr::code::ColorFactions, "Will use faction for colors", 49, 51},
      {zr::code::ColorNation1, "Will use nation 1 for colors", 49, 52},
      {zr::code::ColorNation2, "Will use nation 2 for colors", 49, 53},
      {zr::code::ColorGroup, "Will use group for colors", 49, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new app for each case keeps 49/51 as the starting point and leaves exactly one delay to
    // look at.
    zrtest::TestApp app;
    zr::Dispatch(app.context(), c.code);
    EXPECT_EQ(PeopleSchemeCode(app), c.people);
    EXPECT_EQ(EventSchemeCode(app), c.events);
    ASSERT_EQ(app.term.Delays().size(), 1u);
    EXPECT_EQ(app.term.Delays()[0].milliseconds, 2000);
    const tk::Rect interior = zr::MessageInterior(static_cast<int>(c.message.size()));
    EXPECT_EQ(zrtest::TextAt(app.term.Delays()[0].shown, interior.left + 1, 16, static_cast<int>(c.message.size())),
              c.message);
  }
}

// A scheme always names one of its kind's own category links: the people's
// scheme cannot be given an events' scheme, nor a bare code, and the other
// way round.
static_assert(std::is_invocable_v<decltype(&zr::SetPeopleScheme), zr::AppContext&, zr::PeopleScheme>);
// The negative checks run at compile time, so a setter that began to accept the other kind's
// scheme or a plain number stops the build instead of failing a test.
static_assert(!std::is_invocable_v<decltype(&zr::SetPeopleScheme), zr::AppContext&, zr::EventScheme>);
static_assert(!std::is_invocable_v<decltype(&zr::SetPeopleScheme), zr::AppContext&, int16_t>);
static_assert(std::is_invocable_v<decltype(&zr::SetEventScheme), zr::AppContext&, zr::EventScheme>);
static_assert(!std::is_invocable_v<decltype(&zr::SetEventScheme), zr::AppContext&, zr::PeopleScheme>);
static_assert(!std::is_invocable_v<decltype(&zr::SetEventScheme), zr::AppContext&, int16_t>);

TEST(ColorSchemes, TheItemsThatOpenTheColourBoxesChangeNothing) {
  zrtest::TestApp app;
  zr::Dispatch(app.context(), zr::code::PeopleColors);
  zr::Dispatch(app.context(), zr::code::EventColors);
  EXPECT_EQ(PeopleSchemeCode(app), zr::code::ColorFactions);
  EXPECT_EQ(EventSchemeCode(app), zr::code::ColorGroup);
  EXPECT_TRUE(app.term.Delays().empty());
}

TEST(ColorSchemes, RecordColourFollowsTheSchemeOfItsKind) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  // The colours all differ, and so do the link numbers, so the answer tells which link was
  // followed. With schemes 50/53 Ann's vocation 3 gives 10 and War's second nation 6 gives 12.
  d.factions[2].color = 4;
  d.vocations[3].color = 10;
  d.groups[4].color = 13;
  d.nations[5].color = 9;
  d.nations[6].color = 12;
  AddPerson(d, "Ann", {1900, 1950}, 2, 3);
  AddEvent(d, "War", {1910, 1920}, 4, 5, 6);
  zr::AppContext& ctx = app.context();
  struct Case {
    int16_t people, events;
    uint8_t person, event;
  };
  const Case cases[] = {
      {49, 51, 4, 13}, {50, 51, 10, 13}, {49, 52, 4, 9}, {49, 53, 4, 12}, {50, 53, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.people) + "/" + std::to_string(c.events));
    ctx.colorSchemes.peopleColorScheme = static_cast<zr::PeopleScheme>(c.people);
    ctx.colorSchemes.eventColorScheme = static_cast<zr::EventScheme>(c.events);
    EXPECT_EQ(zr::RecordColor(ctx, zr::table::People, 1), c.person);
    EXPECT_EQ(zr::RecordColor(ctx, zr::table::Events, 1), c.event);
  }
}

TEST(ColorSchemes, LinksOrColoursOutOfRangeGiveLightGrey) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  // Big's faction link 20 fails by its colour, which is beyond the 16 text colours, and not by its
  // number. The other links below are zero, negative or above 20.
  d.factions[20].color = 99;
  AddPerson(d, "Zero", {1900, 1950}, 0, 21);
  AddPerson(d, "Big", {1900, 1950}, 20, -5);
  AddEvent(d, "War", {1910, 1920}, 32767, -32768, 21);
  zr::AppContext& ctx = app.context();
  for (int16_t scheme : {int16_t{49}, int16_t{50}}) {
    ctx.colorSchemes.peopleColorScheme = static_cast<zr::PeopleScheme>(scheme);
    EXPECT_EQ(zr::RecordColor(ctx, zr::table::People, 1), 7);
    EXPECT_EQ(zr::RecordColor(ctx, zr::table::People, 2), 7);
  }
  for (int16_t scheme : {int16_t{51}, int16_t{52}, int16_t{53}}) {
    ctx.colorSchemes.eventColorScheme = static_cast<zr::EventScheme>(scheme);
    EXPECT_EQ(zr::RecordColor(ctx, zr::table::Events, 1), 7);
  }
  // Record numbers that name no record.
  EXPECT_EQ(zr::RecordColor(ctx, zr::table::People, 0), 7);
  EXPECT_EQ(zr::RecordColor(ctx, zr::table::People, 3), 7);
  EXPECT_EQ(zr::RecordColor(ctx, zr::table::Events, 601), 7);
}

TEST(ColorSchemes, ABlackCategoryStillTakesItsLine) {
  zrtest::TestApp app;
  zr::Dataset& d = app.dataset();
  // Black is colour 0, a valid value that must not be taken for a missing one, which would give 7.
  // AddPerson links Ann to faction 1 by default.
  d.factions[1].color = 0;
  AddPerson(d, "Ann", {1900, 1950});
  EXPECT_EQ(zr::RecordColor(app.context(), zr::table::People, 1), 0);
}

}  // namespace
