// The listings, through the Reports command as the menu runs it, compared
// byte for byte with what the printer receives.
#include "reports/listings.h"

#include <gtest/gtest.h>

#include "app/command_codes.h"
#include "report_fixture.h"
#include "reports/print_report.h"
#include "shell/program.h"
#include "support/screen_text.h"

namespace zrtest {
namespace {

using zr::code::ReportAges, zr::code::ReportAll, zr::code::ReportEvents, zr::code::ReportFactions,
    zr::code::ReportGroups, zr::code::ReportNations, zr::code::ReportPeople, zr::code::ReportVocations;

// Must agree with the file name that SetUp stores. A print that gets past its question starts with
// these three lines, even when it then lists nothing.
const std::string kHeader = Lines({kFormFeed, "File: history.zr1", " "});

// Names padded to 20 as the category lines print them.
const std::string kKings = "1 Kings               ";
const std::string kPoets = "2 Poets               ";
const std::string kRuler = "1 Ruler               ";
const std::string kWriter = "2 Writer              ";

// The name is padded to 20, then come a blank and both years, each padded to 4 and joined by a
// dash. A longer year is not cut: -1500 and -1440 give "-1500--1440".
const std::string kAlfred = "Alfred the Great      849- 899 Kings Ruler";
const std::string kBartholomew = "Bartholomew Crompton -1500--1440 Poets Writer";
const std::string kCedric = "Cedric                900- 950 Kings Writer";

// Same name and year columns as a person, but three blanks before the group, then the first and
// second nation.
const std::string kHastings = "Battle of Hastings   1066-1066   Wars England France";
const std::string kArmada = "Armada               1588-1588   Wars Spain England";
const std::string kParis = "Treaty of Paris      1259-1259   Treaties France Spain";
const std::string kOrleans = "Siege of Orleans     1428-1429   Wars France France";

class Listings : public ::testing::Test {
 protected:
  // AddPerson and AddEvent leave faction, vocation, group and both nations at 1 unless changed
  // here, so Alfred prints as Kings Ruler and Armada's second nation as England. The numbers in
  // use leave gaps in the nations table on purpose of the marks: 2 and 4 stay unnamed.
  void SetUp() override {
    zr::Dataset& d = app.dataset();
    d.fileName = "history.zr1";
    d.loaded = true;
    d.factions[1].name = "Kings";
    d.factions[2].name = "Poets";
    d.vocations[1].name = "Ruler";
    d.vocations[2].name = "Writer";
    d.groups[1].name = "Wars";
    d.groups[2].name = "Treaties";
    d.nations[1].name = "England";
    d.nations[3].name = "France";
    d.nations[5].name = "Spain";

    zr::PersonRec& alfred = AddPerson(d, "Alfred the Great", 849, 899);
    alfred.description1 = "King of Wessex";
    alfred.description2 = "  ";  // two blanks: not printed for a person
    zr::PersonRec& bart = AddPerson(d, "Bartholomew Crompton", -1500, -1440);
    bart.faction = 2;
    bart.vocation = 2;
    bart.description2 = "   ";  // three blanks: printed
    zr::PersonRec& cedric = AddPerson(d, "Cedric", 900, 950);
    cedric.vocation = 2;
    // Unselected, though in a named faction: if a listing ignored the selection, this name would
    // turn up in its output.
    AddPerson(d, "Dagobert", 600, 639, false).faction = 2;

    zr::EventRec& hastings = AddEvent(d, "Battle of Hastings", 1066, 1066);
    hastings.nation2 = 3;
    hastings.description1 = " ";   // one blank: not printed
    hastings.description2 = "  ";  // two blanks: printed for an event
    zr::EventRec& armada = AddEvent(d, "Armada", 1588, 1588);
    armada.nation1 = 5;
    armada.description1 = "Spanish fleet";
    zr::EventRec& paris = AddEvent(d, "Treaty of Paris", 1259, 1259);
    paris.group = 2;
    paris.nation1 = 3;
    paris.nation2 = 5;
    zr::EventRec& orleans = AddEvent(d, "Siege of Orleans", 1428, 1429);
    orleans.nation1 = 3;
    orleans.nation2 = 3;
    // The event counterpart of Dagobert: it belongs to France but is not selected, so the listing
    // by nation must leave it out.
    AddEvent(d, "Unseen", 1500, 1501, false).nation1 = 3;
  }

  // The answer is queued first because Dispatch reads it while it runs. The result is all the
  // printer holds, so a second print in one test needs a Clear before it.
  std::string PrintConfirmed(int16_t code) {
    app.term.Type("Y").Key(tk::key::Enter);
    zr::Dispatch(app.context(), code);
    return app.printer.Text();
  }

  // Clears the whole table before marking, so earlier marks never add to the new ones; an empty
  // list leaves nothing marked.
  void MarkOnly(zr::CategoryTable& table, std::initializer_list<int> marked) {
    for (auto& entry : table.entries) entry.selected = false;
    for (int k : marked) table[k].selected = true;
  }

  TestApp app;
};

// A printed description is indented by two, so Bartholomew's three blanks become a line of five.
// The single blank closes the list.
TEST_F(Listings, SelectedPeopleWithDescriptionsAndYearColumns) {
  EXPECT_EQ(PrintConfirmed(ReportPeople),
            kHeader + Lines({kAlfred, "  King of Wessex", kBartholomew, "     ", kCedric, " "}));
}

TEST_F(Listings, SelectedPeopleWithNobodySelected) {
  for (int i = 1; i <= app.dataset().personCount; ++i) app.dataset().Person(i).selected = false;
  EXPECT_EQ(PrintConfirmed(ReportPeople), kHeader + Lines({" "}));
}

// Hastings shows both sides of the limit: its one-blank description gives no line, its two-blank
// one gives a line of four.
TEST_F(Listings, SelectedEventsWithTheOneBlankThreshold) {
  EXPECT_EQ(PrintConfirmed(ReportEvents),
            kHeader + Lines({kHastings, "    ", kArmada, "  Spanish fleet", kParis, kOrleans, " "}));
}

// Each marked category prints its heading, its selected people and a blank line; one form feed
// ends the report. Cedric moves from Kings to Writer because the two reports follow different
// links.
TEST_F(Listings, PeopleByFactionAndByVocation) {
  MarkOnly(app.dataset().factions, {1, 2});
  EXPECT_EQ(PrintConfirmed(ReportFactions),
            kHeader + Lines({kKings, kAlfred, "  King of Wessex", kCedric, " ", kPoets, kBartholomew, "     ", " ",
                             kFormFeed}));
  app.printer.Clear();
  // Slot 7 has neither a name nor people, yet being marked is enough for its heading and closing
  // blank line.
  MarkOnly(app.dataset().vocations, {2, 7});
  EXPECT_EQ(PrintConfirmed(ReportVocations),
            kHeader + Lines({kWriter, kBartholomew, "     ", kCedric, " ", "7                     ", " ", kFormFeed}));
}

TEST_F(Listings, PeopleByFactionWithNoFactionMarked) {
  MarkOnly(app.dataset().factions, {});
  EXPECT_EQ(PrintConfirmed(ReportFactions), kHeader + Lines({kFormFeed}));
}

// The marks are given as 2, 1 but print as 1, 2: the order comes from the table.
TEST_F(Listings, EventsByGroup) {
  MarkOnly(app.dataset().groups, {2, 1});
  EXPECT_EQ(PrintConfirmed(ReportGroups),
            kHeader + Lines({"1 Wars                ", kHastings, "    ", kArmada, "  Spanish fleet", kOrleans, " ",
                             "2 Treaties            ", kParis, " ", kFormFeed}));
}

// Treaty of Paris links nations 3 and 5 and so appears twice, while Siege of Orleans has 3 in both
// fields and appears once. Hastings is found through its second nation alone.
TEST_F(Listings, EventsByNationPrintsUnderEachOfTwoMarkedNationsAndOnceForTheSameTwice) {
  MarkOnly(app.dataset().nations, {3, 5});
  EXPECT_EQ(PrintConfirmed(ReportNations),
            kHeader + Lines({"3 France              ", kHastings, "    ", kParis, kOrleans, " ",
                             "5 Spain               ", kArmada, "  Spanish fleet", kParis, " ", kFormFeed}));
}

TEST_F(Listings, AllPrintsEveryCategoryAndThreeMorePageHeaders) {
  // The name must not exceed 20 characters: the subtraction is unsigned and would wrap to a huge
  // length.
  const auto category = [](int k, const std::string& name) { return std::to_string(k) + " " + (name + std::string(20 - name.size(), ' ')); };
  std::vector<std::string> lines = {"FACTIONS: "};
  for (int k = 1; k <= 20; ++k) lines.push_back(k == 1 ? kKings : k == 2 ? kPoets : category(k, ""));
  lines.push_back(" ");
  lines.push_back("VOCATIONS: ");
  for (int k = 1; k <= 20; ++k) lines.push_back(k == 1 ? kRuler : k == 2 ? kWriter : category(k, ""));
  // The people section runs straight into the next page header, without the blank line that closes
  // the other sections.
  std::string expected = kHeader + Lines(lines) + kHeader +
                         Lines({"PEOPLE: ", kAlfred, "  King of Wessex", kBartholomew, "     ", kCedric}) + kHeader;
  lines = {"GROUPS: "};
  for (int k = 1; k <= 20; ++k)
    lines.push_back(category(k, k == 1 ? "Wars" : k == 2 ? "Treaties" : ""));
  lines.push_back(" ");
  lines.push_back("NATIONS: ");
  for (int k = 1; k <= 20; ++k)
    lines.push_back(category(k, k == 1 ? "England" : k == 3 ? "France" : k == 5 ? "Spain" : ""));
  expected += Lines(lines) + kHeader +
              Lines({"EVENTS: ", kHastings, "    ", kArmada, "  Spanish fleet", kParis, kOrleans, " ", kFormFeed});
  // Marks do not matter to the category sections.
  MarkOnly(app.dataset().factions, {});
  // Slot 4 is unnamed, so a report that obeyed the marks would lose every named nation and
  // faction.
  MarkOnly(app.dataset().nations, {4});
  EXPECT_EQ(PrintConfirmed(ReportAll), expected);
  EXPECT_TRUE(ScreenContains(app.term.Delays().at(0).shown, " Printing history.zr1"));
}

// The age counts both end years: 1050 - 1000 + 1 = 51, and 1050 + 32000 + 1 = 33051, which is more
// than 16 bits with a sign can hold. It is padded to 3, so 111 touches "was".
TEST_F(Listings, AgesAtTheCurrentEvent) {
  zr::Dataset& d = app.dataset();
  // Drops the people and events from SetUp, so that numbering restarts at 1 and Coronation becomes
  // event 2.
  d = zr::Dataset{};
  d.fileName = "history.zr1";
  AddPerson(d, "Old", 1000, 1050);     // died in the event's year: 51 and listed
  AddPerson(d, "Dead", 990, 1049);     // died the year before
  AddPerson(d, "Hidden", 1000, 1060, false);
  AddPerson(d, "Baby", 1050, 1090);    // born in the event's year: 1
  AddPerson(d, "Unborn", 1051, 1100);  // age 0
  AddPerson(d, "Ancient", 940, 1300);  // three digits
  AddPerson(d, "Elder", -32000, 32000);  // an age of five digits is written whole
  AddEvent(d, "Flood", 900, 900);
  zr::EventRec& crowning = AddEvent(d, "Coronation", 1050, 1050);
  crowning.description1 = "A crown";
  crowning.description2 = "not printed";
  d.currentEvent = 2;
  EXPECT_EQ(PrintConfirmed(ReportAges),
            kHeader + Lines({"1050 Coronation A crown", "In this year... ", "  Old                  was 51",
                             "  Baby                 was  1", "  Ancient              was111",
                             "  Elder                was33051", kFormFeed}));
}

TEST_F(Listings, AgesWithoutACurrentEventPrintsNothingAndSaysSo) {
  // SetUp adds five events, so 6 is the first number past the end; 0 and -1 lie below the first.
  for (int16_t current : {int16_t{0}, int16_t{6}, int16_t{-1}}) {
    app.dataset().currentEvent = current;
    zr::Dispatch(app.context(), ReportAges);  // asks nothing: the script is empty
    EXPECT_EQ(app.printer.Text(), "") << current;
    ASSERT_FALSE(app.term.Delays().empty());
    EXPECT_TRUE(ScreenContains(app.term.Delays().back().shown, "No current event: pick one under Select Events"));
  }
}

// The tables run from 1 to 20, so 0 and 21 are the nearest misses. An empty name keeps its
// separating blanks: Alfred's line ends in two, and France, a valid second nation, still follows
// five.
TEST_F(Listings, LinksOutsideTheTablesPrintEmptyNames) {
  zr::Dataset& d = app.dataset();
  d.Person(1).faction = 0;
  d.Person(1).vocation = 21;
  d.Event(1).group = -4;
  d.Event(1).nation1 = 300;
  zr::MemoryPrinter printer;
  zr::LineOutput out(printer);
  zr::PrintPersonLines(out, d, 1);
  zr::PrintEventLines(out, d, 1);
  EXPECT_EQ(printer.Text(), Lines({"Alfred the Great      849- 899  ", "  King of Wessex",
                                   "Battle of Hastings   1066-1066     France", "    "}));
}

}  // namespace
}  // namespace zrtest
