// Quiz games of ten questions drawn from the dataset.
#pragma once
#include <cstdint>

#include "app/app_context.h"
#include "quiz/question_builder.h"
#include "toolkit/pick_list.h"

namespace zr {

// Runs one game: a cyan screen, ten questions, the score, then the timeline.
void PlayQuiz(AppContext& ctx);

// Builds and asks question `number`. A right answer adds 1 to `score`; a
// question that cannot be built sets it to -1, and a game that has failed so
// stays failed, so that no count is reported that leaves questions out.
void AskQuestion(AppContext& ctx, int number, int16_t& score);

// The two lists of a question: the choices, and the answers with their dates
// shown after a wrong answer with the cursor on the right one.
tk::PickListSetup QuestionListSetup(const Question& question);
tk::PickListSetup AnswerListSetup(const Question& question);

inline constexpr uint8_t kQuizBackground = 0x30;  // black on cyan

}  // namespace zr
