// Floods of input: a long paste into a field keeps what the field holds, and
// a key held down for thousands of repeats leaves the program answering the
// next key at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "robustness/robust_support.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

using namespace tk::key;

// Under the sanitizers every repaint is far dearer: fewer repeats keep the
// run within seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFlood = 1000;
#else
constexpr int kFlood = 5000;
#endif
constexpr size_t kQuitKeys = 3;  // q, y, Enter
constexpr tk::Point kPeopleOnBar{12, 2};

std::string Paste(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// The program with the samples beside it, counting its returns to the menu.
struct FloodApp : zrtest::TestApp {
  FloodApp() {
    robust::CopySamples(dir.Path());
    ctx->beforeMenu = [this] {
      ++menuRuns;
      desktop = robust::DesktopFault(ui.cells());
    };
    term.Key(Esc);  // the title screen
  }
  void OpenComposer() { term.Key(Enter).Key(Enter).Key(Enter).Key(Esc); }  // File, Open, composer.zr1, leave the viewer
  // Runs to Quit and gives the seconds it took.
  double Run() {
    term.Type("q").Type("y").Key(Enter);  // "quit anyway?" when the dataset changed
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zr::RunProgram(context()), 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  int menuRuns = 0;
  std::string desktop;
};

TEST(Floods, APasteIntoTheFileNamePromptKeepsEightCharacters) {
  FloodApp app;
  app.term.Type("fn").Type(Paste(kFlood)).Key(Enter);  // File, New
  app.Run();
  EXPECT_EQ(app.dataset().fileName, "abcdefgh.zr1");
  EXPECT_EQ(app.desktop, "");
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

TEST(Floods, APasteIntoAFormFieldKeepsTheFieldsWidth) {
  FloodApp app;
  app.OpenComposer();
  app.term.Click(tk::MouseButton::Left, kPeopleOnBar.col, kPeopleOnBar.row).Type("a");  // People, Add
  app.term.Type(Paste(kFlood)).Key(Enter).Type("1990").Key(Enter).Key(Enter).Type("2000");
  app.term.Key(CtrlK).Type("d").Key(Esc);  // done; leave the viewer that follows
  app.Run();
  const zr::Dataset& d = app.dataset();
  ASSERT_EQ(d.personCount, 53);
  EXPECT_EQ(d.Person(53).name, Paste(20));
  EXPECT_EQ(d.Person(53).startYear, 1990);
  EXPECT_EQ(d.Person(53).endYear, 2000);
  EXPECT_EQ(robust::DatasetBoundsFault(d), "");
}

// A key held down: five thousand repeats, then one Esc, which must bring the
// menu back at once.
TEST(Floods, AHeldKeyLeavesTheProgramAnsweringTheNextKey) {
  struct Case {
    const char* where;
    std::function<void(tk::ScriptedTerminal&)> open;
    uint16_t held;
    int escapes;  // to get back to the menu
  };
  const Case cases[] = {
      {"Right in the viewer", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, 32, 2); }, Right, 1},
      {"Down in the viewer", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, 32, 2); }, Down, 1},
      {"keypad + in the viewer", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, 32, 2); }, KeypadPlus, 1},
      {"Down in the people marking list", [](tk::ScriptedTerminal& t) { t.Type("sp"); }, Down, 1},
      {"+ in the people marking list", [](tk::ScriptedTerminal& t) { t.Type("sp"); }, KeypadPlus, 1},
      {"Down in the file pick list", [](tk::ScriptedTerminal& t) { t.Type("fo").Type("y").Key(Enter); }, Down, 1},
      {"Right on the menu bar", [](tk::ScriptedTerminal&) {}, Right, 1},
      {"Down in a submenu", [](tk::ScriptedTerminal& t) { t.Type("r"); }, Down, 2},
      {"Right in a form field", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, kPeopleOnBar.col, kPeopleOnBar.row).Type("a"); },
       Right, 1},
      {"Tab in a form", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, kPeopleOnBar.col, kPeopleOnBar.row).Type("a"); },
       Tab, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    FloodApp app;
    app.OpenComposer();
    c.open(app.term);
    for (int i = 0; i < kFlood; ++i) app.term.Key(c.held);
    for (int i = 0; i < c.escapes; ++i) app.term.Key(Esc);
    const int before = 2;  // after start-up and after Open
    app.ctx->beforeMenu = [&app, before] {
      ++app.menuRuns;
      // The first return after the flood comes right after its Esc.
      if (app.menuRuns == before + 1) {
        EXPECT_EQ(app.term.PendingInputs(), kQuitKeys) << "the Esc was not the key that ended it";
        app.desktop = robust::DesktopFault(app.ui.cells());
      }
    };
    const double seconds = app.Run();
    EXPECT_LT(seconds, 5.0);
    EXPECT_GE(app.menuRuns, before + 1);
    EXPECT_EQ(app.desktop, "");
    EXPECT_EQ(robust::DatasetBoundsFault(app.dataset()), "");
  }
}

}  // namespace
