/*
 * Plays one game of ten questions on the screen and reports the score. PlayQuiz seeds the random
 * source, clears the screen, calls AskQuestion for each number and ends by showing the timeline
 * again. AskQuestion has a question built, offers its choices in a pick list and, after a wrong
 * answer, opens a second list on the right one. The score passes through by reference, and -1 in
 * it means that a question could not be built.
 */
#include "quiz/quiz.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/menu_ops.h"
#include "app/message.h"
#include "timeline/timeline_viewer.h"

namespace zr {
namespace {

// Nanoseconds of the time of day, so successive games and runs differ.
uint64_t TimeOfDaySeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void ClearToCyan(AppContext& ctx) {
  tk::Ui& ui = ctx.ui;
  HideMenuAndHelpLine(ctx);
  ui.HideCursor();
  ui.cells().Fill(tk::Cell{' ', ui.Attr(tk::ColorPair{kQuizBackground, 0x07})});
}

// The searchable flag must match the search setting of the list's setup: true for the questions,
// false for the answers.
std::vector<tk::PickItem> Items(const std::array<std::string, kChoicesPerQuestion>& texts, bool searchable) {
  std::vector<tk::PickItem> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back({text, searchable ? text : std::string()});
  return items;
}

// The slot chosen with Enter, or 0 when the list was left with Escape.
int AskChoices(AppContext& ctx, const Question& q) {
  EnableMouse(ctx, tk::MouseContext::PickLists);
  tk::PickList list(ctx.ui, QuestionListSetup(q), Items(q.choiceTexts, true));
  const tk::PickOutcome outcome = list.Run();
  // The right slot is 1 to 5, so the 0 for Escape counts as a wrong answer.
  return outcome.accepted ? outcome.chosen : 0;
}

void ShowAnswers(AppContext& ctx, const Question& q) {
  EnableMouse(ctx, tk::MouseContext::PickLists);
  tk::PickList list(ctx.ui, AnswerListSetup(q), Items(q.answerTexts, false));
  list.Run();  // what is chosen here does not matter
}

tk::PickListSetup CommonSetup() {
  tk::PickListSetup setup;
  setup.itemWidth = 70;
  setup.shadow = tk::Shadow::SeeThrough;
  setup.multiple = false;
  setup.scrollBar = false;
  return setup;
}

}  // namespace

tk::PickListSetup QuestionListSetup(const Question& q) {
  tk::PickListSetup setup = CommonSetup();
  setup.interior = {5, 8, 75, 14};
  setup.colors = &tk::MainColors;
  setup.explodeMs = 20;
  setup.title = q.title;
  setup.search = true;
  // The cursor starts on the first choice whatever the right slot is, so its place gives nothing
  // away.
  setup.initialItem = 1;
  setup.showInitial = false;  // no choice stands out
  return setup;
}

tk::PickListSetup AnswerListSetup(const Question& q) {
  tk::PickListSetup setup = CommonSetup();
  setup.interior = {2, 8, 78, 14};
  setup.colors = &tk::PromptColors;
  setup.explodeMs = 0;
  setup.title = q.answerTitle;
  setup.search = false;
  // Works because the answer texts keep the slot order of the choices.
  setup.initialItem = q.correctSlot;
  setup.showInitial = true;  // the right answer keeps its colour when the cursor moves
  return setup;
}

void AskQuestion(AppContext& ctx, int number, int16_t& score) {
  const BuildOutcome built = BuildQuestion(ctx.dataset, ctx.random, number);
  if (!built.question) {
    // This lasts for the rest of the game: if question 3 cannot be built, 4 to 10 are still tried,
    // but the closing message is "Game not possible".
    score = -1;
    return;
  }
  const Question& q = *built.question;
  if (AskChoices(ctx, q) == q.correctSlot) {
    ShowMessage(ctx, "Correct ", ctx.shell.messageSeconds);
    // Without the test a right answer would lift -1 to 0 and hide the failure.
    if (score >= 0) ++score;
    return;
  }
  ShowMessage(ctx, "Wrong ", ctx.shell.messageSeconds);
  ShowAnswers(ctx, q);
}

void PlayQuiz(AppContext& ctx) {
  // Must come before the first question, whose draws use this source.
  ctx.random.Seed(TimeOfDaySeed());
  ClearToCyan(ctx);
  int16_t score = 0;
  for (int number = 1; number <= kQuestionsPerGame; ++number) AskQuestion(ctx, number, score);
  if (score >= 0)
    ShowMessage(ctx, "You correctly answered " + std::to_string(score) + " of " + std::to_string(kQuestionsPerGame),
                ctx.shell.messageSeconds);
  else
    ShowMessage(ctx, "Game not possible -- too few entries in dataset?", ctx.shell.messageSeconds);
  ShowTimeline(ctx);
}

}  // namespace zr
