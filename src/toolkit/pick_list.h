// A pick list in a framed window: one column of items, single choice (pick
// one) or multiple choice (mark any), with first-character search over
// separate search texts, a scroll bar in the right border, a title in the top
// border and the initial choice drawn in the alternate colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "toolkit/ui.h"
#include "toolkit/window.h"

namespace tk {

struct PickItem {
  std::string text;        // what the line shows
  std::string searchText;  // what first-character search matches, ignoring case
};

struct PickListSetup {
  Rect interior;               // the window's interior; items start on its first row
  int rows = 0;                // item rows shown; 0: the interior's height
  int itemWidth = 0;           // characters per item line (mark included); 0: interior width
  const ColorSet* colors = &MainColors;
  Frame frame = Frame::Single;
  Shadow shadow = Shadow::SeeThrough;
  int explodeMs = 0;
  std::string title;
  bool multiple = false;       // marking: several items can be marked
  uint8_t markBefore = zr::glyph::kCheckMark;  // 0: no mark column before the text
  std::string markAfter;       // shown after a marked item's text
  bool search = true;
  bool scrollBar = true;
  int initialItem = 1;         // where the cursor starts, 1-based
  bool showInitial = true;     // draw the initial choice in the alternate colours
  MouseContext mouseContext = MouseContext::PickLists;
};

struct PickOutcome {
  bool accepted = false;    // ended with Enter (or a click that chooses)
  int chosen = 0;           // the item under the cursor when accepted, else 0
  std::vector<bool> marks;  // marking mode: the marks when accepted
  int MarkedCount() const;
};

class PickList {
 public:
  PickList(Ui& ui, PickListSetup setup, std::vector<PickItem> items);

  // Runs until Enter or Escape; an empty list, or one whose window would not
  // fit on the screen, ends at once, not accepted, as if left with Escape.
  PickOutcome Run();

  // Whether the framed window fits on the screen with at least one item row.
  bool WindowFits() const;

  // For tests and callers that draw before running.
  int Cursor() const { return cursor_; }
  int Top() const { return top_; }
  int VisibleRows() const { return rows_; }

 private:
  enum class Step { Continue, Accept, Leave };
  Step OnKey(uint16_t key);
  Step OnBlockCommand(uint16_t key);
  void ToggleMark();
  void SetMark(bool marked);
  void MarkBlock();
  Step OnMouse(const Input& in);
  void OnWheel(WheelTurn turn);
  void Paint(Window& window);
  void PaintScrollBar(Window& window);
  std::string LineText(int item) const;
  void MoveTo(int item);
  void Search(uint8_t ch);
  void SetAll(bool marked);
  bool FitToScreen();

  Ui& ui_;
  PickListSetup setup_;
  Rect asked_;  // the interior asked for, before any fitting
  std::vector<PickItem> items_;
  std::vector<bool> marks_;
  int rows_ = 0;
  int width_ = 0;
  int cursor_ = 1;
  int top_ = 1;
  int blockStart_ = 0;
  bool ctrlKPending_ = false;
};

}  // namespace tk
