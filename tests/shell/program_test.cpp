// The program's spine driven through the scripted terminal: start-up, the
// menu bar and its items, the help line, Quit.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "dataset/io_error.h"
#include "support/planted_link.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

using namespace tk;
using zrtest::AttrAt;
using zrtest::TextAt;

// Runs the program to its end and returns the exit code; the script must end in Quit.
int RunToEnd(zrtest::TestApp& app) { return zr::RunProgram(app.context()); }

TEST(StartUp, DrawsMenuBarFrameHelpLineAndDisabledItems) {
  zrtest::TestApp app;
  app.term.Key(key::Esc).Type("Q");  // close the title screen, leave the bar, Quit
  EXPECT_EQ(RunToEnd(app), 0);
  const Screen& title = app.term.WaitScreens().at(0);
  EXPECT_EQ(TextAt(title, 1, 1, 3), "╒══");
  EXPECT_EQ(TextAt(title, 80, 1, 1), "╕");
  EXPECT_EQ(TextAt(title, 1, 2, 1), "│");
  EXPECT_EQ(TextAt(title, 80, 2, 1), "│");
  EXPECT_EQ(TextAt(title, 1, 3, 2), "╘═");
  EXPECT_EQ(TextAt(title, 80, 3, 1), "╛");
  EXPECT_EQ(TextAt(title, 3, 2, 4), "File");
  EXPECT_EQ(TextAt(title, 12, 2, 6), "People");
  EXPECT_EQ(TextAt(title, 73, 2, 4), "Quit");
  EXPECT_EQ(AttrAt(title, 3, 2), PromptColors.text.color);       // File usable
  EXPECT_EQ(AttrAt(title, 12, 2), PromptColors.disabled.color);  // People needs a dataset
  for (int col : {12, 23, 32, 43, 51, 61}) EXPECT_EQ(AttrAt(title, col, 2), PromptColors.disabled.color) << col;
  EXPECT_EQ(AttrAt(title, 73, 2), PromptColors.text.color);
  EXPECT_TRUE(zrtest::AllAttr(title, Rect{1, 25, 80, 25}, kHelpLineAttr));
  EXPECT_EQ(AttrAt(title, 5, 12), zr::kDesktopAttr);  // the desktop, outside the title screen
  // The title screen: InfoColors, interior 8,7 to 73,22.
  EXPECT_EQ(TextAt(title, 7, 6, 1), "╔");
  EXPECT_EQ(TextAt(title, 8, 7, 63), std::string(14, ' ') + "VARNESHOLDIKAR: Interactive Studies" + std::string(14, ' '));
  EXPECT_EQ(TextAt(title, 8, 9, 63), std::string(25, ' ') + "Version 2.18" + std::string(26, ' '));
}

TEST(StartUp, OnlyOpenNewAboutAndQuitCanBeChosen) {
  zrtest::TestApp app;
  app.term.Key(key::Esc).Key(key::Enter);  // title; open File
  app.term.Keys({key::Down, key::Down, key::Down, key::Down, key::Down});
  app.term.Key(key::Esc).Key(key::Right).Key(key::Right).Key(key::Enter);
  // The File box: Open, New, About usable; Save and WriteAs drawn disabled.
  std::vector<std::string> highlighted;
  app.term.onWait = [&](const Screen& s) {
    for (int row = 4; row <= 8; ++row)
      if (AttrAt(s, 4, row) == PromptColors.highlight.color) highlighted.push_back(TextAt(s, 4, row, 7));
  };
  EXPECT_THROW(RunToEnd(app), ScriptExhausted);
  // Down from Open skips Save and WriteAs: Open, New, About, Open, New, About.
  ASSERT_GE(highlighted.size(), 6u);
  EXPECT_EQ(highlighted[0].substr(0, 4), "Open");
  EXPECT_EQ(highlighted[1].substr(0, 3), "New");
  EXPECT_EQ(highlighted[2].substr(0, 5), "About");
  EXPECT_EQ(highlighted[3].substr(0, 4), "Open");
  EXPECT_FALSE(app.context().menu.IsEnabled(zr::code::Save));
  EXPECT_FALSE(app.context().menu.IsEnabled(zr::code::Display));
  EXPECT_TRUE(app.context().menu.IsEnabled(zr::code::About));
  // Right from File skips the five disabled bar items and lands on Quit; Enter quits.
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

TEST(StartUp, HelpLineFollowsTheHighlight) {
  zrtest::TestApp app;
  app.term.Key(key::Esc).Key(key::Enter).Key(key::Down).Key(key::Esc).Key(key::Right).Key(key::Enter);
  EXPECT_EQ(RunToEnd(app), 0);
  const auto& screens = app.term.WaitScreens();
  // After the title: the bar with File highlighted, then Open, New, then Quit.
  EXPECT_EQ(zrtest::RowText(screens.at(1), 25), "Load, create or store files");
  EXPECT_EQ(zrtest::RowText(screens.at(2), 25), "Open an existing file");
  EXPECT_EQ(zrtest::RowText(screens.at(3), 25), "Create a new dataset");
  EXPECT_EQ(zrtest::RowText(screens.at(5), 25), "Leave the program");
  EXPECT_EQ(TextAt(screens.at(5), 1, 25, 80), "Leave the program" + std::string(63, ' '));
}

TEST(MainLoop, EscOnTheBarNeverEndsTheProgram) {
  zrtest::TestApp app;
  app.term.Key(key::Esc);
  for (int i = 0; i < 20; ++i) app.term.Key(key::Esc);
  EXPECT_THROW(RunToEnd(app), ScriptExhausted);  // still asking for input
}

TEST(Quit, EndsAtOnceWithoutChangesAndClearsTheScreen) {
  zrtest::TestApp app;
  app.term.Key(key::Esc).Type("q");
  EXPECT_EQ(RunToEnd(app), 0);
  EXPECT_TRUE(app.term.Delays().empty());  // no message was shown
  EXPECT_TRUE(zrtest::AllAttr(app.shown(), Rect{1, 1, 80, 25}, 0x07));
  EXPECT_EQ(zrtest::RowText(app.shown(), 1), "");
  EXPECT_FALSE(app.log.IsOpen());
}

TEST(Quit, WhenDirtyAsksAndNoGoesBackToTheMenu) {
  zrtest::TestApp app;
  app.dataset().dirty = true;  // start-up clears it; set it again from the title screen's hook
  app.term.Key(key::Esc);
  app.term.onWait = [&](const Screen&) {};
  // Title, then Quit: the question; N (Enter on the default) shows the hint; then Quit, Y.
  app.term.Type("q").Key(key::Enter).Type("q").Type("y").Key(key::Enter);
  zr::AppContext& ctx = app.context();
  bool first = true;
  app.term.onWait = [&](const Screen&) {
    if (first) ctx.dataset.dirty = true;
    first = false;
  };
  EXPECT_EQ(RunToEnd(app), 0);
  bool asked = false;
  for (const auto& s : app.term.WaitScreens())
    if (zrtest::ScreenContains(s, "File changed --- quit anyway? [N] ")) asked = true;
  EXPECT_TRUE(asked);
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
  EXPECT_TRUE(zrtest::ScreenContains(app.term.Delays()[0].shown, "Use Save option under File"));
}

TEST(Log, StartWritesTwoLinesReplacingAnOldLog) {
  zrtest::TestApp app;
  app.dir.Write("zr.log", "old run\r\nold\r\nold\r\n");
  app.term.Key(key::Esc).Type("q");
  EXPECT_EQ(RunToEnd(app), 0);
  EXPECT_EQ(app.dir.Read("zr.log"),
            "Tesmoor/Varnesholdik log file: zr memory trace, one line per start and per Open\r\n"
            "Maxavail: 640000 Memavail: 655360\r\n");
}

TEST(Log, AStartWhereTheLogCannotBeCreatedIsARuntimeError) {
  zrtest::TestApp app;
  ASSERT_EQ(::mkdir("zr.log", 0755), 0);  // a folder in its place cannot be opened as the log
  app.term.Key(key::Esc);
  try {
    RunToEnd(app);
    FAIL() << "expected a run-time error";
  } catch (const zr::RuntimeError& e) {
    EXPECT_EQ(e.code, zr::kAccessDenied);
    EXPECT_EQ(zr::RuntimeErrorReport(e), "Runtime error 5 at 0003:0000.");
    EXPECT_EQ(e.detail.path, "zr.log");
    EXPECT_EQ(e.detail.operation, "create");
    EXPECT_EQ(e.detail.systemError, EISDIR);
    EXPECT_EQ(zr::RuntimeErrorExplanation(e), "cannot create zr.log in " + app.dir.Path() + ": Is a directory");
  }
}

// In a folder everyone may write in, another user's link at the log's name
// would have the start-up truncate whatever it points at.
TEST(Log, ALinkAnotherUserPlantedAtItsNameIsALogThatCannotBeCreated) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  zrtest::TestApp app;
  app.dir.Write("precious.txt", "the user's own file");
  zrtest::MakeSharedFolder("shared");
  ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(app.dir.Path() + "/precious.txt", "shared/zr.log"));
  ASSERT_EQ(::chdir("shared"), 0);
  app.term.Key(key::Esc);
  try {
    RunToEnd(app);
    FAIL() << "expected a run-time error";
  } catch (const zr::RuntimeError& e) {
    EXPECT_EQ(e.code, zr::kAccessDenied);
    EXPECT_EQ(zr::RuntimeErrorReport(e), "Runtime error 5 at 0003:0000.");
    // The explanation names the reason, not only the refusal.
    struct stat link {};
    ASSERT_EQ(::lstat("zr.log", &link), 0);
    EXPECT_EQ(zr::RuntimeErrorExplanation(e), "zr.log is a symbolic link owned by another user (uid " +
                                                  std::to_string(link.st_uid) + "); not followed");
  }
  EXPECT_EQ(app.dir.Read("precious.txt"), "the user's own file");
}

TEST(Log, ALinkOfTheUsersOwnAtItsNameIsFollowed) {
  zrtest::TestApp app;
  ASSERT_EQ(::mkdir("logs", 0755), 0);
  ASSERT_EQ(::symlink("logs/today.log", "zr.log"), 0);
  app.term.Key(key::Esc).Type("q");
  EXPECT_EQ(RunToEnd(app), 0);
  EXPECT_EQ(app.dir.Read("logs/today.log"),
            "Tesmoor/Varnesholdik log file: zr memory trace, one line per start and per Open\r\n"
            "Maxavail: 640000 Memavail: 655360\r\n");
}

TEST(About, ShowsItsScreenAndOneKeyClosesIt) {
  zrtest::TestApp app;
  app.term.Key(key::Esc).Key(key::Enter).Type("a").Key(key::Space).Type("q");
  EXPECT_EQ(RunToEnd(app), 0);
  const auto& screens = app.term.WaitScreens();
  // Find the About screen: interior 12,6 to 67,21, text from column 2.
  const Screen* about = nullptr;
  for (const auto& s : screens)
    if (TextAt(s, 13, 15, 43) == "VARNESHOLDIKAR comes with several datasets.") about = &s;
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(TextAt(*about, 13, 17, 50), "You can modify these, or you can design your own. ");
  EXPECT_EQ(TextAt(*about, 11, 5, 1), "╔");
  EXPECT_EQ(AttrAt(*about, 13, 15), InfoColors.text.color);
}

}  // namespace
