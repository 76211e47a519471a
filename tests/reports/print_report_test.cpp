// The Reports command: its questions, its messages, a printer that fails, the
// printer file, and the whole way from the menu to zr.prn.
#include "reports/print_report.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "printer/file_printer.h"
#include "report_fixture.h"
#include "reports/listings.h"
#include "shell/program.h"
#include "support/planted_link.h"
#include "support/screen_text.h"

namespace zrtest {
namespace {

namespace code = zr::code;

void FillSmallDataset(zr::Dataset& d) {
  d.fileName = "small.zr1";
  d.loaded = true;
  d.factions[1].name = "Kings";
  d.vocations[1].name = "Ruler";
  AddPerson(d, "Alfred", 849, 899).description1 = "King of Wessex";
  AddPerson(d, "Cnut", 995, 1035);
  AddEvent(d, "Hastings", 1066, 1066);
  d.currentEvent = 1;
  for (zr::CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (auto& entry : table->entries) entry.selected = true;
}

// Everything a print must leave as it was.
std::string Snapshot(const zr::Dataset& d) {
  std::string s = d.fileName + (d.dirty ? " dirty" : " clean") + (d.loaded ? " loaded" : "") + " " +
                  std::to_string(d.minYear) + ".." + std::to_string(d.maxYear) + " " +
                  std::to_string(d.personCount) + "/" + std::to_string(d.eventCount) + " cur " +
                  std::to_string(d.currentPerson) + "," + std::to_string(d.currentEvent);
  for (int i = 1; i <= d.personCount; ++i)
    s += "|" + d.Person(i).name + (d.Person(i).selected ? "+" : "-") + d.Person(i).description1;
  for (int i = 1; i <= d.eventCount; ++i) s += "|" + d.Event(i).name + (d.Event(i).selected ? "+" : "-");
  for (const auto& entry : d.factions.entries) s += entry.selected ? "F" : "f";
  return s;
}

struct ReportCase {
  int16_t code;
  const char* prompt;
  const char* progress;  // the first message after the answer
};

const ReportCase kCases[] = {
    {code::ReportAll, "Ready to print all", "Printing small.zr1"},
    {code::ReportPeople, "Ready to print selected people", "Printing people"},
    {code::ReportFactions, "Ready to print people by faction", "Printing people by faction"},
    {code::ReportVocations, "Ready to print people by vocation", "Printing people by vocation"},
    {code::ReportEvents, "Ready to print selected events", "Printing events"},
    {code::ReportGroups, "Ready to print events by group", "Printing events by group"},
    {code::ReportNations, "Ready to print events by nation", "Printing events by nation"},
    {code::ReportAges, "Ready to print ages at current event", "Printing of ages at current event"},
    {code::ChartPeople, "Ready to print people chart (70 years per page)", "Printing chart..."},
    {code::ChartEvents, "Ready to print events chart (70 years per page)", "Printing chart..."},
};

TEST(PrintReport, AsksItsQuestionAndShowsItsProgressForEveryCode) {
  for (const ReportCase& c : kCases) {
    TestApp app;
    FillSmallDataset(app.dataset());
    app.term.Type("Y").Key(tk::key::Enter);
    zr::Dispatch(app.context(), c.code);

    const std::string question = std::string(c.prompt) + "  Confirm: (Y/N) ";
    const int n = static_cast<int>(question.size());
    ASSERT_FALSE(app.term.WaitScreens().empty()) << c.code;
    const tk::Screen& asked = app.term.WaitScreens().front();
    EXPECT_EQ(TextAt(asked, 40 - n / 2, 16, n + 5), question + " [N] ") << c.code;

    ASSERT_FALSE(app.term.Delays().empty()) << c.code;
    const auto& progress = app.term.Delays().front();
    EXPECT_EQ(progress.milliseconds, 1000) << c.code;
    const int m = static_cast<int>(std::string(c.progress).size());
    EXPECT_EQ(TextAt(progress.shown, 40 - m / 2 + 1, 16, m), c.progress) << c.code;
    EXPECT_FALSE(app.printer.Text().empty()) << c.code;
    // The listings begin with their page header, the charts with the file name.
    const bool chart = c.code == code::ChartPeople || c.code == code::ChartEvents;
    EXPECT_EQ(app.printer.Text().rfind(chart ? "File: small.zr1\r\n" : "\f\r\nFile: small.zr1\r\n", 0), 0u)
        << c.code;
  }
}

// A picked path can be far longer than the message window holds: the
// progress message of "All" keeps the end of the name, and the window stays
// on the screen with its frame.
TEST(PrintReport, ALongFileNameKeepsTheProgressMessageOnTheScreen) {
  TestApp app;
  FillSmallDataset(app.dataset());
  app.dataset().fileName = "data/" + std::string(60, 'n') + "-end.zr1";
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(app.context(), code::ReportAll);

  ASSERT_FALSE(app.term.Delays().empty());
  const tk::Screen& shown = app.term.Delays().front().shown;
  const std::string expected = "Printing ..." + std::string(50, 'n') + "-end.zr1";
  ASSERT_EQ(expected.size(), 70u);
  EXPECT_EQ(TextAt(shown, 6, 16, 70), expected);
  EXPECT_EQ(TextAt(shown, 4, 16, 1), "│");
  EXPECT_EQ(TextAt(shown, 80, 16, 1), "│");
  // The printed page header names the whole file.
  EXPECT_EQ(app.printer.Text().rfind("\f\r\nFile: " + app.dataset().fileName + "\r\n", 0), 0u);
}

TEST(PrintReport, NoPrintsNothingAndSaysNothingMore) {
  for (const ReportCase& c : kCases) {
    for (int answer = 0; answer < 3; ++answer) {
      TestApp app;
      FillSmallDataset(app.dataset());
      if (answer == 0) app.term.Key(tk::key::Enter);  // the default, N
      if (answer == 1) app.term.Type("N").Key(tk::key::Enter);
      if (answer == 2) app.term.Type("Y").Key(tk::key::Esc);  // leaving the field answers no
      zr::Dispatch(app.context(), c.code);
      EXPECT_EQ(app.printer.Text(), "") << c.code << " answer " << answer;
      EXPECT_TRUE(app.term.Delays().empty()) << c.code << " answer " << answer;
      EXPECT_EQ(app.term.PendingInputs(), 0u);
    }
  }
}

// A print command prints what its row names, a listing or a chart: no other
// command's code can reach it.
template <typename Code>
constexpr bool kPrintTakes = requires(zr::AppContext& ctx, Code c) {
  zr::PrintReport(ctx, zr::ReportTexts{}, c);
};
static_assert(kPrintTakes<zr::ChartKind> && kPrintTakes<zr::Listing> && !kPrintTakes<int16_t> && !kPrintTakes<int>);

TEST(PrintReport, OtherCodesDoNothing) {
  TestApp app;
  FillSmallDataset(app.dataset());
  for (int16_t other : {code::Reports, int16_t{0}, int16_t{-1}}) zr::Dispatch(app.context(), other);
  EXPECT_TRUE(app.term.WaitScreens().empty());
  EXPECT_EQ(app.printer.Text(), "");
}

TEST(PrintReport, AFailedWriteStopsThePrintWithAMessageAndKeepsTheDataset) {
  struct Case {
    int16_t code;
    int failAt;
  };
  for (const Case& c : {Case{code::ReportPeople, 1}, Case{code::ReportPeople, 3}, Case{code::ReportAll, 30},
                        Case{code::ChartPeople, 1}, Case{code::ChartEvents, 4}, Case{code::ReportAges, 5}}) {
    TestApp app;
    FillSmallDataset(app.dataset());
    const std::string before = Snapshot(app.dataset());
    FailingPrinter printer(c.failAt);
    zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
    ctx.dataset = app.dataset();
    app.term.Type("Y").Key(tk::key::Enter);
    zr::Dispatch(ctx, c.code);  // returns: the program goes on

    EXPECT_EQ(printer.Writes(), c.failAt) << c.code << " failing at " << c.failAt;  // nothing after the failure
    const std::string message = "Printing stopped: error 101 (zr.prn: No space left on device)";
    const auto& last = app.term.Delays().back();
    EXPECT_EQ(last.milliseconds, 3000);
    EXPECT_TRUE(ScreenContains(last.shown, " " + message + " ")) << c.code;
    EXPECT_EQ(Snapshot(ctx.dataset), before);
    EXPECT_FALSE(ctx.dataset.dirty);
  }
}

TEST(PrintReport, TheStoppedMessageFitsOnTheScreen) {
  EXPECT_EQ(zr::PrintStoppedMessage("zr.prn: Input/output error", 101),
            "Printing stopped: error 101 (zr.prn: Input/output error)");
  EXPECT_EQ(zr::PrintStoppedMessage("", 5), "Printing stopped: error 5");
  EXPECT_EQ(zr::PrintStoppedMessage(std::string(200, 'x'), 101).size(), 70u);  // the longest message
  // A long reason is cut and still closed.
  EXPECT_EQ(zr::PrintStoppedMessage("zr.prn: symbolic link owned by another user", 5),
            "Printing stopped: error 5 (zr.prn: symbolic link owned by another use)");
  EXPECT_EQ(zr::PrintStoppedMessage(std::string(200, 'x'), 101).back(), ')');
}

TEST(FilePrinter, OpensOnFirstWriteAndAppends) {
  TempDir dir;
  {
    zr::FilePrinter printer;
    EXPECT_FALSE(dir.Exists("zr.prn"));  // nothing printed, nothing opened
    ASSERT_TRUE(printer.Write("first\r\n").ok());
    EXPECT_EQ(dir.Read("zr.prn"), "first\r\n");  // each write reaches the file at once
    ASSERT_TRUE(printer.Write("\f\r\n").ok());
  }
  {
    zr::FilePrinter printer;  // a new run: the paper already printed stays
    ASSERT_TRUE(printer.Write("second\r\n").ok());
  }
  EXPECT_EQ(dir.Read("zr.prn"), "first\r\n\f\r\nsecond\r\n");
}

TEST(FilePrinter, StaysInTheFolderItStartedIn) {
  TempDir start;
  zr::FilePrinter printer;
  {
    TempDir elsewhere;  // the current folder changes
    ASSERT_TRUE(printer.Write("here\r\n").ok());
    EXPECT_FALSE(elsewhere.Exists("zr.prn"));
  }
  EXPECT_EQ(start.Read("zr.prn"), "here\r\n");
}

TEST(FilePrinter, FailuresAreReportedWithTheirNumber) {
  zr::FilePrinter full("/dev/full");
  const zr::IoResult result = full.Write("a line that cannot be written\r\n");
  EXPECT_EQ(result.error, zr::kDiskWriteError);
  EXPECT_NE(result.what.find("/dev/full"), std::string::npos);

  TempDir dir;
  zr::FilePrinter missing(dir.Path() + "/no such folder/zr.prn");
  EXPECT_EQ(missing.Write("x").error, zr::kPathNotFound);
}

// Another user's link at the printer's name in a shared folder would have a
// listing appended to a file of the user's.
TEST(FilePrinter, ALinkAnotherUserPlantedIsAPrinterFailureAndOwnLinksWork) {
  if (!zrtest::CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  TempDir dir;
  dir.Write("precious.txt", "the user's own file");
  zrtest::MakeSharedFolder("shared");
  ASSERT_TRUE(zrtest::PlantLinkAsAnotherUser(dir.Path() + "/precious.txt", "shared/zr.prn"));
  zr::FilePrinter planted("shared/zr.prn");
  const zr::IoResult refused = planted.Write("a listing\r\n");
  EXPECT_EQ(refused.error, zr::kAccessDenied);
  EXPECT_EQ(refused.what, "shared/zr.prn: symbolic link owned by another user");
  EXPECT_EQ(dir.Read("precious.txt"), "the user's own file");

  // The user's own zr.prn -> device (here a file standing for it) works.
  dir.Write("device", "");
  ASSERT_EQ(::symlink((dir.Path() + "/device").c_str(), "shared/mine.prn"), 0);
  zr::FilePrinter mine("shared/mine.prn");
  EXPECT_TRUE(mine.Write("a listing\r\n").ok());
  EXPECT_TRUE(mine.Write("more\r\n").ok());
  EXPECT_EQ(dir.Read("device"), "a listing\r\nmore\r\n");
}

// zr.prn may be a pipe (or a device) that takes nothing more: the write then
// waits, but gives up once the program is asked to end, so that the end
// (the rescue of unsaved work) is not held up for ever.
TEST(FilePrinter, AWriteThePrinterDoesNotTakeGivesUpWhenTheProgramIsToEnd) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("zr.prn", 0600), 0);
  const int reader = ::open("zr.prn", O_RDONLY | O_NONBLOCK);  // there, but reading nothing
  ASSERT_GE(reader, 0);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  bool asked = false;
  zr::FilePrinter printer("zr.prn", [&] { return asked = Clock::now() - start > std::chrono::milliseconds(300); });
  // A reader that would give up after some seconds, so that a write that
  // does not look at the request fails this test instead of hanging it.
  std::atomic<bool> done = false;
  std::thread giveUp([reader, &done] {
    for (int k = 0; k < 100 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(reader);
  });
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old {};
  sigaction(SIGPIPE, &ignore, &old);
  const zr::IoResult written = printer.Write(std::string(1 << 20, 'x'));
  const auto took = Clock::now() - start;
  done = true;
  giveUp.join();
  sigaction(SIGPIPE, &old, nullptr);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.error, zr::kDiskWriteError) << written.what;
  EXPECT_TRUE(asked);
  EXPECT_LT(took, std::chrono::seconds(2));
}

TEST(FilePrinter, AFullDiskStopsTheReportWithoutEndingTheProgram) {
  TestApp app;
  zr::FilePrinter full("/dev/full");
  zr::AppContext ctx(app.ui, app.log, full, app.files, app.random);
  FillSmallDataset(ctx.dataset);
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ReportPeople);
  ASSERT_FALSE(app.term.Delays().empty());
  EXPECT_TRUE(ScreenContains(app.term.Delays().back().shown, "Printing stopped: error 101 (/dev/full: "));
}

// The program from start-up: the title screen, then Reports > People in the
// menu, the question answered, and the listing in zr.prn.
class ReportsFromTheMenu : public ::testing::Test {
 protected:
  void Run(std::string_view answer) {
    app.term.Key(tk::key::Enter);  // the title screen
    app.term.Type("RP");            // Reports, People
    app.term.Type(answer).Key(tk::key::Enter);
    zr::StartUp(ctx);
    FillSmallDataset(ctx.dataset);
    zr::EnableItem(ctx, code::Reports);
    zr::RedrawMenu(ctx);
    const std::optional<int16_t> chosen = ctx.menu.Run(app.ui);
    ASSERT_EQ(chosen, std::optional<int16_t>(code::ReportPeople));
    zr::Dispatch(ctx, *chosen);
    EXPECT_EQ(app.term.PendingInputs(), 0u);
  }

  TestApp app;
  zr::FilePrinter printer;  // zr.prn in the test's own folder
  zr::AppContext ctx{app.ui, app.log, printer, app.files, app.random};
};

TEST_F(ReportsFromTheMenu, YesAppendsTheListingToZrPrn) {
  app.dir.Write("zr.prn", "earlier\r\n");
  Run("Y");
  const std::string question = "Ready to print selected people  Confirm: (Y/N) ";
  const tk::Screen& asked = app.term.WaitScreens().back();
  EXPECT_EQ(TextAt(asked, 40 - 47 / 2, 16, 52), question + " [N] ");
  EXPECT_EQ(AttrAt(asked, 40 - 47 / 2, 16), 0x1E);  // the question in the prompt colours
  std::string frame = "\u250C";
  for (int i = 0; i < 52; ++i) frame += "\u2500";
  EXPECT_EQ(TextAt(asked, 40 - 47 / 2 - 1, 15, 54), frame + "\u2510");
  EXPECT_EQ(TextAt(asked, 40 - 47 / 2 + 52, 16, 1), "Y");  // the answer as typed, before Enter
  printer.Write("");
  EXPECT_EQ(app.dir.Read("zr.prn"), "earlier\r\n" + Lines({kFormFeed, "File: small.zr1", " ",
                                                           "Alfred                849- 899 Kings Ruler",
                                                           "  King of Wessex",
                                                           "Cnut                  995-1035 Kings Ruler", " "}));
  EXPECT_TRUE(ScreenContains(app.term.Delays().back().shown, " Printing people "));
}

TEST_F(ReportsFromTheMenu, NoLeavesZrPrnUnopened) {
  Run("N");
  EXPECT_FALSE(app.dir.Exists("zr.prn"));
}

}  // namespace
}  // namespace zrtest
