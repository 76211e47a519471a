#include "quiz/quiz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/message.h"
#include "quiz/quiz_fixture.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "text/cp437.h"

namespace {

using tk::key::Down;
using tk::key::Enter;
using tk::key::Esc;
using zrtest::AllAttr;
using zrtest::AttrAt;
using zrtest::TextAt;

constexpr uint8_t kCyan = 0x30;
constexpr uint8_t kMainText = 0x5E, kMainFrame = 0x5F, kMainCursor = 0x3F;
constexpr uint8_t kPromptText = 0x1E, kPromptFrame = 0x1B, kPromptCursor = 0x71;
constexpr uint8_t kShadow = 0x08;

void AddGameRecords(zr::Dataset& d) {
  quiztest::AddPeople(d);
  quiztest::AddEvent(d, "Hastings", 1066, 1066, "Norman conquest");
  quiztest::AddEvent(d, "Magna Carta", 1215, 1215, "Charter of liberties");
  quiztest::AddEvent(d, "Gutenberg", 1455, 1455, "Printing press");
  quiztest::AddEvent(d, "Columbus", 1492, 1492, "Reaches the Americas");
  quiztest::AddEvent(d, "Waterloo", 1815, 1815, "Napoleon defeated");
  quiztest::AddEvent(d, "Hundred Years War", 1337, 1453, "England and France");
  d.loaded = true;
}

// The draws of one attempt that builds an event question without a refusal:
// kind 2, the asked event, its slot, then the events of the other slots.
void EventDraws(zrtest::FixedRandom& r, int e, int slot, std::initializer_list<int> others) {
  r.sequence.insert(r.sequence.end(), {1, e - 1, slot - 1});
  for (int o : others) r.sequence.push_back(o - 1);
}

// Kind 3, the asked person, the non-contemporary and its slot, then the others.
void PersonDraws(zrtest::FixedRandom& r, int p, int non, int slot, std::initializer_list<int> others) {
  r.sequence.insert(r.sequence.end(), {2, p - 1, non - 1, slot - 1});
  for (int o : others) r.sequence.push_back(o - 1);
}

// The texts of the timed messages, in order, read from their windows.
std::vector<std::string> Messages(const tk::ScriptedTerminal& term) {
  std::vector<std::string> texts;
  for (const auto& d : term.Delays()) {
    if (d.milliseconds != 1000) continue;
    // one row between two frame sides: a blank, the text, four blanks
    const auto& row = d.shown.cells;
    int left = 1;
    while (left <= 80 && row.At(left, 16).ch != zr::glyph::kLightVertical) ++left;  // the frame's left side
    int right = left + 1;
    while (right <= 80 && row.At(right, 16).ch != zr::glyph::kLightVertical) ++right;
    texts.push_back(TextAt(d.shown, left + 2, 16, right - left - 6));
  }
  return texts;
}

std::string Padded(std::string text, size_t width = 70) {
  text.resize(width, ' ');
  return text;
}

struct Game : ::testing::Test {
  zrtest::TestApp app;
  void SetUp() override { AddGameRecords(app.dataset()); }
  const std::vector<tk::Screen>& Waits() const { return app.term.WaitScreens(); }
};

TEST_F(Game, TenQuestionsRightWrongEscapeScoreThenViewer) {
  auto& r = app.random;
  r.sequence.push_back(0);                       // an attempt of kind 1 fails first
  EventDraws(r, 4, 2, {1, 2, 3, 5});             // 1: Columbus 1492 in slot 2
  PersonDraws(r, 1, 2, 4, {3, 4, 5, 6});         // 2: Earlier in slot 4
  EventDraws(r, 1, 3, {2, 3, 4, 5});             // 3: Hastings 1066 in slot 3
  EventDraws(r, 5, 5, {1, 2, 3, 4});             // 4: Waterloo 1815 in slot 5
  for (int q = 5; q <= 10; ++q) EventDraws(r, 2, 1, {1, 3, 4, 5});  // Magna Carta in slot 1
  app.term.Keys({Down, Enter,                    // 1: right
                 Enter, Esc,                     // 2: wrong, answer list left with Escape
                 Esc, Enter,                     // 3: Escape is wrong, answer list left with Enter
                 tk::key::ForChar('w'), Enter})  // 4: search on the choice texts, ignoring case
      .Keys({Enter, Enter, Enter, Enter, Enter, Enter})  // 5 to 10: right
      .Key(Esc);                                 // leaves the viewer
  zr::PlayQuiz(app.context());

  EXPECT_EQ(app.random.seeds.size(), 1u);
  EXPECT_TRUE(app.random.sequence.empty());
  EXPECT_EQ(Messages(app.term),
            (std::vector<std::string>{"Correct ", "Wrong ", "Wrong ", "Correct ", "Correct ", "Correct ", "Correct ",
                                      "Correct ", "Correct ", "Correct ", "You correctly answered 8 of 10",
                                      "<F1> for help, <Esc> to return to menu"}));
  // The timeline viewer follows and takes the last Escape.
  ASSERT_EQ(Waits().size(), 15u);
  EXPECT_EQ(zrtest::RowText(Waits().back(), 25), " Section: People  Item: Asked");
  EXPECT_EQ(app.term.PendingInputs(), 0u);

  // Question 1 on the cyan screen: frame, centred title, choices, cursor, shadow.
  const tk::Screen& q1 = Waits()[0];
  EXPECT_TRUE(AllAttr(q1, {1, 1, 80, 6}, kCyan));
  EXPECT_TRUE(AllAttr(q1, {1, 18, 80, 25}, kCyan));
  EXPECT_EQ(TextAt(q1, 1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(q1, 4, 7, 15), "┌──────────────");
  EXPECT_EQ(TextAt(q1, 19, 7, 43), " 1: Which of the following occurred in 1492");
  EXPECT_EQ(TextAt(q1, 62, 7, 15), "──────────────┐");
  EXPECT_EQ(AttrAt(q1, 4, 7), kMainFrame);
  EXPECT_EQ(TextAt(q1, 4, 15, 73), "└" + [] {
    std::string s;
    for (int i = 0; i < 71; ++i) s += "─";
    return s;
  }() + "┘");
  const std::vector<std::string> choices = {"Hastings - Norman conquest", "Columbus - Reaches the Americas",
                                            "Magna Carta - Charter of liberties", "Gutenberg - Printing press",
                                            "Waterloo - Napoleon defeated"};
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(TextAt(q1, 5, 7 + slot, 71), Padded(choices[static_cast<size_t>(slot - 1)], 71)) << slot;
    EXPECT_TRUE(AllAttr(q1, {5, 7 + slot, 74, 7 + slot}, slot == 1 ? kMainCursor : kMainText)) << slot;
  }
  EXPECT_TRUE(AllAttr(q1, {5, 13, 75, 14}, kMainText));
  EXPECT_EQ(TextAt(q1, 5, 13, 71), std::string(71, ' '));
  EXPECT_EQ(AttrAt(q1, 77, 8), kShadow);
  EXPECT_EQ(AttrAt(q1, 78, 16), kShadow);
  EXPECT_EQ(AttrAt(q1, 76, 7), kMainFrame);
  EXPECT_EQ(AttrAt(q1, 77, 7), kCyan);

  // Down moves the cursor; the first choice is then drawn like the others.
  const tk::Screen& q1Down = Waits()[1];
  EXPECT_EQ(AttrAt(q1Down, 5, 8), kMainText);
  EXPECT_EQ(AttrAt(q1Down, 5, 9), kMainCursor);

  // Question 2: the contemporary question.
  const tk::Screen& q2 = Waits()[2];
  EXPECT_EQ(TextAt(q2, 21, 7, 39), " 2: Who was not a contemporary of Asked");
  EXPECT_EQ(TextAt(q2, 5, 8, 70), Padded("Inside - within"));
  EXPECT_EQ(TextAt(q2, 5, 11, 70), Padded("Earlier - before"));

  // The answer list after a wrong answer: the years, the cursor on the right one.
  const tk::Screen& a2 = Waits()[3];
  EXPECT_EQ(TextAt(a2, 1, 7, 3), "┌──");
  EXPECT_EQ(TextAt(a2, 31, 7, 18), "Asked  1900 - 1950");
  EXPECT_EQ(TextAt(a2, 79, 7, 1), "┐");
  EXPECT_EQ(AttrAt(a2, 1, 7), kPromptFrame);
  const std::vector<std::string> answers = {"1920 - 1930  Inside ", "1890 - 1960  Around ",
                                            "1850 - 1900  Ends at start ", "1800 - 1850  Earlier ",
                                            "1950 - 1990  Starts at end "};
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(TextAt(a2, 2, 7 + slot, 77), Padded(answers[static_cast<size_t>(slot - 1)], 77)) << slot;
    EXPECT_TRUE(AllAttr(a2, {2, 7 + slot, 71, 7 + slot}, slot == 4 ? kPromptCursor : kPromptText)) << slot;
  }
  EXPECT_EQ(AttrAt(a2, 80, 8), kShadow);
  EXPECT_EQ(TextAt(a2, 5, 6, 20), std::string(20, ' '));  // the question list has closed
  EXPECT_EQ(AttrAt(a2, 5, 6), kCyan);

  // Question 3 left with Escape: the answer list shows the right event with its year.
  const tk::Screen& a3 = Waits()[5];
  EXPECT_EQ(TextAt(a3, 19, 7, 43), " 3: Which of the following occurred in 1066");
  EXPECT_EQ(TextAt(a3, 2, 10, 70), Padded("1066 Hastings - Norman conquest"));
  EXPECT_EQ(AttrAt(a3, 2, 10), kPromptCursor);
  EXPECT_EQ(TextAt(a3, 2, 8, 70), Padded("1215 Magna Carta - Charter of liberties"));
  EXPECT_EQ(AttrAt(a3, 2, 8), kPromptText);

  // Question 4: "w" finds Waterloo in slot 5.
  EXPECT_EQ(AttrAt(Waits()[7], 5, 12), kMainCursor);
  EXPECT_EQ(TextAt(Waits()[7], 5, 12, 28), "Waterloo - Napoleon defeated");

  // Only the question lists explode: the stages between the first and second
  // messages (question 2 opening and closing) match those between the second
  // and third (the answer list, then question 3).
  std::vector<int> stagesBetween{0};
  for (const auto& d : app.term.Delays()) {
    if (d.milliseconds == 1000) stagesBetween.push_back(0);
    else if (d.milliseconds == 20) ++stagesBetween.back();
  }
  ASSERT_GE(stagesBetween.size(), 4u);
  EXPECT_GT(stagesBetween[0], 0);
  EXPECT_EQ(stagesBetween[0], stagesBetween[1]);
  EXPECT_EQ(stagesBetween[1], stagesBetween[2]);
}

TEST_F(Game, ADatasetTooSmallAsksNothingAndSaysSo) {
  zr::Dataset& d = app.dataset();
  d = zr::Dataset{};
  quiztest::AddPerson(d, "Alone", 1900, 1950);
  quiztest::AddEvent(d, "Once", 1900, 1900);
  d.loaded = true;
  app.random.fallBackToEngine = true;
  app.term.Keys({Esc, Esc});  // for the viewers
  zr::PlayQuiz(app.context());
  zr::PlayQuiz(app.context());

  const std::string notPossible = "Game not possible -- too few entries in dataset?";
  const std::string viewer = "<F1> for help, <Esc> to return to menu";
  EXPECT_EQ(Messages(app.term), (std::vector<std::string>{notPossible, viewer, notPossible, viewer}));
  EXPECT_EQ(app.term.WaitScreens().size(), 2u);  // only the viewers read keys
  for (const auto& delay : app.term.Delays()) EXPECT_NE(delay.milliseconds, 20);  // no list was opened
  const tk::Screen& shown = app.term.Delays().front().shown;
  EXPECT_TRUE(AllAttr(shown, {1, 1, 80, 14}, kCyan));
  ASSERT_EQ(app.random.seeds.size(), 2u);
  EXPECT_NE(app.random.seeds[0], app.random.seeds[1]);  // a new seed for every game
}

TEST_F(Game, AFailedQuestionLeavesTheGameNotPossible) {
  auto& r = app.random;
  r.sequence.assign(1000, 0);  // question 1: a thousand attempts of kind 1
  for (int q = 2; q <= 10; ++q) EventDraws(r, 2, 1, {1, 3, 4, 5});
  app.term.Keys({Enter, Enter, Enter, Enter, Enter, Enter, Enter, Enter, Enter, Esc});
  zr::PlayQuiz(app.context());

  const std::vector<std::string> messages = Messages(app.term);
  ASSERT_EQ(messages.size(), 11u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(messages[i], "Correct ") << i;
  EXPECT_EQ(messages[9], "Game not possible -- too few entries in dataset?");
  EXPECT_EQ(app.term.PendingInputs(), 0u);
  EXPECT_EQ(TextAt(Waits()[0], 19, 7, 43), " 2: Which of the following occurred in 1215");
}

TEST_F(Game, ScoreOfAskQuestion) {
  struct Case {
    const char* name;
    int16_t before;
    bool buildable;
    uint16_t answerKey;
    int16_t after;
  };
  const std::vector<Case> cases = {
      {"right adds one", 3, true, Enter, 4},
      {"wrong keeps it", 3, true, Down, 3},
      {"escape keeps it", 3, true, Esc, 3},
      {"no question sets -1", 3, false, Enter, -1},
      {"right after a failure stays -1", -1, true, Enter, -1},
  };
  for (const Case& c : cases) {
    zrtest::TestApp fresh;
    AddGameRecords(fresh.dataset());
    if (c.buildable) EventDraws(fresh.random, 2, 1, {1, 3, 4, 5});
    if (c.answerKey == Down) fresh.term.Keys({Down, Enter, Esc});
    else fresh.term.Keys({c.answerKey, Esc});
    int16_t score = c.before;
    zr::AskQuestion(fresh.context(), 1, score);
    EXPECT_EQ(score, c.after) << c.name;
  }
}

TEST_F(Game, TheMouseChoosesAndTheRightButtonLeaves) {
  EventDraws(app.random, 4, 2, {1, 2, 3, 5});  // Columbus in slot 2, on row 9
  EventDraws(app.random, 4, 2, {1, 2, 3, 5});
  app.term.Click(tk::MouseButton::Left, 20, 9).Click(tk::MouseButton::Left, 20, 9);  // right
  app.term.Click(tk::MouseButton::Right, 20, 9).Key(Esc);                             // wrong
  int16_t score = 0;
  zr::AskQuestion(app.context(), 1, score);
  EXPECT_EQ(score, 1);
  zr::AskQuestion(app.context(), 2, score);
  EXPECT_EQ(score, 1);
  EXPECT_EQ(Messages(app.term), (std::vector<std::string>{"Correct ", "Wrong "}));
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

TEST_F(Game, TheRightAnswerKeepsItsColourWhenTheCursorLeavesIt) {
  EventDraws(app.random, 4, 2, {1, 2, 3, 5});
  app.term.Keys({Enter, tk::key::Up, Esc});  // wrong; in the answers, up to slot 1
  int16_t score = 0;
  zr::AskQuestion(app.context(), 1, score);
  const tk::Screen& answers = Waits().back();
  EXPECT_EQ(AttrAt(answers, 2, 8), kPromptCursor);
  EXPECT_EQ(AttrAt(answers, 2, 9), 0x1A);  // the answer list's alternate colour
  EXPECT_EQ(TextAt(answers, 2, 9, 36), "1492 Columbus - Reaches the Americas");
  EXPECT_EQ(AttrAt(answers, 2, 10), kPromptText);
}

TEST(QuizScreen, MonochromeClearsToGrey) {
  tk::ScriptedTerminal::Options mono;
  mono.monochrome = true;
  zrtest::TestApp app(mono);
  app.dataset().loaded = true;  // nothing to ask about
  app.context().ui.cells().Fill(tk::Cell{'x', 0x70});
  app.term.Key(Esc);
  zr::PlayQuiz(app.context());
  ASSERT_FALSE(app.term.Delays().empty());
  const tk::Screen& shown = app.term.Delays().front().shown;
  EXPECT_TRUE(AllAttr(shown, {1, 1, 80, 14}, 0x07));
  EXPECT_EQ(TextAt(shown, 1, 1, 80), std::string(80, ' '));
}

}  // namespace
