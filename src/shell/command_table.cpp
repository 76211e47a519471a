/*
 * Turns one constant table of menu rows into the menu tree, the lookup behind Dispatch and the
 * list of items that wait for a dataset. The function templates give commands with differing
 * parameters one common signature, so a row can hold a bare function pointer with the parameter
 * fixed inside it. StartUp builds the tree first and then asks for the item needs. From then on
 * the code chosen in the menu goes through Dispatch to FindCommand, and the row found is handed
 * back to its own command. The table is constant, so the order of its rows and the code in each
 * row are what tie these uses together.
 */
#include "shell/command_table.h"

#include <array>
#include <type_traits>

#include "app/command_codes.h"
#include "entry/category_editor.h"
#include "entry/event_entry.h"
#include "entry/person_entry.h"
#include "files/file_commands.h"
#include "quiz/quiz.h"
#include "reports/print_report.h"
#include "selection/select_commands.h"
#include "shell/info_screens.h"
#include "shell/program.h"
#include "timeline/color_schemes.h"
#include "timeline/timeline_viewer.h"

namespace zr {
namespace {

// How a row runs its command. Run<F>: F(ctx). With<F, P>: F(ctx, P) with the
// command's parameter P, a value of the family's own type (an enum) or the
// address of one of the family's constants, handed on as a reference. Print:
// a print command, with the row's texts.
template <auto F>
void Run(AppContext& ctx, const CommandRow&) {
  // The row is left unused here: a command started this way gets nothing but the context.
  F(ctx);
}

// Both F and P are template arguments, so each pair becomes a function of its own that fits the
// Command type without any stored state. With<StoreDataset, StoreAs::NewName> calls
// StoreDataset(ctx, StoreAs::NewName), while With<CategoryEditCommand, &kEditFactions> passes the
// constant itself. An address used as P must belong to an object with static storage.
template <auto F, auto P>
void With(AppContext& ctx, const CommandRow&) {
  // The test has to be made at compile time: the branch not taken is dropped for each P, and *P
  // would not compile for an enum value.
  if constexpr (std::is_pointer_v<decltype(P)>) {
    F(ctx, *P);
  } else {
    F(ctx, P);
  }
}

// Shares its name with the chart version below; the type of the first template argument picks
// between them, a ListingBody here and a ChartKind there. Extra stays None unless the row names
// one, as the rows for the complete listing and for the ages do.
template <ListingBody Body, ListingExtra Extra = ListingExtra::None>
void Print(AppContext& ctx, const CommandRow& row) {
  // The texts come from the row at the time of the call, so wording can be changed in the table
  // alone.
  PrintReport(ctx, ReportTexts{row.texts.prompt, row.texts.progress}, Listing{Body, Extra});
}

template <ChartKind Chart>
void Print(AppContext& ctx, const CommandRow& row) {
  // The chart rows give only a prompt, so their progress text here is the empty default of
  // CommandTexts.
  PrintReport(ctx, ReportTexts{row.texts.prompt, row.texts.progress}, Chart);
}

// The answer is stored as it is, not just when it is yes: a refusal leaves quitConfirmed false,
// and the loop in RunProgram goes back to the menu.
void Quit(AppContext& ctx) { ctx.shell.quitConfirmed = ConfirmQuit(ctx); }

using enum ItemNeeds;
using enum RecordAction;
// Its left column is 0, which is what makes BoxAt::Exists() false, so BuildMenuTree attaches no
// submenu to rows that use it.
constexpr BoxAt kNoBox{};

// clang-format off
constexpr std::array kRows = std::to_array<CommandRow>({
  // depth, name, letter, place, help, code, run (with its parameter), needs, box, texts
  {0, "File",         'F', 2,  "Load, create or store files",                             code::File,            nullptr,                                                  Nothing,    {4, 4, 13}},
  {1, "Open",         'O', 1,  "Open an existing file",                                   code::Open,            Run<OpenDataset>,                                         Nothing,    kNoBox},
  {1, "New",          'N', 2,  "Create a new dataset",                                    code::New,             Run<NewDataset>,                                          Nothing,    kNoBox},
  {1, "Save",         'S', 3,  "Save current dataset to disk",                            code::Save,            With<StoreDataset, StoreAs::SameFile>,                    Dataset,    kNoBox},
  {1, "WriteAs",      'W', 4,  "Store current dataset with new name",                     code::WriteAs,         With<StoreDataset, StoreAs::NewName>,                     Dataset,    kNoBox},
  {1, "About",        'A', 5,  "Information about this program",                          code::About,           Run<ShowAbout>,                                           Nothing,    kNoBox},
  {0, "People",       'P', 11, "Add or edit people",                                      code::People,          nullptr,                                                  Dataset,    {13, 4, 23}},
  {1, "Add ",         'A', 1,  "Add a new person and associated values",                  code::PersonAdd,       With<PersonEntryCommand, Add>,                            Nothing,    kNoBox},
  {1, "Edit ",        'E', 2,  "Change personal data",                                    code::PersonEdit,      With<PersonEntryCommand, Edit>,                           Nothing,    kNoBox},
  {1, "Delete",       'D', 3,  "Remove person from file",                                 code::PersonDelete,    With<PersonEntryCommand, Delete>,                         Nothing,    kNoBox},
  {1, "Factions",     'F', 4,  "Edit faction descriptions",                               code::EditFactions,    With<CategoryEditCommand, &kEditFactions>,                Nothing,    kNoBox},
  {1, "Vocations",    'V', 5,  "Edit vocation descriptions",                              code::EditVocations,   With<CategoryEditCommand, &kEditVocations>,               Nothing,    kNoBox},
  {1, "Colors",       'C', 6,  "Which colors to use?",                                    code::PeopleColors,    nullptr,                                                  Nothing,    {24, 9, 45}},
  {2, "Factions ",    'F', 1,  "Use faction colors in display",                           code::ColorFactions,   With<SetPeopleScheme, PeopleScheme::Factions>,            Nothing,    kNoBox},
  {2, "Vocations",    'V', 2,  "Use vocation colors in display",                          code::ColorVocations,  With<SetPeopleScheme, PeopleScheme::Vocations>,           Nothing,    kNoBox},
  {0, "Event",        'E', 22, "Define events",                                           code::Event,           nullptr,                                                  Dataset,    {24, 4, 34}},
  {1, "Add",          'A', 1,  "Add a new event to the dataset",                          code::EventAdd,        With<EventEntryCommand, Add>,                             Nothing,    kNoBox},
  {1, "Edit",         'E', 2,  "Change events",                                           code::EventEdit,       With<EventEntryCommand, Edit>,                            Nothing,    kNoBox},
  {1, "Delete",       'D', 3,  "Remove an event from the dataset",                        code::EventDelete,     With<EventEntryCommand, Delete>,                          Nothing,    kNoBox},
  {1, "Groups",       'G', 4,  "Edit group descriptions",                                 code::EditGroups,      With<CategoryEditCommand, &kEditGroups>,                  Nothing,    kNoBox},
  {1, "Nations",      'N', 5,  "Edit nation descriptions",                                code::EditNations,     With<CategoryEditCommand, &kEditNations>,                 Nothing,    kNoBox},
  {1, "Colors",       'C', 6,  "Which colors to use?",                                    code::EventColors,     nullptr,                                                  Nothing,    {33, 9, 55}},
  {2, "Group ",       'G', 1,  "Use group colors in display",                             code::ColorGroup,      With<SetEventScheme, EventScheme::Group>,                 Nothing,    kNoBox},
  {2, "Nation 1",     'N', 2,  "Use nation 1 colors in display",                          code::ColorNation1,    With<SetEventScheme, EventScheme::Nation1>,               Nothing,    kNoBox},
  {2, "Nation 2",     'N', 3,  "Use nation 2 colors in display",                          code::ColorNation2,    With<SetEventScheme, EventScheme::Nation2>,               Nothing,    kNoBox},
  {0, "Display",      'D', 31, "Display current dataset in scrolling window",             code::Display,         Run<ShowTimeline>,                                        Dataset,    kNoBox},
  {0, "Play",         'P', 42, "Play games with current dataset",                         code::Play,            Run<PlayQuiz>,                                            OpenedFile, kNoBox},
  {0, "Select",       'S', 50, "Select subsets of the data for display and printing",     code::Select,          nullptr,                                                  OpenedFile, {52, 4, 64}},
  {1, "All",          'A', 1,  "Show all people and all events",                          code::SelectAll,       Run<SelectAll>,                                           Nothing,    kNoBox},
  {1, "People",       'P', 2,  "People (Use mouse, + or - to select, <Enter> when done)", code::SelectPeople,    Run<SelectPeople>,                                        Nothing,    kNoBox},
  {1, "Factions",     'F', 3,  "Select by faction",                                       code::SelectFactions,  With<SelectByCategory, &kSelectFactions>,                 Nothing,    kNoBox},
  {1, "Vocations",    'V', 4,  "Select by vocations",                                     code::SelectVocations, With<SelectByCategory, &kSelectVocations>,                Nothing,    kNoBox},
  {1, "F/V toggle",   'F', 5,  "Choose between F AND V, F OR V",                          code::ToggleFV,        Run<ToggleFactionVocationMode>,                           Nothing,    kNoBox},
  {1, "Events",       'E', 6,  "Select events to display",                                code::SelectEvents,    Run<SelectEvents>,                                        Nothing,    kNoBox},
  {1, "Groups",       'G', 7,  "Select by groups",                                        code::SelectGroups,    With<SelectByCategory, &kSelectGroups>,                   Nothing,    kNoBox},
  {1, "Nations",      'N', 8,  "Select by nations",                                       code::SelectNations,   With<SelectByCategory, &kSelectNations>,                  Nothing,    kNoBox},
  {1, "G/N toggle",   'G', 9,  "Choose between G AND N, G OR N",                          code::ToggleGN,        Run<ToggleGroupNationMode>,                               Nothing,    kNoBox},
  {0, "Reports",      'R', 60, "Print various lists",                                     code::Reports,         nullptr,                                                  Dataset,    {62, 4, 75}},
  {1, "All",          'A', 1,  "Print complete listing of this file",                     code::ReportAll,       Print<PrintAllListing, ListingExtra::FileNameInProgress>, Nothing,    kNoBox, {"Ready to print all", "Printing "}},
  {1, "People",       'P', 2,  "List selected people",                                    code::ReportPeople,    Print<PrintPeopleListing>,                                Nothing,    kNoBox, {"Ready to print selected people", "Printing people"}},
  {1, "Factions",     'F', 3,  "List selected people by faction",                         code::ReportFactions,  Print<PrintFactionsListing>,                              Nothing,    kNoBox, {"Ready to print people by faction", "Printing people by faction"}},
  {1, "Vocations",    'V', 4,  "List selected people by vocation",                        code::ReportVocations, Print<PrintVocationsListing>,                             Nothing,    kNoBox, {"Ready to print people by vocation", "Printing people by vocation"}},
  {1, "Events",       'E', 5,  "List selected events",                                    code::ReportEvents,    Print<PrintEventsListing>,                                Nothing,    kNoBox, {"Ready to print selected events", "Printing events"}},
  {1, "Groups",       'G', 6,  "List selected events by group",                           code::ReportGroups,    Print<PrintGroupsListing>,                                Nothing,    kNoBox, {"Ready to print events by group", "Printing events by group"}},
  {1, "Nations",      'N', 7,  "List selected events by nation",                          code::ReportNations,   Print<PrintNationsListing>,                               Nothing,    kNoBox, {"Ready to print events by nation", "Printing events by nation"}},
  {1, "Ages",         'A', 8,  "List ages at current event",                              code::ReportAges,      Print<PrintAgesListing, ListingExtra::NeedsCurrentEvent>, Nothing,    kNoBox, {"Ready to print ages at current event", "Printing of ages at current event"}},
  {1, "Chart people", 'C', 9,  "Print a diagram of people",                               code::ChartPeople,     Print<ChartKind::People>,                                 Nothing,    kNoBox, {"Ready to print people chart (70 years per page)"}},
  {1, "Chart events", 'C', 10, "Print a diagram of events",                               code::ChartEvents,     Print<ChartKind::Events>,                                 Nothing,    kNoBox, {"Ready to print events chart (70 years per page)"}},
  {0, "Quit",         'Q', 72, "Leave the program",                                       code::Quit,            Run<Quit>,                                                Nothing,    kNoBox},
});
// clang-format on

constexpr int kMaxDepth = 2;

bool Fits(const tk::MenuBar::Submenu& box) {
  // The table gives the interior of a box, and the frame takes one more cell on each side. The
  // Reports box with interior columns 62 to 75 and top row 4 therefore reaches from column 61 to
  // 76 and starts at row 3.
  const tk::Rect outer = box.interior.Grown(1);
  // Columns and rows count from 1. The bottom limit is one row short of the screen because the
  // last row belongs to the help line.
  return outer.left >= 1 && outer.right <= tk::kScreenColumns && outer.top >= 1 &&
         outer.bottom <= tk::kScreenRows - 1;
}

// Walks the items depth first and stops at the first box that does not fit. An empty list fits.
bool AllFit(const tk::MenuBar::ItemList& items) {
  for (const auto& item : items) {
    // The test for a submenu comes first because most items have none, and the two calls after it
    // dereference it.
    if (item.submenu && (!Fits(*item.submenu) || !AllFit(item.submenu->items))) return false;
  }
  return true;
}

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run.
std::span<const CommandRow> CommandTable() { return kRows; }

// Searches from the top and returns the first match, so a code must be unique in the table or the
// later row can never be reached. The pointer refers into the constant table and is not to be
// freed. A row that opens a box is found too, with a null run, which is why Dispatch tests both
// the row and its run.
const CommandRow* FindCommand(int16_t code) {
  for (const CommandRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

// Builds the tree in a single pass, relying on each row that opens a box standing before the rows
// that go into it. Both a misplaced row and a box off the screen give 1, which StartUp turns into
// a ProgramExit. After a misplaced row the menu is left partly filled.
int BuildMenuTree(tk::MenuBar& menu) {
  // The box each depth's items go into: the last box opened one level up.
  std::array<tk::MenuBar::Submenu*, kMaxDepth + 1> boxes{};
  for (const CommandRow& row : kRows) {
    // The range tests must come before the lookup, since they keep row.depth - 1 within the array.
    // A bar item has no parent and skips the lookup; a deeper row is refused when no box has been
    // opened one level up.
    if (row.depth < 0 || row.depth > kMaxDepth || (row.depth > 0 && !boxes[row.depth - 1])) return 1;
    // For example, "People" at depth 0 opens boxes[0]; its "Colors" at depth 1 goes into that box
    // and opens boxes[1], which takes the two rows at depth 2. An entry stays until another row of
    // the same depth opens a box, so the row order alone decides the parent. The stored pointers
    // are used again after further items are added, so a submenu must keep its address while the
    // menu grows.
    tk::MenuBar::Item& item =
        row.depth == 0 ? menu.AddBarItem(row.name, row.place, row.help, row.code, row.letter)
                       : menu.AddItem(*boxes[row.depth - 1], row.name, row.place, row.help, row.code, row.letter);
    // A box given to a row at kMaxDepth is ignored, as no deeper row could fill it.
    if (row.box.Exists() && row.depth < kMaxDepth)
      boxes[row.depth] = &menu.AttachSubmenu(item, row.box.left, row.box.top, row.box.right);
  }
  // The fit can be judged only now, because the height of a box follows from the items added to
  // it.
  return AllFit(menu.BarItems()) ? 0 : 1;
}

// StartUp stores this list before it calls DisableDatasetItems. With the present rows it holds
// Save and WriteAs, then People, Event, Display, Play, Select and Reports. Items inside the
// People, Event, Select and Reports boxes carry Nothing, since the bar item that leads to them
// already carries the need.
std::vector<ItemNeed> DatasetItemNeeds() {
  std::vector<ItemNeed> items;
  for (const CommandRow& row : kRows)
    if (row.needs != ItemNeeds::Nothing) items.push_back({row.code, row.needs});
  return items;
}

}  // namespace zr
