// Renaming and recolouring category entries: People > Factions and
// Vocations, Event > Groups and Nations.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "app/command_codes.h"
#include "entry/entry_state.h"
#include "toolkit/entry_form.h"

namespace zr {

// The table one command edits: the list that picks its entry, the table,
// the dataset's current entry of it and the name field's prompt.
struct CategoryEdit {
  TableKind list;
  CategoryTable Dataset::*table;
  int16_t Dataset::*current;
  const char* prompt;
};
inline constexpr CategoryEdit kEditFactions{TableKind::Factions, &Dataset::factions, &Dataset::currentFaction,
                                            "Faction"};
inline constexpr CategoryEdit kEditVocations{TableKind::Vocations, &Dataset::vocations, &Dataset::currentVocation,
                                             "Vocation"};
inline constexpr CategoryEdit kEditGroups{TableKind::Groups, &Dataset::groups, &Dataset::currentGroup, "Group"};
inline constexpr CategoryEdit kEditNations{TableKind::Nations, &Dataset::nations, &Dataset::currentNation, "Nation"};

// Picks an entry of the table and runs the form over it; the dataset is
// marked changed whatever happens.
void CategoryEditCommand(AppContext& ctx, const CategoryEdit& edit);

// The colours the colour list offers; the first two characters of each are
// the colour's number. Black (0) and dark grey (8) are not offered.
inline constexpr std::array<std::string_view, 14> ColorNames = {
    " 1 Blue",  " 2 Green",   " 3 Cyan",  " 4 Red",       " 5 Magenta", " 6 Brown",  " 7 White",
    " 9 LtBlue", "10 LtGreen", "11 LtCyan", "12 LtRed", "13 LtMagenta", "14 Yellow", "15 LtWhite"};

// The colour field's text: the number right-aligned in two characters (" 5",
// "12", "-3"); "??" for a colour that two characters cannot show.
std::string ColorFieldText(int16_t color);

// Builds the category form for the table over the working variables: the
// entry's number (shown from `number`), its name and its colour.
int BuildCategoryScreen(AppContext& ctx, const CategoryEdit& edit, EntryWorkingState& work, int16_t& number,
                        std::unique_ptr<tk::EntryForm>& form);

}  // namespace zr
