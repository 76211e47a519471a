// Room to build on: every shipped sample, opened through the File menu, takes
// five people of the user's own inside its span through the People form, and
// the timeline then shows each of them on the line it was sorted to, with its
// label at the column of its start year, in its faction's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "dataset/dataset_file.h"
#include "shell/program.h"
#include "support/sample_files.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "text/cp437.h"

namespace {

namespace fs = std::filesystem;
using zrtest::SampleFiles;
using zrtest::FileBytes;
namespace key = tk::key;

struct Newcomer {
  std::string name;
  int16_t start;
  zr::DateKind startKind;
  int16_t end;
  zr::DateKind endKind;
};

constexpr tk::Point kPeopleOnBar{12, 2};
constexpr int kYears = 30;  // each newcomer's span: long enough to hold the name inside the bar

// Five people spread over the span low..high, one of each pair of date marks.
std::vector<Newcomer> FiveNewcomers(int16_t low, int16_t high) {
  const zr::DateKind kinds[5][2] = {{zr::kNormal, zr::kNormal},
                                    {zr::kApproximate, zr::kNormal},
                                    {zr::kNormal, zr::kApproximate},
                                    {zr::kReign, zr::kReign},
                                    {zr::kApproximate, zr::kApproximate}};
  const int step = (high - low) / 6;
  std::vector<Newcomer> people;
  for (int k = 1; k <= 5; ++k) {
    const auto start = static_cast<int16_t>(low + k * step);
    people.push_back({"Newcomer " + std::to_string(k), start, kinds[k - 1][0],
                      static_cast<int16_t>(start + kYears), kinds[k - 1][1]});
  }
  return people;
}

// The year as the chart writes it: at least four characters, blanks after.
std::string YearText(int year) {
  std::string text = std::to_string(year);
  if (text.size() < 4) text.append(4 - text.size(), ' ');
  return text;
}

std::string Mark(zr::DateKind kind, const char* normal) {
  if (kind == zr::kApproximate) return "?";
  if (kind == zr::kReign) return "R";
  return normal;
}

std::string Fill(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "─";
  return out;
}

// A newcomer's label as the timeline shows it (UTF-8): the name inside the
// bar, the odd fill cell on the right.
std::string Label(const Newcomer& p) {
  const int fill = kYears - 1;
  const int left = (fill - static_cast<int>(p.name.size())) / 2;
  const int right = fill - left - static_cast<int>(p.name.size());
  return YearText(p.start) + " " + Mark(p.startKind, "├") + Fill(left) + p.name + Fill(right) +
         Mark(p.endKind, "┤") + " " + YearText(p.end);
}

int LabelCells(const Newcomer& p) { return static_cast<int>(YearText(p.start).size() + YearText(p.end).size()) + 4 + kYears - 1; }

// Where a record added by the form ends up: behind every record whose start
// year is less than or equal to its own.
std::vector<std::string> SortedIn(std::vector<std::pair<int, std::string>> people, const std::vector<Newcomer>& added) {
  for (const Newcomer& p : added) {
    const auto at = std::find_if(people.begin(), people.end(), [&](const auto& q) { return q.first > p.start; });
    people.insert(at, {p.start, p.name});
  }
  std::vector<std::string> names;
  for (const auto& q : people) names.push_back(q.second);
  return names;
}

// One sample in a folder of its own, the program started on it with a script
// that opens it, adds the newcomers, shows the timeline, moves to each
// newcomer in turn and quits.
struct SampleSession : zrtest::TestApp {
  explicit SampleSession(const fs::path& sample) : original(FileBytes(sample)) {
    fs::copy_file(sample, fs::path(dir.Path()) / sample.filename());
    EXPECT_TRUE(zr::ParseDataset(original, *shipped).ok()) << sample.filename();
    people = FiveNewcomers(shipped->minYear, shipped->maxYear);
  }

  void Push(uint16_t k, int times = 1) {
    for (int i = 0; i < times; ++i) term.Key(k);
    pushed += static_cast<size_t>(times);
  }
  void PushText(const std::string& text) {
    term.Type(text);
    pushed += text.size();
  }

  void OpenTheSample() {
    Push(key::Esc);    // the title screen
    PushText("fo");    // File, Open
    Push(key::Enter);  // the only dataset of the folder
    Push(key::Esc);    // leave the timeline that follows
  }

  void AddThroughTheForm(const Newcomer& p) {
    term.Click(tk::MouseButton::Left, kPeopleOnBar.col, kPeopleOnBar.row);  // "P" is Play's letter too
    ++pushed;
    PushText("a");  // Add
    PushText(p.name);
    Push(key::Enter);
    PushText(std::to_string(p.start));
    Push(key::Enter);
    PushText(std::to_string(p.startKind));
    Push(key::Enter);
    PushText(std::to_string(p.end));
    Push(key::Enter);
    PushText(std::to_string(p.endKind));
    Push(key::CtrlEnter);
  }

  // Scrolls the timeline so that each newcomer's line and label are in view
  // and notes after how many inputs the screen shows it.
  void VisitEachNewcomer(const std::vector<std::string>& order) {
    PushText("d");  // Display
    const int width = shipped->maxYear - shipped->minYear + 30;
    const int lines = static_cast<int>(order.size());
    int left = 1, top = 1;
    for (const Newcomer& p : people) {
      const int row = static_cast<int>(std::find(order.begin(), order.end(), p.name) - order.begin()) + 1;
      const int column = p.start - shipped->minYear - 4;
      const int wantLeft = std::clamp(column, 1, std::max(1, width - 79));
      const int wantTop = std::clamp(row - 6, 1, std::max(1, lines - 13));
      ASSERT_GE(wantLeft, left);
      ASSERT_GE(wantTop, top);
      Push(key::Right, wantLeft - left);
      Push(key::Down, wantTop - top);
      left = wantLeft;
      top = wantTop;
      views.push_back({pushed, {column - left + 1, row - top + 1}});
    }
    Push(key::Esc);
  }

  void Quit() {
    PushText("q");  // asked whether to quit with the changes unsaved
    PushText("y");
    Push(key::Enter);
  }

  struct View {
    size_t inputsBefore;  // inputs taken when the screen showing it waits
    tk::Point label;      // screen cell of the label's first character
  };

  std::string original;
  std::unique_ptr<zr::Dataset> shipped = std::make_unique<zr::Dataset>();
  std::vector<Newcomer> people;
  std::vector<View> views;
  size_t pushed = 0;
};

TEST(SampleRoom, EachSampleTakesFivePeopleInsideItsSpanAndShowsThem) {
  const std::vector<fs::path> samples = SampleFiles();
  ASSERT_FALSE(samples.empty());
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    SampleSession app(sample);
    const zr::Dataset& shipped = *app.shipped;
    for (const Newcomer& p : app.people) ASSERT_LE(p.end, shipped.maxYear) << p.name << " leaves the span";

    std::vector<std::pair<int, std::string>> before;
    for (int n = 1; n <= shipped.personCount; ++n) before.push_back({shipped.Person(n).startYear, shipped.Person(n).name});
    const std::vector<std::string> order = SortedIn(before, app.people);

    app.OpenTheSample();
    for (const Newcomer& p : app.people) app.AddThroughTheForm(p);
    app.VisitEachNewcomer(order);
    app.Quit();
    std::vector<tk::Screen> seen(app.views.size());
    app.term.onWait = [&](const tk::Screen& screen) {
      const size_t taken = app.pushed - app.term.PendingInputs();
      for (size_t i = 0; i < app.views.size(); ++i)
        if (app.views[i].inputsBefore == taken) seen[i] = screen;
    };
    EXPECT_EQ(zr::RunProgram(app.context()), 0);
    EXPECT_EQ(app.term.PendingInputs(), 0u);
    for (const auto& delay : app.term.Delays())
      EXPECT_FALSE(zrtest::ScreenContains(delay.shown, "Unable to create")) << zrtest::RowText(delay.shown, 16);

    const zr::Dataset& d = app.dataset();
    ASSERT_EQ(d.personCount, shipped.personCount + 5);
    EXPECT_EQ(d.minYear, shipped.minYear);
    EXPECT_EQ(d.maxYear, shipped.maxYear);
    for (int n = 1; n <= d.personCount; ++n) EXPECT_EQ(d.Person(n).name, order[static_cast<size_t>(n - 1)]) << n;
    EXPECT_EQ(app.dir.Read(sample.filename().string()), app.original) << "the sample on disk changed";

    const uint8_t colour = static_cast<uint8_t>(shipped.factions[1].color);
    for (size_t i = 0; i < app.people.size(); ++i) {
      const Newcomer& p = app.people[i];
      const tk::Point at = app.views[i].label;
      SCOPED_TRACE(p.name + " at column " + std::to_string(at.col) + ", line " + std::to_string(at.row));
      const tk::Screen& screen = seen[i];
      EXPECT_EQ(zrtest::TextAt(screen, at.col, at.row, LabelCells(p)), Label(p));
      EXPECT_TRUE(zrtest::AllAttr(screen, tk::Rect{at.col, at.row, at.col + LabelCells(p) - 1, at.row}, colour));
      EXPECT_EQ(zrtest::TextAt(screen, 1, 25, 20), " Section: People  It");
    }
  }
}

}  // namespace
