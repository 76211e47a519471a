/*
 * Lets the user pick one entry of a category table and change its name and colour.
 * CategoryEditCommand builds the form over working variables, then runs the marking list;
 * EditEntry copies the picked entry into those variables, runs the form and writes the result back
 * to the table. The form's fields are bound to the variables, so these must outlive the form.
 */
#include "entry/category_editor.h"

#include <new>

#include "app/menu_ops.h"
#include "app/message.h"
#include "dataset/io_error.h"
#include "selection/marking_list.h"

namespace zr {
namespace {

tk::PickFieldList ColorPickList() {
  tk::PickFieldList list;
  list.setup.interior = {50, 5, 65, 18};
  list.setup.itemWidth = 21;
  list.setup.colors = &tk::MainColors;
  list.setup.frame = tk::Frame::Single;
  list.setup.shadow = tk::Shadow::SeeThrough;
  list.setup.scrollBar = false;
  list.escapeMovesOn = true;
  for (const std::string_view name : ColorNames) {
    const std::string value(name.substr(0, 2));
    // The value keeps its leading blank and the search text drops it: " 5 Magenta" gives " 5" and
    // "5". ColorFieldText pads the same way, so picking the colour already shown counts as no
    // change.
    const std::string search(value.substr(value.find_first_not_of(' ')));
    list.choices.push_back({" " + std::string(name) + " ", search, value});
  }
  return list;
}

void EditEntry(AppContext& ctx, CategoryEntry& entry, int16_t k, EntryWorkingState& work, int16_t& number,
               tk::EntryForm& form) {
  work.categoryBuffer = entry;
  number = k;
  const std::string shownColor = ColorFieldText(entry.color);
  work.categoryNumberText1 = shownColor;

  form.Run();

  const bool selected = entry.selected;
  entry = work.categoryBuffer;
  entry.name = Bounded(entry.name, kNameLimit);
  entry.selected = selected;
  // An untouched colour stays as it was, also one the field could not show.
  if (work.categoryNumberText1 != shownColor) entry.color = CategoryNumberValue(work.categoryNumberText1);
  ctx.dataset.dirty = true;
}

}  // namespace

std::string ColorFieldText(int16_t color) {
  // -9 and 99 are the ends of what two characters hold; -10 or 100 would need three.
  if (color < -9 || color > 99) return "??";
  std::string text = std::to_string(color);
  if (text.size() < 2) text.insert(0, 1, ' ');
  return text;
}

int BuildCategoryScreen(AppContext& ctx, const CategoryEdit& edit, EntryWorkingState& work, int16_t& number,
                        std::unique_ptr<tk::EntryForm>& form) {
  try {
    tk::WindowSetup w;
    w.interior = {15, 12, 50, 14};
    w.colors = &tk::MainColors;
    w.frame = tk::Frame::Double;
    w.shadow = tk::Shadow::Solid;
    w.explodeMs = 15;
    form = std::make_unique<tk::EntryForm>(ctx.ui, w);
    form->AddIntegerField({1, 16, 2, "Number", 1}, number, "99", 0, 20, {true, true});
    form->AddTextField({2, 16, static_cast<int>(kNameLimit), edit.prompt, 1}, work.categoryBuffer.name,
                       std::string(kNameLimit, 'X'), {false, false});
    form->AddPickField({3, 16, 2, "Color", 1}, work.categoryNumberText1, ColorPickList());
    return form->Status();
  } catch (const std::bad_alloc&) {
    form.reset();
    return tk::kFormNoMemory;
  }
}

void CategoryEditCommand(AppContext& ctx, const CategoryEdit& edit) {
  EnableMouse(ctx, tk::MouseContext::EntryScreens);
  EntryWorkingState work;
  int16_t number = 0;
  std::unique_ptr<tk::EntryForm> form;
  // A status other than 0 ends the program through ProgramExit, before an entry is picked.
  if (const int status = BuildCategoryScreen(ctx, edit, work, number, form); status != 0) {
    const std::string message = "Error initializing entry screen 3: " + std::to_string(status);
    ShowMessage(ctx, message, static_cast<int16_t>(2 * ctx.shell.messageSeconds));
    throw ProgramExit{1, message};
  }
  int16_t chosen = RunMarkingList(ctx, edit.list, kPickingMode);
  // Whatever is not a link becomes 0, which is still stored as the current entry but skips the
  // form, so no table entry is changed.
  if (!CategoryTable::IsLink(chosen)) chosen = 0;
  ctx.dataset.*edit.current = chosen;
  if (chosen != 0) EditEntry(ctx, (ctx.dataset.*edit.table)[chosen], chosen, work, number, *form);
  form.reset();
  ctx.dataset.dirty = true;
  HideMouse(ctx);
}

}  // namespace zr
