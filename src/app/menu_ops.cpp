/*
 * Changes the menu, help line and mouse on behalf of commands. The item functions set flags in
 * ctx.menu, and the bar must then be drawn by RedrawMenu or ShowMenuAndHelpLine; the help line is
 * written to the cells at once and its text kept in the shell, so it can be drawn again after it
 * was hidden.
 */
#include "app/menu_ops.h"

#include <string>

#include "app/command_codes.h"

namespace zr {

void EnableItem(AppContext& ctx, int16_t code) { ctx.menu.SetEnabled(code, true); }
void DisableItem(AppContext& ctx, int16_t code) { ctx.menu.SetEnabled(code, false); }
void RedrawMenu(AppContext& ctx) { ctx.menu.Draw(ctx.ui); }

void EnableMouse(AppContext& ctx, tk::MouseContext context) {
  if (!ctx.ui.HasMouse()) return;
  ctx.ui.ShowMouseCursor(true);
  ctx.ui.EnableMouseFor(context);
}

void DisableDatasetItems(AppContext& ctx) {
  for (const ItemNeed& item : ctx.shell.datasetItems) DisableItem(ctx, item.code);
}

void EnableItemsAfterOpen(AppContext& ctx) {
  for (const ItemNeed& item : ctx.shell.datasetItems) EnableItem(ctx, item.code);
}

void EnableItemsAfterNew(AppContext& ctx) {
  // Items that need an opened file are passed over and keep their state, enabled or not.
  for (const ItemNeed& item : ctx.shell.datasetItems)
    if (item.needs == ItemNeeds::Dataset) EnableItem(ctx, item.code);
}

bool MatchAddItemsToCounts(AppContext& ctx) {
  const bool people = ctx.dataset.personCount < kMaxRecords;
  const bool events = ctx.dataset.eventCount < kMaxRecords;
  // Compared before the two calls below, which would hide the change.
  const bool changed =
      ctx.menu.IsEnabled(code::PersonAdd) != people || ctx.menu.IsEnabled(code::EventAdd) != events;
  ctx.menu.SetEnabled(code::PersonAdd, people);
  ctx.menu.SetEnabled(code::EventAdd, events);
  return changed;
}

void HideMouse(AppContext& ctx) { ctx.ui.ShowMouseCursor(false); }

void DrawHelpLine(AppContext& ctx, std::string_view text) {
  // `text` may be a view of helpText itself: copy it before replacing that.
  std::string line(text.substr(0, tk::kScreenColumns));
  ctx.shell.helpText = std::string(text);
  // Short text is padded to overwrite what the row held; longer text was cut to the width above,
  // though helpText keeps all of it.
  line.resize(tk::kScreenColumns, ' ');
  const uint8_t attr = ctx.ui.Monochrome() ? tk::kHelpLineMonoAttr : tk::kHelpLineAttr;
  ctx.ui.cells().Write(1, tk::kScreenRows, line, attr);
}

void ShowMenuAndHelpLine(AppContext& ctx) {
  ctx.ui.cells().FillRect(tk::Rect{1, 4, tk::kScreenColumns, tk::kScreenRows - 1}, tk::Cell{' ', kDesktopAttr});
  DrawHelpLine(ctx, ctx.shell.helpText);
  RedrawMenu(ctx);
}

void HideMenuAndHelpLine(AppContext& ctx) {
  ctx.menu.Erase(ctx.ui, tk::Cell{' ', kDesktopAttr});
  ctx.ui.cells().FillRect(tk::Rect{1, tk::kScreenRows, tk::kScreenColumns, tk::kScreenRows},
                          tk::Cell{' ', kDesktopAttr});
}

}  // namespace zr
