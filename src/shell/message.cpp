/*
 * Shows one line of text in a small window, either for a set number of seconds or, when the
 * seconds are zero or less, as a yes/no question whose answer is left in the shell state.
 */
#include "shell/message.h"

#include <string>

#include "toolkit/window.h"
#include "toolkit/yes_no_field.h"

namespace zr {

// For n = 20 this gives columns 30 to 54: 25 cells, exactly the text plus the five characters of "
// [N] ".
tk::Rect MessageInterior(int n) {
  const int x1 = 40 - n / 2;
  return tk::Rect{x1, 16, x1 + n + 4, 16};
}

void ShowMessage(AppContext& ctx, std::string_view text, int16_t seconds) {
  tk::Ui& ui = ctx.ui;
  const WindowOptions& options = ctx.shell.windowOptions;
  tk::WindowSpec spec;
  spec.interior = MessageInterior(static_cast<int>(text.size()));
  spec.colors = &tk::MainColors;
  spec.frame = options.framed ? tk::Frame::Single : tk::Frame::None;
  spec.clearOnOpen = options.clearOnOpen;
  spec.restoreBeneath = options.restoreBeneath;
  tk::Window window(ui, spec);

  if (seconds > 0) {
    window.Write(2, 1, text);
    ui.Show();
    ui.Delay(seconds * 1000);
    return;
  }
  const std::string prompt = std::string(text) + " [N] ";
  window.Write(1, 1, prompt, ui.Attr(tk::PromptColors.text));
  const tk::Point field{spec.interior.right + 1, spec.interior.top};
  const auto answer = tk::RunYesNoField(ui, field, ui.Attr(tk::PromptColors.field), 'N');
  // Leaving the field without an answer counts as no.
  ctx.shell.answerYes = answer && *answer == 'Y';
}

}  // namespace zr
