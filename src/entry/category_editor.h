// Renaming and recolouring category entries: codes 26 factions, 41 vocations,
// 30 groups, 42 nations.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "entry/entry_state.h"
#include "toolkit/entry_form.h"

namespace zr {

void CategoryEditCommand(AppContext& ctx, int16_t code);

// The colours the colour list offers; the first two characters of each are
// the colour's number. Black (0) and dark grey (8) are not offered.
inline constexpr std::array<std::string_view, 14> ColorNames = {
    " 1 Blue",  " 2 Green",   " 3 Cyan",  " 4 Red",       " 5 Magenta", " 6 Brown",  " 7 White",
    " 9 LtBlue", "10 LtGreen", "11 LtCyan", "12 LtRed", "13 LtMagenta", "14 Yellow", "15 LtWhite"};

// The colour field's text: the number right-aligned in two characters (" 5",
// "12", "-3"); "??" for a colour that two characters cannot show.
std::string ColorFieldText(int16_t color);

// Builds the category form for a code's table over the working variables:
// the entry's number (shown from `number`), its name and its colour.
int BuildCategoryScreen(AppContext& ctx, int16_t code, EntryWorkingState& work, int16_t& number,
                        std::unique_ptr<tk::EntryForm>& form);

}  // namespace zr
