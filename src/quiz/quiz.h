// Quiz games of ten questions drawn from the dataset.
#pragma once
#include "shell/app_context.h"

namespace zr {

void PlayQuiz(AppContext& ctx);

}  // namespace zr
