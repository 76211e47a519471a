// What commands may do to the main menu, the help line and the mouse.
#pragma once
#include <cstdint>

#include "app/app_context.h"

namespace zr {

void EnableItem(AppContext& ctx, int16_t code);
void DisableItem(AppContext& ctx, int16_t code);
// Draws the menu bar again after items changed state.
void RedrawMenu(AppContext& ctx);
// Shows the mouse cursor and switches mouse input on for a context (pick
// lists, entry screens, menus). Nothing happens without a mouse.
void EnableMouse(AppContext& ctx, tk::MouseContext context);
void HideMouse(AppContext& ctx);

// The items that need a dataset (ctx.shell.datasetItems): all disabled (at
// start-up, after a refused file); all enabled once Open has read a file; those
// a new dataset allows enabled by New. The menu bar is drawn again by the caller.
void DisableDatasetItems(AppContext& ctx);
void EnableItemsAfterOpen(AppContext& ctx);
void EnableItemsAfterNew(AppContext& ctx);

// People Add and Event Add are usable only while their table has room.
// True when either item changed state (the menu bar must be drawn again).
bool MatchAddItemsToCounts(AppContext& ctx);

// The help line on row 25: `text` padded with blanks to the full width.
void DrawHelpLine(AppContext& ctx, std::string_view text);
// The light grey desktop of rows 4 to 24, the help line and the menu bar, as
// after start-up: used when a full-screen command gives the screen back.
void ShowMenuAndHelpLine(AppContext& ctx);
// Removes the menu and the help line from the screen (desktop background).
void HideMenuAndHelpLine(AppContext& ctx);

inline constexpr uint8_t kDesktopAttr = 0x70;  // light grey background

}  // namespace zr
