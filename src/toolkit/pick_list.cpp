/*
 * Shows a list in a window and lets the user pick one item or mark several, until a key or click
 * accepts or leaves. Each turn of Run paints everything, reads one input and hands it to a key,
 * mouse or wheel handler, whose Step says whether the loop goes on. Cursor, top line and block
 * start count items from 1, while the vectors count from 0, hence the many "- 1". Cursor moves go
 * through MoveTo, which keeps the cursor inside the list and on a visible row.
 */
#include "toolkit/pick_list.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tk {

int PickOutcome::MarkedCount() const { return static_cast<int>(std::count(marks.begin(), marks.end(), true)); }

// The order matters: asked_ must hold the interior before FitToScreen starts from it, and cursor_
// must be set before FitToScreen scrolls to it. The upper bound of at least 1 keeps the clamp
// valid for an empty list.
PickList::PickList(Ui& ui, PickListSetup setup, std::vector<PickItem> items)
    : ui_(ui), setup_(std::move(setup)), items_(std::move(items)), marks_(items_.size(), false) {
  const int count = static_cast<int>(items_.size());
  asked_ = setup_.interior;
  width_ = setup_.itemWidth > 0 ? setup_.itemWidth : setup_.interior.Width();
  cursor_ = std::clamp(setup_.initialItem, 1, std::max(count, 1));
  top_ = 1;
  FitToScreen();
}

// A list whose frame would stand on the row a 24-line terminal leaves out
// ends a row higher: it shows one entry fewer, and nothing is cut. Whether
// the interior changed (the terminal got or lost that row).
bool PickList::FitToScreen() {
  const Rect before = setup_.interior;
  // Starting again from the interior asked for, not the last fitted one, gives the row back when
  // the terminal grows and keeps repeated resizes from shrinking the list further.
  setup_.interior = asked_;
  const int bottomEdge = setup_.interior.bottom + (setup_.frame == Frame::None ? 0 : 1);
  if (ui_.HiddenRow() != 0 && bottomEdge == ui_.HiddenRow() && setup_.interior.Height() > 1) --setup_.interior.bottom;
  rows_ = setup_.rows > 0 ? setup_.rows : setup_.interior.Height();
  rows_ = std::max(1, std::min(rows_, setup_.interior.Height()));
  // The cursor stays on its item, but the top line must be worked out again for the new number of
  // rows.
  MoveTo(cursor_);
  return !(setup_.interior == before);
}

PickOutcome PickList::Run() {
  PickOutcome outcome;
  // Without items there is no cursor item to paint or accept, so this test must come before the
  // loop.
  if (items_.empty() || !WindowFits()) return outcome;
  WindowSetup w;
  w.interior = setup_.interior;
  w.colors = setup_.colors;
  w.frame = setup_.frame;
  w.shadow = setup_.shadow;
  w.explodeMs = setup_.explodeMs;
  w.title = setup_.title;
  // Optional, so that a resize can end this window and build another in its place while the loop
  // runs on.
  std::optional<Window> window(std::in_place, ui_, w);
  for (;;) {
    Paint(*window);
    const Input in = ui_.ReadInputOrResize();
    Step step = Step::Continue;
    if (in.kind == InputKind::Resize) {
      // Made a row shorter or taller while open: the window again, fitted.
      if (FitToScreen()) {
        window->Close(false);
        window.reset();
        w.interior = setup_.interior;
        // The setup w is kept, so later reopenings have no opening time either.
        w.explodeMs = 0;
        window.emplace(ui_, w);
      }
    } else if (in.kind == InputKind::Mouse) {
      step = OnMouse(in);
    } else if (in.kind == InputKind::Wheel) {
      OnWheel(in.wheel);
    } else {
      step = OnKey(in.key);
    }
    if (step == Step::Continue) continue;
    // Leaving returns the outcome untouched: not accepted, item 0, no marks. In marking mode an
    // accepted outcome can have no mark set, and chosen still names the cursor's item.
    if (step == Step::Accept) {
      outcome.accepted = true;
      outcome.chosen = cursor_;
      if (setup_.multiple) outcome.marks = marks_;
    }
    return outcome;
  }
}

bool PickList::WindowFits() const {
  const Rect& r = setup_.interior;
  const Rect outer = setup_.frame == Frame::None ? r : r.Grown(1);
  return r.Width() >= 1 && r.Height() >= 1 && outer.left >= 1 && outer.top >= 1 &&
         outer.right <= kScreenColumns && outer.bottom <= kScreenRows;
}

// Takes any number and scrolls as little as needed. With 20 items, 5 rows and top 1, moving to 8
// makes the top 8 - 5 + 1 = 4, showing 4 to 8. The last clamp leaves no blank rows below the list
// when rows were gained: with 6 rows the top is at most 15.
void PickList::MoveTo(int item) {
  const int count = static_cast<int>(items_.size());
  if (count == 0) return;
  cursor_ = std::clamp(item, 1, count);
  if (cursor_ < top_) top_ = cursor_;
  if (cursor_ > top_ + rows_ - 1) top_ = cursor_ - rows_ + 1;
  top_ = std::clamp(top_, 1, std::max(1, count - rows_ + 1));
}

void PickList::Search(uint8_t ch) {
  const int count = static_cast<int>(items_.size());
  const int wanted = std::toupper(ch);
  for (int step = 1; step <= count; ++step) {
    // Starts just after the cursor and wraps, so typing a letter again goes to the next match.
    // With 5 items and the cursor on 4, the order is 5, 1, 2, 3, 4.
    const int item = (cursor_ - 1 + step) % count + 1;
    const std::string& s = items_[static_cast<size_t>(item - 1)].searchText;
    // The cast keeps bytes above 127 from reaching toupper as negative numbers, which it does not
    // allow.
    if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == wanted) {
      MoveTo(item);
      return;
    }
  }
}

void PickList::SetAll(bool marked) { std::fill(marks_.begin(), marks_.end(), marked); }

void PickList::ToggleMark() {
  if (!setup_.multiple) return;
  const size_t i = static_cast<size_t>(cursor_ - 1);
  marks_[i] = !marks_[i];
}

void PickList::SetMark(bool marked) {
  if (setup_.multiple) marks_[static_cast<size_t>(cursor_ - 1)] = marked;
}

// Marks from the remembered block start to the cursor when the cursor is on
// or after it; the block start is forgotten either way.
void PickList::MarkBlock() {
  // A block start of 0 means none is remembered. The block only adds marks: from 3 to 6 it sets
  // indexes 2 to 5 and leaves the others alone.
  if (setup_.multiple && blockStart_ > 0 && cursor_ >= blockStart_)
    for (int i = blockStart_; i <= cursor_; ++i) marks_[static_cast<size_t>(i - 1)] = true;
  blockStart_ = 0;
}

// The second key of a Ctrl-K command: B (block start), K (mark block) or H
// (unmark all), with or without Ctrl. Any other key is taken as it comes.
PickList::Step PickList::OnBlockCommand(uint16_t k) {
  const uint8_t ch = static_cast<uint8_t>(k & 0xFF);
  const auto is = [&](char letter) {
    const auto lower = static_cast<uint8_t>(letter);
    return k == key::Ctrl(letter) || ch == lower || ch == std::toupper(lower);
  };
  if (is('b')) {
    if (setup_.multiple) blockStart_ = cursor_;
  } else if (is('k')) {
    MarkBlock();
  } else if (is('h')) {
    if (setup_.multiple) SetAll(false);
  } else {
    return OnKey(k);
  }
  return Step::Continue;
}

PickList::Step PickList::OnKey(uint16_t k) {
  if (ctrlKPending_) {
    // Cleared first, because OnBlockCommand passes unknown keys back to OnKey, which would
    // otherwise send them round again without end.
    ctrlKPending_ = false;
    return OnBlockCommand(k);
  }
  switch (k) {
    case key::Up: MoveTo(cursor_ - 1); return Step::Continue;
    case key::Down: MoveTo(cursor_ + 1); return Step::Continue;
    // Pages are as long as the visible rows, and MoveTo stops them at either end: from item 3 with
    // 5 rows, -2 becomes 1.
    case key::PgUp: MoveTo(cursor_ - rows_); return Step::Continue;
    case key::PgDn: MoveTo(cursor_ + rows_); return Step::Continue;
    case key::Home: MoveTo(1); return Step::Continue;
    case key::End: MoveTo(static_cast<int>(items_.size())); return Step::Continue;
    case key::Enter: return Step::Accept;
    case key::Esc: return Step::Leave;
    case key::CtrlK: ctrlKPending_ = true; return Step::Continue;
    case key::F7: if (setup_.multiple) blockStart_ = cursor_; return Step::Continue;
    case key::F8: MarkBlock(); return Step::Continue;
    case key::CtrlEnter:
      // Marks all only when nothing is marked; a single mark is enough to make this clear them
      // all.
      if (setup_.multiple) SetAll(std::find(marks_.begin(), marks_.end(), true) == marks_.end());
      return Step::Continue;
    case key::Ins: SetMark(true); return Step::Continue;
    case key::Del: SetMark(false); return Step::Continue;
    default: break;
  }
  const uint8_t ch = static_cast<uint8_t>(k & 0xFF);
  // These characters are taken before the search, in single choice too, so items starting with a
  // space, "+" or "-" cannot be found by typing that character.
  if (ch == ' ' || ch == '+') {
    ToggleMark();
    return Step::Continue;
  }
  if (ch == '-') {
    SetMark(false);
    return Step::Continue;
  }
  if (ch > ' ' && ch != 0x7F && setup_.search) Search(ch);
  return Step::Continue;
}

// A notch of the wheel moves the cursor one item, as Up and Down do.
void PickList::OnWheel(WheelTurn turn) {
  if (!ui_.MouseOn(setup_.mouseContext)) return;
  if (turn == WheelTurn::Up) MoveTo(cursor_ - 1);
  if (turn == WheelTurn::Down) MoveTo(cursor_ + 1);
}

PickList::Step PickList::OnMouse(const Input& in) {
  if (!ui_.MouseOn(setup_.mouseContext)) return Step::Continue;
  // A click ends a half-typed Ctrl-K command, so the next key has its plain meaning.
  ctrlKPending_ = false;
  if (in.button == MouseButton::Right || in.button == MouseButton::Both) return Step::Leave;
  const Rect& r = setup_.interior;
  // The lower limit is the rows shown, which can be fewer than the interior's height.
  if (in.at.col < r.left || in.at.col > r.right || in.at.row < r.top || in.at.row >= r.top + rows_)
    return Step::Continue;
  const int item = top_ + (in.at.row - r.top);
  if (item > static_cast<int>(items_.size())) return Step::Continue;
  // The first click on an item only moves the cursor there; a click on the item already under it
  // chooses or toggles.
  if (item != cursor_) {
    MoveTo(item);
    return Step::Continue;
  }
  if (!setup_.multiple) return Step::Accept;
  ToggleMark();
  return Step::Continue;
}

std::string PickList::LineText(int item) const {
  std::string line;
  const bool marked = setup_.multiple && marks_[static_cast<size_t>(item - 1)];
  // An unmarked item gets a space here, so that texts line up whether marked or not.
  if (setup_.multiple && setup_.markBefore != 0) line += marked ? static_cast<char>(setup_.markBefore) : ' ';
  line += items_[static_cast<size_t>(item - 1)].text;
  if (marked) line += setup_.markAfter;
  // Pads short lines so the highlight covers the full width, and cuts long ones, the text after a
  // mark included.
  line.resize(static_cast<size_t>(std::max(width_, 0)), ' ');
  return line;
}

void PickList::Paint(Window& window) {
  window.Clear();
  const uint8_t text = window.Attr(&ColorSet::text);
  const uint8_t high = window.Attr(&ColorSet::highlight);
  const uint8_t alt = window.Attr(&ColorSet::alternate);
  const int count = static_cast<int>(items_.size());
  for (int row = 1; row <= rows_; ++row) {
    const int item = top_ + row - 1;
    if (item > count) break;
    uint8_t attr = text;
    // The cursor's colour wins over that of the initial item. An initial item outside the list
    // matches no line.
    if (item == cursor_) attr = high;
    else if (setup_.showInitial && item == setup_.initialItem) attr = alt;
    window.Write(1, row, LineText(item), attr);
  }
  ui_.PlaceCursor(setup_.interior.left, setup_.interior.top + cursor_ - top_);
  ui_.HideCursor();
  PaintScrollBar(window);
}

// The right border becomes a track with a thumb at the cursor's place in 1..n.
void PickList::PaintScrollBar(Window& window) {
  if (!setup_.scrollBar || setup_.frame == Frame::None) return;
  const Rect& r = setup_.interior;
  const int col = r.right + 1;
  const int height = r.Height();
  const int count = static_cast<int>(items_.size());
  const uint8_t attr = window.Attr(&ColorSet::scrollBar);
  for (int row = r.top; row <= r.bottom; ++row) ui_.cells().Set(col, row, Cell{zr::glyph::kMediumShade, attr});
  // Maps the first item to the top of the track and the last to its bottom: with height 10 and 19
  // items, item 10 gives 9 * 9 / 18 = 4. A single item would divide by zero.
  const int thumb = count <= 1 ? 0 : (cursor_ - 1) * (height - 1) / (count - 1);
  ui_.cells().Set(col, r.top + thumb, Cell{zr::glyph::kBlackSquare, attr});
}

}  // namespace tk
