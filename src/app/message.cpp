/*
 * Sizes and opens the one-row window for a message or a Y/N question; ShowMessage chooses between
 * them by seconds, and both question functions go through it.
 */
#include "app/message.h"

#include <string>

#include "app/pop_up.h"
#include "toolkit/window.h"
#include "toolkit/yes_no_field.h"

namespace zr {

tk::Rect MessageInterior(int n) {
  // The interior is n + 5 columns wide, the text plus " [N] ": 20 characters give columns 30 to
  // 54.
  const int x1 = 40 - n / 2;
  return tk::Rect{x1, 16, x1 + n + 4, 16};
}

bool ShowMessage(AppContext& ctx, std::string_view text, int16_t seconds) {
  tk::Ui& ui = ctx.ui;
  const tk::WindowSetup setup = PopUpSetup(ctx, MessageInterior(static_cast<int>(text.size())), tk::MainColors);
  tk::Window window(ui, setup);

  if (seconds > 0) {
    window.Write(2, 1, text);
    ui.Show();
    ui.Delay(seconds * 1000);
    return false;
  }
  const std::string prompt = std::string(text) + " [N] ";
  window.Write(1, 1, prompt, ui.Attr(tk::PromptColors.text));
  const tk::Point field{setup.interior.right + 1, setup.interior.top};
  const auto answer = tk::RunYesNoField(ui, field, ui.Attr(tk::PromptColors.field), 'N');
  // No answer from the field counts as no, like N itself.
  return answer && *answer == 'Y';
}

bool AskYesNo(AppContext& ctx, std::string_view question) { return ShowMessage(ctx, question, 0); }

bool MayDropChanges(AppContext& ctx, std::string_view question) {
  if (!ctx.dataset.dirty) return true;
  if (AskYesNo(ctx, question)) return true;
  ShowMessage(ctx, "Use Save option under File", ctx.shell.messageSeconds);
  return false;
}

}  // namespace zr
