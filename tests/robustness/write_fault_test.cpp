// Every step of a Save, a WriteAs and a printed listing failing in turn:
// the old file stays byte for byte, the dataset stays in memory and changed,
// a message says what failed, and the program goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/command_codes.h"
#include "dataset/dataset_file.h"
#include "robustness/robust_support.h"
#include "shell/program.h"
#include "support/failing_file_system.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

namespace fs = std::filesystem;
using namespace tk::key;
using Step = zr::RealFileSystem::Step;

constexpr tk::Point kDisplayOnBar{32, 2};

struct StepCase {
  Step step;
  int err;
  const char* says;  // the end of the message
};
const StepCase kSteps[] = {
    {Step::Create, EACCES, "(error 5, create: Permission denied)"},
    {Step::Write, ENOSPC, "(error 101, write: No space left on device)"},
    {Step::Sync, EIO, "(error 101, write: Input/output error)"},
    {Step::Close, EIO, "(error 101, close: Input/output error)"},
    {Step::Rename, EACCES, "(error 5, rename: Permission denied)"},
};

const char* StepName(Step step) {
  switch (step) {
    case Step::Open: return "open";
    case Step::Read: return "read";
    case Step::Create: return "create";
    case Step::Write: return "write";
    case Step::Sync: return "sync";
    case Step::Close: return "close";
    case Step::Rename: return "rename";
    case Step::CopyBack: return "rewrite";
  }
  return "?";
}

bool AnyTemporaryFile() {
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().rfind(".zr-save-", 0) == 0) return true;
  return false;
}

bool SomeDelayShows(const tk::ScriptedTerminal& term, const std::string& text) {
  for (const auto& delay : term.Delays())
    if (zrtest::ScreenContains(delay.shown, text)) return true;
  return false;
}

// The whole program over a file layer whose chosen step fails once: open
// composer.zr1, add a person, store it (the failure), look at the timeline,
// store it again (it works), Quit. When `linked`, composer.zr1 has a second
// name, second-name.zr1.
struct FaultApp {
  FaultApp(const StepCase& c, bool writeAs, bool linked = false) : failing(c.step, c.err, 1) {
    base.ctx = std::make_unique<zr::AppContext>(base.ui, base.log, base.printer, failing, base.random);
    robust::CopySamples(base.dir.Path());
    if (linked) fs::create_hard_link("composer.zr1", "second-name.zr1");
    composer = base.dir.Read("composer.zr1");
    rome = base.dir.Read("rome.zr1");
    tk::ScriptedTerminal& t = base.term;
    t.Key(Esc);                                     // the title screen
    t.Key(Enter).Key(Enter).Key(Enter).Key(Esc);    // File, Open, composer.zr1, leave the viewer
    Store(writeAs);                                 // fails
    t.Click(tk::MouseButton::Left, kDisplayOnBar.col, kDisplayOnBar.row).Key(Esc);
    Store(writeAs);                                 // works
    t.Type("q");
    base.ctx->beforeMenu = [this] { AtMenu(); };
  }
  void Store(bool writeAs) {
    if (writeAs) {
      base.term.Type("fw").Type("rome").Key(Enter);
    } else {
      base.term.Type("fs").Type("y").Key(Enter);
    }
  }
  void AtMenu() {
    zr::Dataset& d = base.dataset();
    ++menuRuns;
    if (menuRuns == 2) {
      ++d.personCount;
      d.Person(d.personCount).name = "Added";
      d.Person(d.personCount).startYear = 1990;
      d.dirty = true;
      changed = zr::DatasetBytes(d);
    }
    if (menuRuns == 3 || menuRuns == 4) afterFailure.push_back(Snapshot());
  }
  struct State {
    std::string composer, link, rome;
    bool dirty;
    std::string fileName;
    std::string inMemory;
    bool temporaryLeft;
  };
  State Snapshot() {
    return {base.dir.Read("composer.zr1"), base.dir.Read("second-name.zr1"), base.dir.Read("rome.zr1"),
            base.dataset().dirty, base.dataset().fileName,
            zr::DatasetBytes(base.dataset()), AnyTemporaryFile()};
  }

  zrtest::TestApp base;
  zrtest::FailingFileSystem failing;
  std::string composer, rome, changed;
  int menuRuns = 0;
  std::vector<State> afterFailure;
};

TEST(WriteFaults, EachFailingStepOfSaveAndWriteAsKeepsTheOldFileAndTheChanges) {
  struct Run {
    bool writeAs;
    bool linked;  // the file saved has a second name
  };
  for (const Run run : {Run{false, false}, Run{true, false}, Run{false, true}}) {
    for (const StepCase& c : kSteps) {
      // A file with several names is written in place, never renamed over.
      if (run.linked && c.step == Step::Rename) continue;
      SCOPED_TRACE(std::string(run.writeAs ? "WriteAs" : "Save") + (run.linked ? " of a linked file" : "") +
                   ", failing " + StepName(c.step));
      FaultApp app(c, run.writeAs, run.linked);
      EXPECT_EQ(zr::RunProgram(*app.base.ctx), 0);
      EXPECT_EQ(app.failing.Failures(), 1);
      ASSERT_EQ(app.afterFailure.size(), 2u);
      for (const FaultApp::State& s : app.afterFailure) {  // after the failure, and after the timeline
        EXPECT_TRUE(s.composer == app.composer) << "composer.zr1 changed";
        if (run.linked) {
          EXPECT_TRUE(s.link == app.composer) << "second-name.zr1 changed";
        }
        EXPECT_TRUE(s.rome == app.rome) << "rome.zr1 changed";
        EXPECT_TRUE(s.dirty);
        EXPECT_EQ(s.fileName, "composer.zr1");
        EXPECT_TRUE(s.inMemory == app.changed) << "the dataset in memory changed";
        EXPECT_FALSE(s.temporaryLeft);
      }
      const std::string target = run.writeAs ? "rome.zr1" : "composer.zr1";
      EXPECT_TRUE(SomeDelayShows(app.base.term, "Not saved: " + target + " " + c.says));
      // The second try wrote the changes, and Quit needed no question.
      EXPECT_TRUE(app.base.dir.Read(target) == app.changed) << "the second try did not write the changes";
      EXPECT_TRUE(app.base.dir.Read(run.writeAs ? "composer.zr1" : "rome.zr1") ==
                  (run.writeAs ? app.composer : app.rome));
      if (run.linked) {
        EXPECT_TRUE(app.base.dir.Read("second-name.zr1") == app.changed) << "the second name kept the old content";
        EXPECT_EQ(fs::hard_link_count("composer.zr1"), 2u);
      }
      EXPECT_FALSE(app.base.dataset().dirty);
      EXPECT_EQ(app.base.term.PendingInputs(), 0u);
    }
  }
}

// A file with two names that cannot be rewritten in place (the disk fills
// half way): the complete new content is kept under the first free rescue
// name, which the message names, and nothing else is replaced.
TEST(WriteFaults, ALinkedFileThatFailsHalfRewrittenKeepsTheWholeCopy) {
  FaultApp app(StepCase{Step::CopyBack, ENOSPC, ""}, false, true);
  // An earlier rescue file appears once composer.zr1 is open.
  const std::function<void()> atMenu = app.base.ctx->beforeMenu;
  int menuRuns = 0;
  app.base.ctx->beforeMenu = [&] {
    atMenu();
    if (++menuRuns == 2) app.base.dir.Write("composer.save.zr1", "an earlier rescue");
  };
  EXPECT_EQ(zr::RunProgram(*app.base.ctx), 0);
  EXPECT_EQ(app.failing.Failures(), 1);
  EXPECT_TRUE(SomeDelayShows(app.base.term, "Not saved: composer.zr1 (error 101, rewrite: No space left on device)"));
  EXPECT_TRUE(SomeDelayShows(app.base.term, "All changes kept in composer.save2.zr1"));
  EXPECT_EQ(app.base.dir.Read("composer.save.zr1"), "an earlier rescue");
  EXPECT_TRUE(app.base.dir.Read("composer.save2.zr1") == app.changed) << "the kept copy is not complete";
  ASSERT_EQ(app.afterFailure.size(), 2u);
  EXPECT_TRUE(app.afterFailure[0].dirty);
  EXPECT_TRUE(app.afterFailure[0].inMemory == app.changed);
  EXPECT_FALSE(app.afterFailure[0].temporaryLeft);
  // The second Save worked: both names see the changes.
  EXPECT_TRUE(app.base.dir.Read("composer.zr1") == app.changed);
  EXPECT_TRUE(app.base.dir.Read("second-name.zr1") == app.changed);
  EXPECT_FALSE(app.base.dataset().dirty);
}

// A printer that fails on its nth write and takes every other.
class FailingPrinter : public zr::Printer {
 public:
  zr::IoResult Write(std::string_view bytes) override {
    if (++writes_ == failAt_) return {101, "zr.prn: No space left on device"};
    text_.append(bytes);
    return {};
  }
  // Starts a new count; 0 fails nothing.
  void FailAt(int n) {
    failAt_ = n;
    writes_ = 0;
    text_.clear();
  }
  int Writes() const { return writes_; }
  const std::string& Text() const { return text_; }

 private:
  int failAt_ = 0;
  int writes_ = 0;
  std::string text_;
};

// The program after start-up with composer.zr1 opened, printing on a
// printer that fails where it is told to.
struct PrintApp {
  PrintApp() {
    base.ctx = std::make_unique<zr::AppContext>(base.ui, base.log, printer, base.files, base.random);
    fs::copy_file(fs::path(ZR_SOURCE_DIR) / "samples" / "composer.zr1", "composer.zr1");
    base.term.Key(Esc);
    zr::StartUp(*base.ctx);
    zr::Dataset& d = base.dataset();
    EXPECT_TRUE(zr::ReadDataset(base.files, "composer.zr1", d).ok());
    d.fileName = "composer.zr1";
    d.loaded = true;
    d.currentPerson = d.currentEvent = d.currentFaction = d.currentGroup = 1;
    before = zr::DatasetBytes(d);
  }
  void Print(int16_t report) {
    base.term.ForgetHistory();
    base.term.Type("y").Key(Enter);  // Confirm
    zr::Dispatch(*base.ctx, report);
  }
  zrtest::TestApp base;
  FailingPrinter printer;
  std::string before;
};

// Every write of the complete listing; for the other reports, which print
// the same kinds of line, the first writes, one in the middle and the last.
std::vector<int> FailingWrites(int16_t report, int writes) {
  std::vector<int> n;
  if (report == zr::code::ReportAll) {
    for (int k = 1; k <= writes; ++k) n.push_back(k);
  } else {
    n = {1, 2, 3, writes / 2, writes - 1, writes};
  }
  return n;
}

// Each report printed whole once, to know its writes, then failing at its
// writes in turn, and printed whole again after the failures.
TEST(WriteFaults, APrinterFailingAtAnyWriteStopsTheListingAndTheProgramGoesOn) {
  const int16_t reports[] = {zr::code::ReportAll,    zr::code::ReportPeople,   zr::code::ReportFactions,
                             zr::code::ReportVocations, zr::code::ReportEvents, zr::code::ReportGroups,
                             zr::code::ReportNations, zr::code::ReportAges,     zr::code::ChartPeople,
                             zr::code::ChartEvents};
  PrintApp app;
  for (const int16_t report : reports) {
    app.printer.FailAt(0);
    app.Print(report);
    const int writes = app.printer.Writes();
    const std::string all = app.printer.Text();
    ASSERT_GT(writes, 1) << "report " << report;
    for (const int n : FailingWrites(report, writes)) {
      SCOPED_TRACE("report " + std::to_string(report) + ", failing write " + std::to_string(n));
      app.printer.FailAt(n);
      app.Print(report);
      EXPECT_EQ(app.printer.Writes(), n) << "the listing went on after the failure";
      EXPECT_TRUE(app.printer.Text() == all.substr(0, app.printer.Text().size())) << "the printed part differs";
      EXPECT_TRUE(SomeDelayShows(app.base.term, "Printing stopped: error 101 (zr.prn: No space left on device)"));
      EXPECT_TRUE(zr::DatasetBytes(app.base.dataset()) == app.before) << "the dataset changed";
      EXPECT_FALSE(app.base.dataset().dirty);
      EXPECT_EQ(robust::DesktopFault(app.base.ui.cells()), "");
      EXPECT_EQ(app.base.term.PendingInputs(), 0u);
    }
    // The program goes on: the same report prints whole again.
    app.printer.FailAt(0);
    app.Print(report);
    EXPECT_TRUE(app.printer.Text() == all) << "report " << report << " printed differently after the failures";
  }
}

}  // namespace
