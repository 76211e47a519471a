#include "timeline/timeline_viewer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/menu_ops.h"
#include "app/message.h"
#include "app/pop_up.h"
#include "dataset/category_lookup.h"
#include "timeline/chart_layout.h"
#include "text/cp437.h"
#include "timeline/find_name.h"
#include "toolkit/line_editor.h"
#include "toolkit/window.h"

namespace zr {

namespace {

constexpr int kRulerScale = 65;  // the ruler's scale has 66 cells, 0 to 65

// Both ends belong to the range.
bool Within(int v, int low, int high) { return v >= low && v <= high; }

int SectionCount(const Dataset& d, Section section) {
  return std::clamp<int>(section == kPeopleSection ? d.personCount : d.eventCount, 0, kMaxRecords);
}

int16_t& CurrentItem(Dataset& d, Section section) {
  return section == kPeopleSection ? d.currentPerson : d.currentEvent;
}

// The other section's current item, when it names a record.
std::optional<int> ExistingItem(const Dataset& d, Section section) {
  const int n = section == kPeopleSection ? d.currentPerson : d.currentEvent;
  if (n < 1 || n > SectionCount(d, section)) return std::nullopt;
  return n;
}

// A current item outside the section's records becomes record 1.
void KeepCurrentInRange(Dataset& d, Section section) {
  int16_t& current = CurrentItem(d, section);
  if (current < 1 || current > SectionCount(d, section)) current = 1;
}

// S or s: a study session, from the viewer the menu opened.
bool IsStudyKey(uint16_t key) { return key == tk::key::ForChar('S') || key == tk::key::ForChar('s'); }

// The chart line record n of the section is drawn on; 0 when it is not drawn.
int16_t LineOf(const TimelineCharts& charts, Section section, int n) {
  return section == kPeopleSection ? charts.PersonPlace(n).line : charts.EventPlace(n).line;
}

// Also cuts a longer text. The status line thus keeps its length, and a short name fully covers
// the longer one shown before it.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The age of a person in the start year of an event, counting the first year
// as 1, when the person was alive then.
std::optional<int> AgeAt(const PersonRec& p, const EventRec& e) {
  // For a person starting in 1900, an event of 1910 gives 1910 - 1900 + 1 = 11. An event of 1899
  // gives 0 and so no age, while one in the person's last year still counts.
  const int age = static_cast<int>(e.startYear) - static_cast<int>(p.startYear) + 1;
  if (age > 0 && p.endYear >= e.startYear) return age;
  return std::nullopt;
}

// Five lines fill the interior of both detail windows, whose rows run from 15 to 19.
void WriteLines(tk::Window& window, const std::array<std::string, 5>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) window.Write(2, static_cast<int>(i) + 1, lines[i]);
}

void ShowPersonDetails(AppContext& ctx, int n) {
  const Dataset& d = ctx.dataset;
  const PersonRec& p = d.Person(n);
  std::string years = std::to_string(p.startYear) + "-" + std::to_string(p.endYear);
  if (const std::optional<int> e = ExistingItem(d, kEventsSection)) {
    const EventRec& event = d.Event(*e);
    if (const std::optional<int> age = AgeAt(p, event))
      years += "  Age in " + std::to_string(event.startYear) + " " + std::to_string(*age);
  }
  tk::Window window(ctx.ui, PopUpSetup(ctx, tk::Rect{10, 15, 60, 19}, tk::PromptColors));
  WriteLines(window, {p.name,
                      std::string(LinkedName(d.factions, p.faction)) + "  " +
                          std::string(LinkedName(d.vocations, p.vocation)),
                      p.description1, p.description2, years});
  // The window closes by itself: it is shown, held for the fixed time, and goes when the function
  // returns. No input is read meanwhile.
  ctx.ui.Show();
  ctx.ui.Delay(kDetailsMs);
}

void ShowEventDetails(AppContext& ctx, int n) {
  const Dataset& d = ctx.dataset;
  const EventRec& e = d.Event(n);
  std::string years = std::to_string(e.startYear);
  // An event of a single year shows that year once, not as a range.
  if (e.endYear != e.startYear) years += "-" + std::to_string(e.endYear);
  if (const std::optional<int> p = ExistingItem(d, kPeopleSection)) {
    const PersonRec& person = d.Person(*p);
    if (const std::optional<int> age = AgeAt(person, e))
      years += "   " + person.name + " was " + std::to_string(*age);
  }
  tk::Window window(ctx.ui, PopUpSetup(ctx, tk::Rect{10, 15, 70, 19}, tk::PromptColors));
  WriteLines(window, {e.name + "      " + std::string(LinkedName(d.groups, e.group)),
                      std::string(LinkedName(d.nations, e.nation1)) + ",  " +
                          std::string(LinkedName(d.nations, e.nation2)),
                      e.description1, e.description2, years});
  ctx.ui.Show();
  ctx.ui.Delay(kDetailsMs);
}

uint8_t StatusAttr(Section section) { return section == kPeopleSection ? kPeopleStatusAttr : kEventsStatusAttr; }

// The item the status line names: the current one, or record 1 while the
// current item names no record (the viewer makes it so before the next frame).
int ShownItem(const Dataset& d, Section section) { return ExistingItem(d, section).value_or(1); }

void DrawStatusLine(tk::CellGrid& cells, const Dataset& d, Section section) {
  const int n = ShownItem(d, section);
  const bool people = section == kPeopleSection;
  const std::string& name = people ? d.Person(n).name : d.Event(n).name;
  const std::string text =
      std::string(" Section: ") + (people ? "People" : "Events") + "  Item: " + Padded(name, 20);
  cells.Write(1, kStatusLine, text, StatusAttr(section));
}

// Shows the mouse pointer for as long as the viewer runs, then puts back
// whatever the menu had.
class PointerShown {
 public:
  // The old state is read in the initializer list, before the body switches the pointer on; the
  // other way round it would be lost.
  explicit PointerShown(tk::Ui& ui) : ui_(ui), was_(ui.screen().mouseCursorShown) { ui_.ShowMouseCursor(true); }
  ~PointerShown() { ui_.ShowMouseCursor(was_); }
  PointerShown(const PointerShown&) = delete;
  PointerShown& operator=(const PointerShown&) = delete;

 private:
  tk::Ui& ui_;
  bool was_;
};

// One visit of the viewer once the charts exist: the scroll positions, the
// active section, painting and the actions of keys and buttons.
class Viewer {
 public:
  Viewer(AppContext& ctx, const TimelineCharts& charts, bool studyKey)
      : ctx_(ctx), charts_(charts), studyKey_(studyKey) {
    pos_.eventsWindow = EventsWindowFor(ctx_.ui.HiddenRow());
    KeepCurrentInRange(ctx_.dataset, pos_.activeSection);
  }

  // Makes record `item` of `section` current and active, and scrolls its
  // window so that its chart line is near the middle and the sideways scroll
  // so that its label begins in screen column 21, as far as the chart allows.
  void Focus(Section section, int item) {
    Dataset& d = ctx_.dataset;
    if (item < 1 || item > SectionCount(d, section)) return;
    pos_.activeSection = section;
    CurrentItem(d, section) = static_cast<int16_t>(item);
    const ChartPlace place = section == kPeopleSection ? charts_.PersonPlace(item) : charts_.EventPlace(item);
    if (place.line >= 1) {
      const int top = std::clamp(place.line - (ActiveWindow().Height() - 1) / 2, 1, std::max(LowestTop(), 1));
      ActiveTop() = static_cast<int16_t>(top);
    }
    const int left = std::clamp(place.column - 20, 1, std::max(charts_.chartWidth - 79, 1));
    pos_.leftColumn = static_cast<int16_t>(left);
  }

  // The whole frame, or after a scroll by a line only the window that moved:
  // nothing else of the frame changes with it.
  void Paint() {
    pos_.eventsWindow = EventsWindowFor(ctx_.ui.HiddenRow());
    const bool sameElsewhere = painted_ && painted_->activeSection == pos_.activeSection &&
                               painted_->leftColumn == pos_.leftColumn &&
                               painted_->eventsWindow == pos_.eventsWindow;
    if (scrolledOnly_ && sameElsewhere) {
      PaintChartWindow(ctx_.ui.cells(), charts_, pos_, *scrolledOnly_);
    } else {
      PaintViewerFrame(ctx_.ui.cells(), ctx_.dataset, charts_, pos_);
    }
    painted_ = pos_;
    scrolledOnly_.reset();
    bothScrolled_ = false;
  }

  // Acts on one input; false when the user leaves. The active section's
  // current item always names a record afterwards.
  bool Act(const tk::Input& in) {
    const bool goOn = ActOn(in);
    // An input may have switched sections, and the newly active one may hold an item out of range.
    KeepCurrentInRange(ctx_.dataset, pos_.activeSection);
    return goOn;
  }

 private:
  bool ActOn(const tk::Input& in) {
    if (in.kind == tk::InputKind::Mouse) return ActOnMouse(in);
    if (in.kind == tk::InputKind::Wheel) {
      ActOnWheel(in);
      return true;
    }
    if (in.kind == tk::InputKind::Key) return ActOnKey(in.key);
    return true;
  }

  bool ActOnKey(uint16_t key) {
    namespace k = tk::key;
    if (key == k::ForChar('/')) {
      AskAndFind();
      return true;
    }
    if (key == k::ForChar('n') || key == k::ForChar('N')) {
      FindAgain(key == k::ForChar('n') ? FindDirection::Next : FindDirection::Previous);
      return true;
    }
    switch (key) {
      case k::Esc: return false;
      case k::F1: ShowViewerHelp(ctx_); break;
      case k::F2: ShowDetails(ctx_, pos_.activeSection); break;
      case k::Left: ScrollLeft(); break;
      case k::Right: ScrollRight(); break;
      case k::Home: pos_.leftColumn = 1; break;
      case k::End: ToRightEnd(); break;
      case k::Up: ScrollUp(); break;
      case k::Down: ScrollDown(); break;
      case k::PgUp: ActiveTop() = 1; break;
      case k::PgDn: ToBottom(); break;
      case k::Ins: pos_.activeSection = kPeopleSection; break;
      case k::Del: pos_.activeSection = kEventsSection; break;
      case k::KeypadPlus: StepItem(+1); break;
      case k::KeypadMinus: StepItem(-1); break;
      default:
        if (studyKey_ && IsStudyKey(key) && ctx_.studySession) StudyHere();
        break;
    }
    return true;
  }

  // A study session on the open dataset; the viewer then goes on where it was.
  void StudyHere() {
    const tk::CellGrid before = ctx_.ui.cells();
    ctx_.studySession(ctx_);
    ctx_.ui.cells() = before;
    ctx_.ui.ShowMouseCursor(true);
    KeepCurrentInRange(ctx_.dataset, pos_.activeSection);
  }

  bool ActOnMouse(const tk::Input& in) {
    if (in.button == tk::MouseButton::Both) return false;
    ActivateUnder(in.at.row);
    if (in.button == tk::MouseButton::Right) {
      KeepCurrentInRange(ctx_.dataset, pos_.activeSection);
      SelectByRow(ctx_.dataset, charts_, pos_.activeSection, ActiveTop() + in.at.row - ActiveWindow().top);
      ShowDetails(ctx_, pos_.activeSection);
    } else if (in.button == tk::MouseButton::Left) {
      LeftClick(in.at);
    }
    return true;
  }

  // A notch of the wheel scrolls the window under the pointer one line, as
  // Up and Down do on the active one (which stays active); sideways, both
  // windows one column, as Left and Right do.
  void ActOnWheel(const tk::Input& in) {
    switch (in.wheel) {
      case tk::WheelTurn::Left: ScrollLeft(); return;
      case tk::WheelTurn::Right: ScrollRight(); return;
      case tk::WheelTurn::Up:
      case tk::WheelTurn::Down: break;
      case tk::WheelTurn::None: return;
    }
    std::optional<Section> section;
    if (Within(in.at.row, kPeopleWindow.top, kPeopleWindow.bottom)) section = kPeopleSection;
    if (Within(in.at.row, pos_.eventsWindow.top, pos_.eventsWindow.bottom)) section = kEventsSection;
    if (!section) return;  // the ruler, the status line
    const Section active = pos_.activeSection;
    pos_.activeSection = *section;
    if (in.wheel == tk::WheelTurn::Up) ScrollUp();
    if (in.wheel == tk::WheelTurn::Down) ScrollDown();
    pos_.activeSection = active;
  }

  void ActivateUnder(int line) {
    if (Within(line, kPeopleWindow.top, kPeopleWindow.bottom)) pos_.activeSection = kPeopleSection;
    if (Within(line, pos_.eventsWindow.top, pos_.eventsWindow.bottom)) pos_.activeSection = kEventsSection;
  }

  // The outer band of the active window, three cells deep, scrolls; its
  // corners jump to the chart's corners. The ruler moves to a part of the chart.
  void LeftClick(tk::Point at) {
    const tk::Rect w = ActiveWindow();
    const int x = at.col, y = at.row;
    const bool left = Within(x, w.left, w.left + 2), right = Within(x, w.right - 2, w.right);
    const bool top = Within(y, w.top, w.top + 2), bottom = Within(y, w.bottom - 2, w.bottom);
    // The middle ranges overlap the corners by one cell. The corner tests below come first and
    // settle those cells, so the order of the branches matters.
    const bool middleRows = Within(y, w.top + 2, w.bottom - 2);
    const bool middleColumns = Within(x, w.left + 2, w.right - 2);
    if (left && top) {
      pos_.leftColumn = 1;
      ActiveTop() = 1;
    } else if (left && bottom) {
      pos_.leftColumn = 1;
      ToBottom();
    } else if (right && top) {
      ToRightEnd();
      ActiveTop() = 1;
    } else if (right && bottom) {
      ToRightEnd();
      ToBottom();
    } else if (left && middleRows) {
      ScrollLeft();
    } else if (middleColumns && top) {
      ScrollUp();
    } else if (middleColumns && bottom) {
      ScrollDown();
    } else if (right && middleRows) {
      ScrollRight();
    } else if (y == kRulerLine && Within(x, 8, 71)) {
      JumpToRulerColumn(x);
    }
  }

  void JumpToRulerColumn(int x) {
    const int32_t width = charts_.chartWidth;
    // Scales the place on the ruler to a chart column. At width 230 a click on x = 40 gives 33 *
    // 230 / 65 = 116. The product can pass the 16-bit range, hence the 32-bit numbers.
    int32_t column = static_cast<int32_t>(x - 7) * width / kRulerScale;
    column = std::min(column, width - 80);
    // On a chart of 80 columns or fewer the limit above is zero or negative; the view then starts
    // at column 1.
    pos_.leftColumn = static_cast<int16_t>(std::max<int32_t>(column, 1));
  }

  void ScrollLeft() {
    if (pos_.leftColumn > 1) --pos_.leftColumn;
  }
  void ScrollRight() {
    // At width 230 scrolling stops at column 151, which puts column 230 in the 80th cell. A chart
    // narrower than 80 columns does not scroll.
    if (pos_.leftColumn < charts_.chartWidth - 79) ++pos_.leftColumn;
  }
  // The windows then end 20 columns before the chart's last column.
  void ToRightEnd() { pos_.leftColumn = static_cast<int16_t>(std::max(charts_.chartWidth - 99, 1)); }

  void ScrollUp() {
    if (ActiveTop() <= 1) return;
    --ActiveTop();
    HintScrolled(false);
  }
  void ScrollDown() {
    if (ActiveTop() >= LowestTop()) return;
    ++ActiveTop();
    HintScrolled(true);
  }
  // The active window's lines move by one (the wheel makes the window under
  // the pointer active for its scroll): the terminal may scroll them.
  void HintScrolled(bool up) {
    const tk::Rect w = ActiveWindow();
    ctx_.ui.Scrolled(w.top, w.bottom, up);
    // Both windows scrolled before a paint: the whole frame is painted.
    if (!bothScrolled_ && (!scrolledOnly_ || *scrolledOnly_ == pos_.activeSection)) {
      scrolledOnly_ = pos_.activeSection;
    } else {
      scrolledOnly_.reset();
      bothScrolled_ = true;
    }
  }
  void ToBottom() { ActiveTop() = static_cast<int16_t>(std::max(LowestTop(), 1)); }
  // The top row that puts the chart's last line on the window's last line.
  int LowestTop() const { return SectionCount(ctx_.dataset, pos_.activeSection) - ActiveWindow().Height() + 1; }

  // Keypad + and -: the record drawn on the next or previous line.
  void StepItem(int direction) {
    Dataset& d = ctx_.dataset;
    const int row = LineOf(charts_, pos_.activeSection, CurrentItem(d, pos_.activeSection));
    SelectByRow(d, charts_, pos_.activeSection, direction > 0 ? row + 1 : (row <= 1 ? row : row - 1));
  }

  // `/`: "Find: " on the status line; Enter finds the text typed, Esc (or
  // nothing typed) leaves everything as it was.
  void AskAndFind() {
    tk::LineEditorSetup prompt;
    prompt.at = {1, kStatusLine};
    prompt.label = " Find: ";
    prompt.fieldWidth = tk::kScreenColumns - static_cast<int>(prompt.label.size());
    prompt.maxLength = kFindLongest;
    prompt.labelAttr = StatusAttr(pos_.activeSection);
    prompt.fieldAttr = StatusAttr(pos_.activeSection);
    ctx_.ui.cells().FillRect(tk::Rect{1, kStatusLine, tk::kScreenColumns, kStatusLine},
                             tk::Cell{' ', StatusAttr(pos_.activeSection)});
    const std::optional<std::string> typed = tk::RunLineEditor(ctx_.ui, prompt);
    if (!typed || typed->find_first_not_of(' ') == std::string::npos) return;
    findText_ = *typed;
    FindAgain(FindDirection::Next);
  }

  // `n` and `N`: the next or previous record whose name holds the text last
  // found; it becomes the current item (of the other section, which becomes
  // active, when it is there) and its window scrolls to show it.
  void FindAgain(FindDirection direction) {
    if (findText_.empty()) return;
    Dataset& d = ctx_.dataset;
    const std::optional<FoundRecord> found =
        FindName(d, charts_, pos_.activeSection, CurrentItem(d, pos_.activeSection), findText_, direction);
    if (!found) {
      Paint();  // the status line back in place of the prompt
      ShowMessage(ctx_, "No name contains \"" + findText_ + "\"", ctx_.shell.messageSeconds);
      return;
    }
    pos_.activeSection = found->section;
    CurrentItem(d, found->section) = static_cast<int16_t>(found->record);
    ShowInWindow(found->section == kPeopleSection ? charts_.PersonPlace(found->record)
                                                  : charts_.EventPlace(found->record));
  }

  // Scrolls the active window so that a record's line is shown, near the
  // middle when it must move, and its label when it lies to the side.
  void ShowInWindow(ChartPlace place) {
    const int height = ActiveWindow().Height();
    if (place.line < ActiveTop() || place.line > ActiveTop() + height - 1)
      ActiveTop() = static_cast<int16_t>(std::clamp(place.line - (height - 1) / 2, 1, std::max(LowestTop(), 1)));
    if (place.column < pos_.leftColumn || place.column > pos_.leftColumn + tk::kScreenColumns - 1 - kLabelRoom)
      pos_.leftColumn = static_cast<int16_t>(std::clamp(place.column - 1, 1, std::max(charts_.chartWidth - 79, 1)));
  }

  tk::Rect ActiveWindow() const { return pos_.activeSection == kPeopleSection ? kPeopleWindow : pos_.eventsWindow; }
  int16_t& ActiveTop() { return pos_.topRow[pos_.activeSection == kPeopleSection ? 0 : 1]; }
  int16_t ActiveTop() const { return pos_.topRow[pos_.activeSection == kPeopleSection ? 0 : 1]; }

  // The longest text `/` takes, and the columns a label needs to be read.
  static constexpr size_t kFindLongest = 40;
  static constexpr int kLabelRoom = 10;

  AppContext& ctx_;
  const TimelineCharts& charts_;
  bool studyKey_;
  ViewerPosition pos_;
  std::string findText_;  // the text `/` last found, for n and N
  // Since the last paint, only this window scrolled (by a line or more).
  std::optional<Section> scrolledOnly_;
  bool bothScrolled_ = false;  // both windows scrolled since the last paint
  std::optional<ViewerPosition> painted_;
};

}  // namespace

void DrawYearRuler(tk::CellGrid& cells, int16_t minYear, int16_t chartWidth, int16_t leftColumn) {
  // Years are taken in 32 bits: the right end of a chart near the top of the
  // 16-bit range lies beyond it.
  const int32_t leftYear = static_cast<int32_t>(leftColumn) + minYear - 1;
  const int32_t rightYear = leftYear + 80;
  const int32_t width = std::max<int32_t>(chartWidth, 1);
  const int32_t a = std::min<int32_t>((static_cast<int32_t>(leftColumn) - 1) * kRulerScale / width, kRulerScale);
  const int32_t b = std::min<int32_t>((static_cast<int32_t>(leftColumn) + 79) * kRulerScale / width, kRulerScale);
  const auto run = [](uint8_t glyph, int32_t count) {
    return std::string(static_cast<size_t>(std::max<int32_t>(count, 0)), static_cast<char>(glyph));
  };
  std::string line = "  " + YearText(leftYear) + " " + run(zr::glyph::kLightHorizontal, a) +
                     run(zr::glyph::kDoubleHorizontal, b - a + 1) + run(zr::glyph::kLightHorizontal, kRulerScale - b) +
                     " " + YearText(rightYear);
  line.resize(tk::kScreenColumns, ' ');
  cells.Write(1, kRulerLine, line, kRulerAttr);
}

void PaintChartWindow(tk::CellGrid& cells, const TimelineCharts& charts, const ViewerPosition& position,
                      Section section) {
  const tk::Cell fill{' ', StatusAttr(position.activeSection)};
  if (section == kPeopleSection) {
    charts.people.CopyTo(cells, position.topRow[0], position.leftColumn, kPeopleWindow, fill);
  } else {
    charts.events.CopyTo(cells, position.topRow[1], position.leftColumn, position.eventsWindow, fill);
  }
}

void PaintViewerFrame(tk::CellGrid& cells, const Dataset& dataset, const TimelineCharts& charts,
                      const ViewerPosition& position) {
  DrawYearRuler(cells, dataset.minYear, charts.chartWidth, position.leftColumn);
  DrawStatusLine(cells, dataset, position.activeSection);
  PaintChartWindow(cells, charts, position, kPeopleSection);
  PaintChartWindow(cells, charts, position, kEventsSection);
}

tk::Rect EventsWindowFor(int hiddenRow) {
  tk::Rect window = kEventsWindow;
  if (hiddenRow >= window.top && hiddenRow <= window.bottom) window.bottom = hiddenRow - 1;
  return window;
}

void SelectByRow(Dataset& dataset, const TimelineCharts& charts, Section section, int t) {
  const int count = SectionCount(dataset, section);
  t = std::min(t, count);
  if (t < 1) return;
  for (int n = 1; n <= count; ++n) {
    if (LineOf(charts, section, n) == t) {
      CurrentItem(dataset, section) = static_cast<int16_t>(n);
      return;
    }
  }
}

void ShowDetails(AppContext& ctx, Section section) {
  const std::optional<int> n = ExistingItem(ctx.dataset, section);
  if (!n) return;
  if (section == kPeopleSection) {
    ShowPersonDetails(ctx, *n);
  } else {
    ShowEventDetails(ctx, *n);
  }
}

void ShowViewerHelp(AppContext& ctx) {
  // The 17 entries match the window's interior, rows 5 to 21. A new line needs both the array size
  // and the rectangle changed, since an entry left out at the end would be a null pointer.
  static constexpr std::array<const char*, 17> kLines = {
      "--------- Keyboard Controls ------",
      "<left> <right>  = Scroll horizontally",
      "<up>    <down>  = Scroll vertically",
      "<Gray+> <Gray-> = Select next/previous item",
      "<Ins>   <Del>   = Toggle between People & Events",
      "<Home>+<PgUp>   = Upper left of window",
      "<Home>+<PgDn>   = Lower left of window",
      "<End> +<PgUp>   = Upper right of window",
      "<End> +<PgDn>   = Lower right of window",
      "<F2>            = Display details",
      "",
      "--------- Mouse Controls ------",
      "<Left Button>   = Scroll windows",
      "<Right Button>  = Display details",
      "",
      "<F1>            = Display this help window",
      "<Esc>           = Return to main menu",
  };
  tk::Window window(ctx.ui, PopUpSetup(ctx, tk::Rect{15, 5, 65, 21}, tk::InfoColors));
  for (size_t i = 0; i < kLines.size(); ++i) window.Write(2, static_cast<int>(i) + 1, kLines[i]);
  // Only a key closes the help; mouse buttons are passed over.
  while (ctx.ui.ReadInput().kind != tk::InputKind::Key) {
  }
}

namespace {

std::optional<TimelineCharts> LayOutOrSayWhy(AppContext& ctx, const Dataset& dataset) {
  ChartLayout layout = LayOutCharts(dataset, SchemesOf(ctx));
  if (!layout.charts) {
    const int16_t unit = ctx.shell.messageSeconds;
    ShowMessage(ctx, layout.failure.what, static_cast<int16_t>(2 * unit));
    ShowMessage(ctx, layout.failure.why, static_cast<int16_t>(3 * unit));
  }
  return std::move(layout.charts);
}

}  // namespace

std::optional<TimelineCharts> LayOutChartsOrSayWhy(AppContext& ctx) { return LayOutOrSayWhy(ctx, ctx.dataset); }

void ShowTimeline(AppContext& ctx) {
  PointerShown pointer(ctx.ui);
  HideMenuAndHelpLine(ctx);
  ctx.ui.cells().Fill(tk::Cell{' ', kViewerBackgroundAttr});

  std::optional<TimelineCharts> charts = LayOutChartsOrSayWhy(ctx);
  if (!charts) {
    ShowMenuAndHelpLine(ctx);
    return;
  }
  ShowMessage(ctx, "<F1> for help, <Esc> to return to menu", ctx.shell.messageSeconds);

  {
    Viewer viewer(ctx, *charts, true);
    do {
      viewer.Paint();
    } while (viewer.Act(ctx.ui.ReadInput()));
  }
  ReleaseCharts(charts);
  ShowMenuAndHelpLine(ctx);
}

void ShowRecordInTimeline(AppContext& ctx, Section section, int item) {
  const tk::CellGrid before = ctx.ui.cells();
  PointerShown pointer(ctx.ui);
  ctx.ui.cells().Fill(tk::Cell{' ', kViewerBackgroundAttr});
  // Laid out from a copy with every record selected: the user's selection
  // stays as it is.
  Dataset everyRecord = ctx.dataset;
  for (int n = 1; n <= SectionCount(everyRecord, kPeopleSection); ++n) everyRecord.Person(n).selected = true;
  for (int n = 1; n <= SectionCount(everyRecord, kEventsSection); ++n) everyRecord.Event(n).selected = true;
  std::optional<TimelineCharts> charts = LayOutOrSayWhy(ctx, everyRecord);
  if (charts) {
    ShowMessage(ctx, "<F1> for help, <Esc> to return to the card", ctx.shell.messageSeconds);
    Viewer viewer(ctx, *charts, false);
    viewer.Focus(section, item);
    do {
      viewer.Paint();
    } while (viewer.Act(ctx.ui.ReadInput()));
  }
  ReleaseCharts(charts);
  ctx.ui.cells() = before;
}

}  // namespace zr
