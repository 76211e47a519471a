/*
 * Runs zr::ShowMessage against a scripted terminal that records the screen at every delay and
 * every wait for input. Timed messages are checked through the recorded delays, questions through
 * queued keys, the returned answer and the screens shown while waiting. Keys have to be queued
 * before the call, since ShowMessage returns only when the message or question is over.
 */
#include "app/message.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/test_app.h"
#include "toolkit/pick_list.h"

namespace {

using namespace tk;
using zrtest::TextAt;

struct GeometryCase {
  int length;
  int left, right;  // interior columns
};

TEST(ShowMessage, InteriorGeometry) {
  // The interior is five columns wider than the text: 24 characters take 28 to 56, which is 29
  // columns. An odd length puts its extra column on the right, as 25 does with 28 to 57.
  const GeometryCase cases[] = {{0, 40, 44}, {24, 28, 56}, {70, 5, 79}, {1, 40, 45}, {25, 28, 57}};
  for (const auto& c : cases) {
    const Rect r = zr::MessageInterior(c.length);
    EXPECT_EQ(r.left, c.left) << c.length;
    EXPECT_EQ(r.right, c.right) << c.length;
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.bottom, 16);
  }
}

TEST(ShowMessage, InformationShowsTextAfterOneBlankForItsTimeAndRestores) {
  zrtest::TestApp app;
  app.ui.cells().Fill(Cell{'.', 0x70});
  const CellGrid before = app.ui.cells();
  const std::string text = "Writing file: abcd.zr1 x";  // 24 characters
  zr::ShowMessage(app.context(), text, 1);
  // An exploding window would delay once per stage, so a single delay means the message appears at
  // full size at once.
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
  const Screen& shown = app.term.Delays()[0].shown;
  EXPECT_EQ(TextAt(shown, 27, 15, 31), "┌" + [] { std::string s; for (int i = 0; i < 29; ++i) s += "─"; return s; }() + "┐");
  EXPECT_EQ(TextAt(shown, 27, 16, 31), "│ " + text + "    │");
  EXPECT_EQ(zrtest::AttrAt(shown, 29, 16), MainColors.text.color);
  EXPECT_EQ(TextAt(shown, 26, 16, 1), ".");  // nothing outside the frame
  EXPECT_EQ(app.ui.cells(), before);         // closed, screen beneath back
}

TEST(ShowMessage, EmptyAndSeventyCharacterTexts) {
  zrtest::TestApp app;
  zr::ShowMessage(app.context(), "", 2);
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 2000);
  EXPECT_EQ(TextAt(app.term.Delays()[0].shown, 39, 16, 7), "│     │");
  const std::string seventy(70, 'm');
  zr::ShowMessage(app.context(), seventy, 1);
  // The same app keeps recording, so the second message is delay 1.
  const Screen& wide = app.term.Delays()[1].shown;
  EXPECT_EQ(TextAt(wide, 4, 16, 1), "│");
  EXPECT_EQ(TextAt(wide, 80, 16, 1), "│");
  EXPECT_EQ(TextAt(wide, 5, 16, 75), " " + seventy + "    ");
}

struct AnswerCase {
  const char* name;
  std::vector<uint16_t> keys;
  bool yes;
};

TEST(ShowMessage, QuestionAnswers) {
  const std::vector<AnswerCase> cases = {
      {"lower-case y", {key::ForChar('y'), key::Enter}, true},
      {"upper-case Y", {key::ForChar('Y'), key::Enter}, true},
      {"default N", {key::Enter}, false},
      {"n typed", {key::ForChar('y'), key::ForChar('n'), key::Enter}, false},
      {"Esc abandons", {key::ForChar('y'), key::Esc}, false},
      {"other keys refused", {key::ForChar('x'), key::ForChar('1'), key::Enter}, false},
  };
  for (const auto& c : cases) {
    zrtest::TestApp app;
    for (uint16_t k : c.keys) app.term.Key(k);
    // The -1 here and the 0 in the next test both ask a question, where 1 and 2 above are seconds
    // to wait.
    EXPECT_EQ(zr::ShowMessage(app.context(), "Replace existing file? (Y/N) ", -1), c.yes) << c.name;
    // Refused keys must be consumed too, not left for the next reader.
    EXPECT_EQ(app.term.PendingInputs(), 0u) << c.name;
  }
}

TEST(ShowMessage, QuestionPromptFillsTheInteriorAndTheFieldSitsRightOfIt) {
  zrtest::TestApp app;
  app.term.Key(key::ForChar('y')).Key(key::Enter);
  const std::string text = "Replace existing file? (Y/N) ";  // 29 characters
  const bool yes = zr::ShowMessage(app.context(), text, 0);
  // 29 characters and five more columns make 34. A question starts in the first column, without
  // the blank that a timed message has.
  const Rect r = zr::MessageInterior(29);  // 26 to 59
  const Screen& asked = app.term.WaitScreens().at(0);
  EXPECT_EQ(TextAt(asked, r.left, 16, 34), "Replace existing file? (Y/N)  [N] ");
  EXPECT_EQ(zrtest::AttrAt(asked, r.left, 16), PromptColors.text.color);
  EXPECT_EQ(TextAt(asked, r.right + 1, 16, 1), "N");  // the answer field over the frame
  EXPECT_EQ(zrtest::AttrAt(asked, r.right + 1, 16), PromptColors.field.color);
  // The second wait comes after the typed 'y', which the field shows as a capital.
  EXPECT_EQ(TextAt(app.term.WaitScreens().at(1), r.right + 1, 16, 1), "Y");
  EXPECT_TRUE(yes);
}

TEST(ShowMessage, KeysTypedDuringAMessageAreReadAfterwards) {
  zrtest::TestApp app;
  app.term.Key(key::Down).Key(key::Enter);  // "typed" before and during the message
  zr::ShowMessage(app.context(), "Delete cancelled", 1);
  EXPECT_EQ(app.term.PendingInputs(), 2u);  // the delay read nothing
  PickListSetup setup;
  setup.interior = {30, 8, 56, 10};
  PickList list(app.ui, setup, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  // Down and Enter choose the second entry, counted from 1, so both keys arrived and in order.
  EXPECT_EQ(list.Run().chosen, 2);
}

}  // namespace
