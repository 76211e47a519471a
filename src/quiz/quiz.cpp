#include "quiz/quiz.h"

namespace zr {

void PlayQuiz(AppContext&) {}

}  // namespace zr
