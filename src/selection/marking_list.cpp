/*
 * Shows one table's records in a pop-up list and either returns the number of the one picked or
 * writes the user's marks back into the dataset. RunMarkingList builds the items, gives them to a
 * tk::PickList with the window from ListSetup, and runs it. An accepted marking run goes on to
 * TakeMarks, which reaches the records through SetSelected; leaving with Escape changes no flag.
 * Item k of the list stands for record k of the table, so marks and choices need no translation.
 */
#include "selection/marking_list.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "app/menu_ops.h"
#include "app/message.h"
#include "selection/list_items.h"
#include "toolkit/pick_list.h"

namespace zr {
namespace {

constexpr int kListLeft = 30;
constexpr int kListRight = 56;
constexpr int kListTop = 8;
constexpr int kMostRowsShown = 15;
// Equals kListRight - kListLeft (56 - 30 = 26), so the three change together.
constexpr int kItemWidth = 26;
constexpr int kExplodeMs = 20;

std::string KindTitle(TableKind kind) {
  switch (kind) {
    case table::People: return " People ";
    case table::Events: return " Events ";
    case table::Factions: return " Factions ";
    case table::Vocations: return " Vocations";
    case table::Groups: return " Groups ";
    case table::Nations: return " Nations";
    default: return {};
  }
}

tk::PickListSetup ListSetup(TableKind kind, int n, bool marking) {
  // The window is as tall as the list up to 15 rows: 4 items give r = 4 and a bottom of 12, 40
  // items give 15 and 23.
  const int r = std::min(n, kMostRowsShown);
  tk::PickListSetup setup;
  setup.interior = tk::Rect{kListLeft, kListTop, kListRight, kListTop + r};
  setup.rows = r;
  setup.itemWidth = kItemWidth;
  setup.colors = &tk::MainColors;
  setup.frame = tk::Frame::Single;
  setup.shadow = tk::Shadow::SeeThrough;
  setup.explodeMs = kExplodeMs;
  setup.title = KindTitle(kind);
  setup.multiple = marking;
  setup.markBefore = zr::glyph::kCheckMark;
  setup.markAfter.clear();
  setup.search = true;
  setup.scrollBar = true;
  setup.initialItem = 1;
  setup.showInitial = true;
  setup.mouseContext = tk::MouseContext::PickLists;
  return setup;
}

// Sets or clears the `selected` flag of item k (1-based) of a kind.
void SetSelected(Dataset& dataset, TableKind kind, int k, bool selected) {
  if (kind == table::People) {
    dataset.Person(k).selected = selected;
  } else if (kind == table::Events) {
    dataset.Event(k).selected = selected;
  } else if (CategoryTable* table = KindTable(dataset, kind)) {
    (*table)[k].selected = selected;
  }
}

// The marks replace the table's flags whole: every flag is cleared, the count
// is shown, then the marked items are selected in ascending order.
void TakeMarks(AppContext& ctx, TableKind kind, const std::vector<bool>& marks) {
  const int n = static_cast<int>(marks.size());
  for (int k = 1; k <= n; ++k) SetSelected(ctx.dataset, kind, k, false);
  const auto count = std::count(marks.begin(), marks.end(), true);
  ShowMessage(ctx, std::to_string(count) + " items selected", ctx.shell.messageSeconds);
  for (int k = 1; k <= n; ++k)
    if (marks[static_cast<size_t>(k - 1)]) SetSelected(ctx.dataset, kind, k, true);
}

}  // namespace

int16_t RunMarkingList(AppContext& ctx, TableKind kind, ListMode mode) {
  EnableMouse(ctx, tk::MouseContext::PickLists);
  const bool marking = mode == kMarkingMode;
  // Declared outside the try so that the result outlives the list, which is destroyed with the
  // block before TakeMarks shows its message.
  tk::PickOutcome outcome;
  try {
    std::vector<tk::PickItem> items = ListItems(ctx.dataset, kind);
    if (items.empty()) return 0;
    // Counted before std::move(items) gives the vector away.
    const int n = static_cast<int>(items.size());
    tk::PickList list(ctx.ui, ListSetup(kind, n, marking), std::move(items));
    outcome = list.Run();
  } catch (const std::bad_alloc&) {
    return 0;  // the list could not be built: as if left with Escape
  }
  if (!outcome.accepted) return 0;
  if (marking) {
    TakeMarks(ctx, kind, outcome.marks);
    return 0;
  }
  return static_cast<int16_t>(outcome.chosen);
}

}  // namespace zr
