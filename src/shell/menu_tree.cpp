/*
 * Builds the whole main menu in one pass: the bar items come first, then the boxes that hang from
 * them, then the nested colour boxes under People and Event. Entries carry a help text and a
 * command code, and the code is what the main loop later passes to Dispatch. Box positions are
 * fixed numbers in the calls, so the finished tree is walked once at the end to check it against
 * the screen size.
 */
#include "shell/menu_tree.h"

#include "shell/command_codes.h"

namespace zr {
namespace {

// A row of the brace lists below. Because the codes are constants inside braces, one that does not
// fit in int16_t fails to compile instead of being cut.
struct ItemRow {
  const char* name;
  const char* help;
  int16_t code;
};

// Rows are numbered from 1 in list order, so an entry's place in the braces is its place in the
// box: Save, third in the File list, gets row 3.
void AddItems(tk::MenuBar& menu, tk::MenuBar::Submenu& box, std::initializer_list<ItemRow> rows) {
  int row = 1;
  for (const ItemRow& r : rows) menu.AddItem(box, r.name, row++, r.help, r.code);
}

// Tests the box with one more cell on every side, since the frame lies outside the interior. The
// bottom limit stops a row early to keep the help line free: on 25 rows an interior may reach row
// 23, because grown by one it ends on row 24.
bool Fits(const tk::MenuBar::Submenu& box) {
  const tk::Rect outer = box.interior.Grown(1);
  return outer.left >= 1 && outer.right <= tk::kScreenColumns && outer.top >= 1 &&
         outer.bottom <= tk::kScreenRows - 1;
}

// Goes depth first and stops at the first box that does not fit. An item without a submenu passes,
// which is also what ends the recursion.
bool AllFit(const tk::MenuBar::ItemList& items) {
  for (const auto& item : items) {
    if (item.submenu && (!Fits(*item.submenu) || !AllFit(item.submenu->items))) return false;
  }
  return true;
}

}  // namespace

int BuildMenuTree(tk::MenuBar& menu) {
  using namespace code;
  // The references taken here are used again after more bar items were added, so this relies on
  // the menu keeping its items in place as the bar grows.
  auto& file = menu.AddBarItem("File", 2, "Load, create or store files", File);
  auto& people = menu.AddBarItem("People", 11, "Add or edit people", People);
  auto& event = menu.AddBarItem("Event", 22, "Define events", Event);
  menu.AddBarItem("Display", 31, "Display current dataset in scrolling window", Display);
  menu.AddBarItem("Play", 42, "Play games with current dataset", Play);
  auto& select = menu.AddBarItem("Select", 50, "Select subsets of the data for display and printing", Select);
  auto& reports = menu.AddBarItem("Reports", 60, "Print various lists", Reports);
  menu.AddBarItem("Quit", 72, "Leave the program", Quit);

  AddItems(menu, menu.AttachSubmenu(file, 4, 4, 13),
           {{"Open", "Open an existing file", Open},
            {"New", "Create a new dataset", New},
            {"Save", "Save current dataset to disk", Save},
            {"WriteAs", "Store current dataset with new name", WriteAs},
            {"About", "Information about this program", About}});

  auto& peopleBox = menu.AttachSubmenu(people, 13, 4, 23);
  AddItems(menu, peopleBox,
           {{"Add ", "Add a new person and associated values", PersonAdd},
            {"Edit ", "Change personal data", PersonEdit},
            {"Delete", "Remove person from file", PersonDelete},
            {"Factions", "Edit faction descriptions", EditFactions},
            {"Vocations", "Edit vocation descriptions", EditVocations},
            {"Colors", "Which colors to use?", PeopleColors}});
  // The nested box hangs from whatever item was added last, so Colors must stay the final row of
  // the People list; an entry added after it would receive the colour box instead.
  AddItems(menu, menu.AttachSubmenu(peopleBox.items.back(), 24, 9, 45),
           {{"Factions ", "Use faction colors in display", ColorFactions},
            {"Vocations", "Use vocation colors in display", ColorVocations}});

  auto& eventBox = menu.AttachSubmenu(event, 24, 4, 34);
  AddItems(menu, eventBox,
           {{"Add", "Add a new event to the dataset", EventAdd},
            {"Edit", "Change events", EventEdit},
            {"Delete", "Remove an event from the dataset", EventDelete},
            {"Groups", "Edit group descriptions", EditGroups},
            {"Nations", "Edit nation descriptions", EditNations},
            {"Colors", "Which colors to use?", EventColors}});
  // As with People, Colors has to remain the last row of the Event list.
  AddItems(menu, menu.AttachSubmenu(eventBox.items.back(), 33, 9, 55),
           {{"Group ", "Use group colors in display", ColorGroup},
            {"Nation 1", "Use nation 1 colors in display", ColorNation1},
            {"Nation 2", "Use nation 2 colors in display", ColorNation2}});

  AddItems(menu, menu.AttachSubmenu(select, 52, 4, 64),
           {{"All", "Show all people and all events", SelectAll},
            {"People", "People (Use mouse, + or - to select, <Enter> when done)", SelectPeople},
            {"Factions", "Select by faction", SelectFactions},
            {"Vocations", "Select by vocations", SelectVocations},
            {"F/V toggle", "Choose between F AND V, F OR V", ToggleFV},
            {"Events", "Select events to display", SelectEvents},
            {"Groups", "Select by groups", SelectGroups},
            {"Nations", "Select by nations", SelectNations},
            {"G/N toggle", "Choose between G AND N, G OR N", ToggleGN}});

  AddItems(menu, menu.AttachSubmenu(reports, 62, 4, 75),
           {{"All", "Print complete listing of this file", ReportAll},
            {"People", "List selected people", ReportPeople},
            {"Factions", "List selected people by faction", ReportFactions},
            {"Vocations", "List selected people by vocation", ReportVocations},
            {"Events", "List selected events", ReportEvents},
            {"Groups", "List selected events by group", ReportGroups},
            {"Nations", "List selected events by nation", ReportNations},
            {"Ages", "List ages at current event", ReportAges},
            {"Chart people", "Print a diagram of people", ChartPeople},
            {"Chart events", "Print a diagram of events", ChartEvents}});

  // Checked only now, when all boxes have their items. Any misfit gives 1, which StartUp turns
  // into a ProgramExit.
  return AllFit(menu.BarItems()) ? 0 : 1;
}

}  // namespace zr
