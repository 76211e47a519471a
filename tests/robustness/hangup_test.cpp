// A hangup (the terminal closed, SIGHUP or SIGTERM) in the middle of a
// session: every window unwinds, and unsaved changes go to the rescue file,
// which reads back with every record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dataset/dataset_file.h"
#include "robustness/robust_support.h"
#include "shell/program.h"
#include "shell/rescue.h"
#include "support/failing_file_system.h"
#include "support/planted_link.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

namespace fs = std::filesystem;
using namespace tk::key;

// The cells of the bar items that have no submenu, and of those whose
// letter another bar item shares.
constexpr tk::Point kDisplayOnBar{32, 2};
constexpr tk::Point kPlayOnBar{43, 2};

// A person added at the end, after every start year of the samples, as the
// person form would place it.
void AddPerson(zr::Dataset& d) {
  ++d.personCount;
  zr::PersonRec& p = d.Person(d.personCount);
  p.name = "Rescued Person";
  p.startYear = 1990;
  p.endYear = 2020;
  p.description1 = "Added just before the terminal closed";
  p.selected = true;
  d.dirty = true;
}

void PutFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A program with the samples beside it that opens composer.zr1, leaves the
// viewer and, back at the menu, changes the dataset when asked to.
struct SessionApp : zrtest::TestApp {
  explicit SessionApp(bool change) {
    random.fallBackToEngine = true;  // quiz questions can be built
    robust::CopySamples(dir.Path());
    original = dir.Read("composer.zr1");
    term.Key(Esc);                    // the title screen
    term.Key(Enter).Key(Enter);       // File, Open
    term.Key(Enter).Key(Esc);         // composer.zr1, then leave the viewer
    ctx->beforeMenu = [this, change] {
      if (++menuRuns == 2 && change) AddPerson(dataset());
    };
  }
  // Runs the program into the hangup that ends the script. Windows opened
  // from the menu close on the way out and leave the desktop as it was; the
  // viewer and the quiz, which take the whole screen, give it back only
  // when they return (the program ends on a hangup, so nothing is lost).
  void RunIntoHangup(bool fromMenu = true) {
    term.Push(tk::Input::Hangup());
    EXPECT_THROW(zr::RunProgram(context()), tk::HangupRequested);
    EXPECT_EQ(term.PendingInputs(), 0u);
    if (fromMenu) {
      EXPECT_EQ(robust::DesktopFault(ui.cells()), "") << "a window was not closed";
    }
  }
  std::string original;
  int menuRuns = 0;
};

void ExpectRescueReadsBack(zrtest::TestApp& app, const std::string& path) {
  ASSERT_TRUE(app.dir.Exists(path));
  auto back = std::make_unique<zr::Dataset>();
  ASSERT_TRUE(zr::ReadDataset(app.files, path, *back).ok());
  EXPECT_EQ(zr::DatasetBytes(*back), zr::DatasetBytes(app.dataset()));
  ASSERT_EQ(back->personCount, 53);
  EXPECT_EQ(back->Person(53).name, "Rescued Person");
  EXPECT_EQ(back->Person(1).name, "Arcangelo Corelli");
  EXPECT_EQ(back->eventCount, 32);
  EXPECT_EQ(robust::DatasetOrderFault(*back), "");
}

TEST(Rescue, TheFileIsNamedAfterTheDatasetAndOpensFromThePickList) {
  const struct {
    const char* dataset;
    const char* rescue;
  } cases[] = {
      {"greece.zr1", "greece.save.zr1"},
      {"notes/rome.ZR1", "notes/rome.save.zr1"},
      {"/home/a/b.c.zr1", "/home/a/b.c.save.zr1"},
      {"odd", "odd.save.zr1"},
      {"", "zr-rescue.zr1"},
      {"folder/", "zr-rescue.zr1"},
  };
  for (const auto& c : cases) EXPECT_EQ(zr::RescueFileName(c.dataset), c.rescue) << c.dataset;
  // The later choices when those are taken.
  EXPECT_EQ(zr::RescueFileName("greece.zr1", 2), "greece.save2.zr1");
  EXPECT_EQ(zr::RescueFileName("notes/rome.ZR1", 3), "notes/rome.save3.zr1");
  EXPECT_EQ(zr::RescueFileName("", 2), "zr-rescue2.zr1");
}

// Whatever already has the rescue file's name (an earlier rescue, a dataset
// of that name, a link another user planted, a link to nothing) is left as it
// is, and the changes go to the next free name, which the report names.
TEST(Rescue, NothingThatHasTheRescueNameIsReplacedOrFollowed) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* writtenTo;
  };
  const Case cases[] = {
      {"an earlier rescue", [] { PutFile("composer.save.zr1", "an earlier rescue"); },
       "composer.save2.zr1"},
      {"two earlier rescues",
       [] {
         PutFile("composer.save.zr1", "an earlier rescue");
         PutFile("composer.save2.zr1", "a later rescue");
       },
       "composer.save3.zr1"},
      {"a link to the user's file", [] { fs::create_symlink("precious.txt", "composer.save.zr1"); },
       "composer.save2.zr1"},
      {"a link to nothing", [] { fs::create_symlink("nothing-there.zr1", "composer.save.zr1"); },
       "composer.save2.zr1"},
      {"a link another user planted",
       [] {
         if (zrtest::CanActAsAnotherUser()) {
           fs::rename("composer.zr1", "shared/composer.zr1");
           ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(fs::absolute("precious.txt"), "shared/composer.save.zr1"));
         }
       },
       "shared/composer.save2.zr1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionApp app(true);
    app.term.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row);
    app.RunIntoHangup(false);
    app.dir.Write("precious.txt", "the user's own file");
    zrtest::MakeSharedFolder("shared");
    const bool planted = std::string(c.writtenTo).rfind("shared/", 0) == 0;
    if (planted && !zrtest::CanActAsAnotherUser()) continue;  // needs the superuser
    c.plant();
    if (planted) app.dataset().fileName = "shared/composer.zr1";
    const std::vector<std::string> before = FolderNames();
    const zr::RescueOutcome outcome = zr::RescueUnsavedWork(app.context());
    EXPECT_TRUE(outcome.saved());
    EXPECT_EQ(outcome.path, c.writtenTo);
    EXPECT_EQ(zr::RescueReport(outcome), std::string("unsaved changes written to ") + c.writtenTo);
    ExpectRescueReadsBack(app, c.writtenTo);
    EXPECT_EQ(app.dir.Read("precious.txt"), "the user's own file");
    EXPECT_FALSE(fs::exists("nothing-there.zr1"));
    if (!planted) {
      std::vector<std::string> after = before;
      after.push_back(c.writtenTo);
      std::sort(after.begin(), after.end());
      EXPECT_EQ(FolderNames(), after);
    }
  }
}

// Wherever the hangup comes, the windows open at that moment close, and
// the changed dataset is written beside the old file, which stays as it was.
TEST(Rescue, AHangupAnywhereUnwindsAndWritesTheChangesBesideTheDataset) {
  struct Case {
    const char* where;
    std::function<void(tk::ScriptedTerminal&)> script;
    const char* shows;  // on the screen when the hangup comes
    bool fromMenu = true;
  };
  const Case cases[] = {
      {"the viewer, after its details window",
       [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row).Key(Right).Key(F2); },
       "Section: People", false},
      {"the viewer's help",
       [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row).Key(F1); },
       "Keyboard Controls", false},
      {"the WriteAs name prompt", [](tk::ScriptedTerminal& t) { t.Type("fw").Type("abc"); },
       "File name (up to 8 char): abc"},
      {"the Open question about the changes", [](tk::ScriptedTerminal& t) { t.Type("fo"); },
       "File changed. Proceed with to open another? (Y/N) [N]"},
      {"the Quit question", [](tk::ScriptedTerminal& t) { t.Key(Left).Key(Enter); }, "File changed --- quit anyway?"},
      {"a report's confirmation", [](tk::ScriptedTerminal& t) { t.Type("rf"); }, "Ready to print people by faction"},
      {"the people marking list", [](tk::ScriptedTerminal& t) { t.Type("sp").Key(Down).Key(KeypadMinus); },
       "Henry Purcell"},
      {"the person form, half filled in",
       [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, 12, 2).Type("a").Type("Half Done").Key(Enter); },
       "Half Done"},
      {"an event being edited",
       [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, 23, 2).Type("e").Key(Down).Key(Enter).Key(Del); },
       "Messiah"},
      {"a quiz question", [](tk::ScriptedTerminal& t) { t.Click(tk::MouseButton::Left, kPlayOnBar.col, kPlayOnBar.row); },
       "1: Which of the following", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SessionApp app(true);
    c.script(app.term);
    app.RunIntoHangup(c.fromMenu);
    ASSERT_FALSE(app.term.WaitScreens().empty());
    const tk::Screen& atHangup = app.term.WaitScreens().back();
    EXPECT_TRUE(zrtest::ScreenContains(atHangup, c.shows)) << zrtest::RowText(atHangup, 16);
    EXPECT_TRUE(app.dataset().dirty);
    const zr::RescueOutcome outcome = zr::RescueUnsavedWork(app.context());
    EXPECT_TRUE(outcome.saved());
    EXPECT_EQ(outcome.path, "composer.save.zr1");
    EXPECT_EQ(zr::RescueReport(outcome), "unsaved changes written to composer.save.zr1");
    ExpectRescueReadsBack(app, "composer.save.zr1");
    EXPECT_EQ(app.dir.Read("composer.zr1"), app.original);
  }
}

TEST(Rescue, WithoutChangesNothingIsWritten) {
  SessionApp app(false);
  app.term.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row).Key(F2);
  std::vector<std::string> before = FolderNames();
  before.push_back("zr.log");
  std::sort(before.begin(), before.end());
  app.RunIntoHangup(false);
  const zr::RescueOutcome outcome = zr::RescueUnsavedWork(app.context());
  EXPECT_FALSE(outcome.needed);
  EXPECT_EQ(zr::RescueReport(outcome), "");
  EXPECT_EQ(FolderNames(), before);
}

TEST(Rescue, ADatasetWithoutANameGoesToTheNamelessRescueFile) {
  SessionApp app(true);
  // Open is answered Yes, then its pick list left: the changed dataset stays
  // in memory without a name.
  app.term.Type("fo").Type("y").Key(Enter).Key(Esc);
  app.term.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row);
  app.RunIntoHangup(false);
  ASSERT_EQ(app.dataset().fileName, "");
  const zr::RescueOutcome outcome = zr::RescueUnsavedWork(app.context());
  EXPECT_TRUE(outcome.saved());
  EXPECT_EQ(outcome.path, "zr-rescue.zr1");
  ExpectRescueReadsBack(app, "zr-rescue.zr1");
}

TEST(Rescue, WhenTheDatasetsFolderRefusesTheCurrentFolderTakesIt) {
  SessionApp app(true);
  app.term.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row);
  app.RunIntoHangup(false);
  {
    // The first write (beside the dataset) fails, the second works.
    zrtest::FailingFileSystem failing(zr::RealFileSystem::Step::Create, EACCES, 1);
    zr::AppContext ctx(app.ui, app.log, app.printer, failing, app.random);
    ctx.dataset = app.dataset();
    const zr::RescueOutcome outcome = zr::RescueUnsavedWork(ctx);
    EXPECT_TRUE(outcome.saved());
    EXPECT_EQ(outcome.path, "zr-rescue.zr1");
    EXPECT_FALSE(app.dir.Exists("composer.save.zr1"));
    ExpectRescueReadsBack(app, "zr-rescue.zr1");
  }
  fs::remove("zr-rescue.zr1");
  {
    // Nothing can be written: the report says where and why, and nothing is left.
    zrtest::FailingFileSystem failing(zr::RealFileSystem::Step::Write, ENOSPC);
    zr::AppContext ctx(app.ui, app.log, app.printer, failing, app.random);
    ctx.dataset = app.dataset();
    const zr::RescueOutcome outcome = zr::RescueUnsavedWork(ctx);
    EXPECT_TRUE(outcome.needed);
    EXPECT_FALSE(outcome.saved());
    EXPECT_EQ(failing.Failures(), 2);
    EXPECT_EQ(zr::RescueReport(outcome),
              "unsaved changes could not be written to composer.save.zr1 (error 101, write: No space left on device)");
    EXPECT_FALSE(app.dir.Exists("composer.save.zr1"));
    EXPECT_FALSE(app.dir.Exists("zr-rescue.zr1"));
    EXPECT_TRUE(ctx.dataset.dirty);
  }
}

}  // namespace
