// Finding a name in the viewer: `/` asks on the status line, Enter makes the
// next drawn record whose name holds the text current and shows it, `n` and
// `N` go on forwards and backwards, Esc leaves things as they were, and a
// text no name holds is said so.
#include "timeline/find_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_text.h"
#include "text/unicode_text.h"
#include "support/test_app.h"
#include "timeline/timeline_fixture.h"
#include "timeline/timeline_viewer.h"

namespace {

using timelinetest::AddEvent;
using timelinetest::AddPerson;
namespace key = tk::key;

// Twenty people and three events; person 4 has an accent (0x82 is é). All
// but Zeno live in the same years, so their names stand in the first
// columns; Zeno, far to the right and on the last line, is out of view.
void FillGreeks(zr::Dataset& d) {
  const std::vector<std::string> names = {"Solon",  "Sappho",   "Pericles",   "P\x82riandre", "Thales",
                                          "Anaxagoras", "Cleon", "Nicias",    "Alcibiades",   "Lysander",
                                          "Plato",  "Xenophon", "Isocrates",  "Demosthenes",  "Philip",
                                          "Olympias", "Parmenio", "Antipater", "Cassander"};
  for (const std::string& name : names) AddPerson(d, name, {-500, -440});
  AddPerson(d, "Zeno", {-150, -100});
  AddEvent(d, "Battle of Salamis", {-480, -480});
  AddEvent(d, "Peace of Callias", {-449, -449});
  AddEvent(d, "Plague of Athens", {-430, -426});
}

std::string Status(const tk::Screen& s) { return zrtest::TextAt(s, 1, zr::kStatusLine, 44); }
// The status line as the screen text reads it (UTF-8), for a name in code
// page 437.
std::string StatusFor(const std::string& section, const std::string& name) {
  std::string text = " Section: " + section + "  Item: " + name;
  text.resize(44, ' ');
  return zr::Cp437ToUtf8Text(text);
}

struct FindCase {
  std::string what;
  std::vector<std::string> typed;  // each after a `/`, then Enter; "n" and "N" alone are those keys
  int currentBefore;               // the current person
  std::string section;
  std::string found;               // the status line's item afterwards
};

TEST(FindName, EachTextFindsTheNextNameThatHoldsIt) {
  const std::vector<FindCase> cases = {
      {"a prefix", {"Per"}, 1, "People", "Pericles"},
      {"the middle of a name", {"lcib"}, 1, "People", "Alcibiades"},
      {"case is left out", {"PLATO"}, 1, "People", "Plato"},
      {"an accent in the name", {"peria"}, 1, "People", "P\x82riandre"},
      {"an accent typed", {"P\x82ric"}, 1, "People", "Pericles"},
      {"after the current one", {"Per"}, 3, "People", "P\x82riandre"},
      {"in the other section", {"salam"}, 1, "Events", "Battle of Salamis"},
      {"the other section before wrapping", {"a"}, 20, "Events", "Battle of Salamis"},
      {"wrapping to the start", {"sol"}, 5, "People", "Solon"},
      {"the current one last", {"Thales"}, 5, "People", "Thales"},
      {"n goes on", {"Per", "n"}, 1, "People", "P\x82riandre"},
      {"n into the other section and on", {"of", "n", "n"}, 1, "Events", "Plague of Athens"},
      {"N goes back", {"Per", "n", "N"}, 1, "People", "Pericles"},
      {"N from the start wraps to the end", {"Sol", "N"}, 1, "People", "Solon"},
      {"N into the other section", {"a", "N"}, 1, "Events", "Plague of Athens"},
      {"a new text replaces the old", {"Per", "Zen", "n"}, 1, "People", "Zeno"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp app;
    FillGreeks(app.dataset());
    app.dataset().currentPerson = static_cast<int16_t>(c.currentBefore);
    for (const std::string& t : c.typed) {
      if (t == "n" || t == "N") {
        app.term.Type(t);
      } else {
        app.term.Type("/").Type(t).Key(key::Enter);
      }
    }
    app.term.Key(key::Esc);
    zr::ShowTimeline(app.context());
    EXPECT_EQ(Status(app.term.WaitScreens().back()), StatusFor(c.section, c.found));
    EXPECT_TRUE(app.term.Delays().size() == 1) << "a message besides the entry one";
  }
}

// The prompt on the status line as it is typed; Esc leaves the item, the
// section and the windows as they were, and the status line comes back.
TEST(FindName, ThePromptStandsOnTheStatusLineAndEscLeavesAllAsItWas) {
  zrtest::TestApp app;
  FillGreeks(app.dataset());
  app.term.Key(key::Del).Type("/Pe").Key(key::Esc).Key(key::Esc);
  zr::ShowTimeline(app.context());
  const auto& waits = app.term.WaitScreens();
  ASSERT_EQ(waits.size(), 6u);  // Del, "/", then the prompt's P, e and Esc, then the last Esc
  const tk::Screen& asking = waits[4];
  EXPECT_EQ(zrtest::TextAt(asking, 1, 25, 80), " Find: Pe" + std::string(71, ' '));
  EXPECT_TRUE(zrtest::AllAttr(asking, tk::Rect{1, 25, 80, 25}, zr::kEventsStatusAttr));
  EXPECT_TRUE(asking.cursor.visible);
  EXPECT_EQ(asking.cursor.at, (tk::Point{10, 25}));
  EXPECT_EQ(Status(waits.back()), StatusFor("Events", "Battle of Salamis"));
  EXPECT_FALSE(waits.back().cursor.visible);
  EXPECT_EQ(zrtest::RectText(waits.back(), tk::Rect{1, 1, 80, 24}), zrtest::RectText(waits[1], tk::Rect{1, 1, 80, 24}));
  EXPECT_EQ(app.dataset().currentPerson, 1);
}

TEST(FindName, ATextNoNameHoldsIsSaidForASecondAndChangesNothing) {
  zrtest::TestApp app;
  FillGreeks(app.dataset());
  app.term.Type("/").Type("Xerxes").Key(key::Enter).Key(key::Esc);
  zr::ShowTimeline(app.context());
  ASSERT_EQ(app.term.Delays().size(), 2u);
  const auto& said = app.term.Delays()[1];
  EXPECT_EQ(said.milliseconds, 1000);
  const std::string message = "No name contains \"Xerxes\"";
  EXPECT_TRUE(zrtest::ScreenContains(said.shown, " " + message + " "));
  EXPECT_EQ(Status(said.shown), StatusFor("People", "Solon"));  // the prompt has gone
  EXPECT_EQ(Status(app.term.WaitScreens().back()), StatusFor("People", "Solon"));
  EXPECT_EQ(app.dataset().currentPerson, 1);
}

// Finding a record out of view scrolls its window so that its line shows,
// near the middle, and sideways to its label; one in view scrolls nothing.
// Stepping with the keypad's + never scrolls.
TEST(FindName, FindingScrollsTheRecordIntoViewAndSteppingDoesNot) {
  struct Case {
    std::string what;
    std::vector<uint16_t> keys;
    std::string found;
    int row;          // the screen row that shows it
    int rulerLeft;    // the year of screen column 1
    std::string top;  // the name on screen row 1, "" for none
  };
  std::vector<uint16_t> steps(19, key::KeypadPlus);
  const std::vector<Case> cases = {
      {"below and to the right", {}, "Zeno", 14, -156, ""},  // its label "-150 ..." from column 2
      {"back to the top left", {}, "Solon", 1, -500, "Solon"},
      {"in view: no scroll", {}, "Nicias", 8, -500, "Solon"},
      {"keypad steps", steps, "Zeno", 0, -500, "Solon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::TestApp app;
    FillGreeks(app.dataset());
    if (c.what == "back to the top left") app.term.Type("/Zeno").Key(key::Enter);
    for (const uint16_t k : c.keys) app.term.Key(k);
    if (c.keys.empty()) app.term.Type("/").Type(c.found).Key(key::Enter);
    app.term.Key(key::Esc);
    zr::ShowTimeline(app.context());
    const tk::Screen& last = app.term.WaitScreens().back();
    EXPECT_EQ(Status(last), StatusFor("People", c.found));
    EXPECT_EQ(std::stoi(zrtest::TextAt(last, 3, zr::kRulerLine, 5)), c.rulerLeft);
    if (c.row > 0) {
      EXPECT_NE(zrtest::TextAt(last, 1, c.row, 80).find(c.found), std::string::npos) << c.row;
    }
    const std::string top = zrtest::TextAt(last, 1, 1, 80);
    if (c.top.empty()) {
      EXPECT_EQ(top.find_first_not_of(' '), std::string::npos) << top;
    } else {
      EXPECT_NE(top.find(c.top), std::string::npos) << top;
    }
  }
}

// The search looks at drawn records only: one left out by a selection is
// passed over.
TEST(FindName, ARecordThatIsNotDrawnIsPassedOver) {
  zrtest::TestApp app;
  FillGreeks(app.dataset());
  app.dataset().Person(3).selected = false;  // Pericles
  app.term.Type("/Per").Key(key::Enter).Key(key::Esc);
  zr::ShowTimeline(app.context());
  EXPECT_EQ(Status(app.term.WaitScreens().back()), StatusFor("People", "P\x82riandre"));
}

}  // namespace
