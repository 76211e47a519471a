// The program's commands: one table holds every item of the main menu, with
// what the menu shows of it, the code it carries, the command it runs (with
// the command's own parameter), its texts and what it needs before it can be
// chosen. The menu tree, the dispatch and the items enabled after Open and New
// all come from it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "app/app_context.h"
#include "toolkit/menu.h"

namespace zr {

struct CommandRow;
// Runs one command; it is handed its own row, whose texts it may show.
using Command = void (*)(AppContext& ctx, const CommandRow& row);

// The texts of a print command: the question asked before it prints and the
// message shown while a listing prints. Empty for every other command.
struct CommandTexts {
  const char* prompt = "";
  const char* progress = "";
};

// The box an item opens: interior columns left..right from row top (its
// height follows from its items). All zero for an item without a box.
struct BoxAt {
  int left = 0, top = 0, right = 0;
  bool Exists() const { return left != 0; }
};

struct CommandRow {
  int depth;         // 0 the bar, 1 a box below it, 2 a box beside an item of a box
  const char* name;  // shown as it stands, trailing blanks included
  char letter;       // the selection letter
  int place;         // bar: column within the bar's interior; box: row
  const char* help;  // for the help line
  int16_t code;
  Command run;       // nothing for an item that opens a box
  ItemNeeds needs;
  BoxAt box;
  CommandTexts texts{};
};

// The rows in menu order: each box's items follow the item that opens it.
std::span<const CommandRow> CommandTable();
// The row carrying `code`, or nothing.
const CommandRow* FindCommand(int16_t code);

// Fills `menu` with the menu tree of the table. Returns 0, or an error number
// when a box would not fit on the screen.
int BuildMenuTree(tk::MenuBar& menu);
// The items that need a dataset, in table order.
std::vector<ItemNeed> DatasetItemNeeds();

}  // namespace zr
