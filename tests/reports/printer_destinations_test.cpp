// The printer destinations: the raw bytes translated to UTF-8 text, the PDF
// of the printed pages, a pipe to a command, and each of them failing.
#include "printer/destinations.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>

#include "app/command_codes.h"
#include "pictures/printed_pages_pdf.h"
#include "printer/printed_text.h"
#include "report_fixture.h"
#include "reports/print_report.h"
#include "shell/program.h"
#include "support/planted_link.h"
#include "support/screen_text.h"

namespace zrtest {
namespace {

namespace code = zr::code;

TEST(PrintedText, IsTheRawBytesTranslated) {
  struct Case {
    std::string raw;
    std::string text;
  };
  const Case cases[] = {
      {"File: a.zr1\r\n \r\n", "File: a.zr1\n \n"},
      {"\f\r\nFile: a.zr1\r\n", "\f\nFile: a.zr1\n"},
      {"[1010 Caf\x82 ----]1050\r\n", "[1010 Caf\xC3\xA9 ----]1050\n"},
      {"\xDA\xC4\xBF\xB3\xC0\xD9 \xDB\xDC\xDF\xB0\xB1\xB2", "┌─┐│└┘ █▄▀░▒▓"},
      {"\x04\x01\x7F", "♦☺⌂"},  // the PC glyphs of control codes, as the screen shows them
      {"over\rprint\r\n", "over\rprint\n"},
  };
  for (const Case& c : cases) {
    zr::PrintedText text;
    EXPECT_EQ(text.Translate(c.raw) + text.Finish(), c.text) << c.raw;
  }
  // A line end split between two writes is still one line end.
  zr::PrintedText split;
  std::string out = split.Translate("one\r");
  out += split.Translate("\ntwo\r");
  out += split.Finish();
  EXPECT_EQ(out, "one\ntwo\r");
}

TEST(PrintedPages, AreWhatPaperShows) {
  using Pages = std::vector<zr::PrintedPage>;
  struct Case {
    std::string raw;
    Pages pages;
  };
  const std::string long80(80, 'x');
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {{"a", "b"}}},
      // A listing's header feeds first: its first page is the one after it,
      // beginning with the line the form feed's line end moves down.
      {"\f\r\nFile: a\r\n \r\n\f\r\n", {{"", "File: a", " "}}},
      {"one\r\n\f\r\ntwo\r\n", {{"one"}, {"", "two"}}},
      {"\f\r\n\f\r\n  \r\n\f\r\n", {}},  // blank pages eject nothing
      {long80 + "yz\r\n", {{long80, "yz"}}},
      {long80 + "\r\n", {{long80}}},
      {"\xC4\xDB\r\n", {{"─█"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(zr::PrintedPages(c.raw), c.pages) << c.raw;
  // A page longer than the paper goes on on the next sheet.
  std::string many;
  for (int n = 1; n <= 70; ++n) many += std::to_string(n) + "\r\n";
  const Pages pages = zr::PrintedPages(many);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[0].back(), "66");
  EXPECT_EQ(pages[1], (zr::PrintedPage{"67", "68", "69", "70"}));
}

TEST(PrinterDestination, IsChosenByItsForm) {
  struct Case {
    const char* value;
    zr::DestinationKind kind;
    const char* target;
  };
  const Case cases[] = {
      {"zr.prn", zr::DestinationKind::Raw, "zr.prn"},
      {"/dev/usb/lp0", zr::DestinationKind::Raw, "/dev/usb/lp0"},
      {"out.txt", zr::DestinationKind::Text, "out.txt"},
      {"OUT.TXT", zr::DestinationKind::Text, "OUT.TXT"},
      {"reports.pdf", zr::DestinationKind::Pdf, "reports.pdf"},
      {"reports.pdf.prn", zr::DestinationKind::Raw, "reports.pdf.prn"},
      {"|lpr -o raw", zr::DestinationKind::Pipe, "lpr -o raw"},
      {"|  cat >x", zr::DestinationKind::Pipe, "cat >x"},
  };
  for (const Case& c : cases) {
    zr::PrinterDestination destination;
    std::string error;
    ASSERT_TRUE(zr::ParseDestination(c.value, destination, error)) << c.value;
    EXPECT_EQ(destination.kind, c.kind) << c.value;
    EXPECT_EQ(destination.target, c.target) << c.value;
  }
  for (const char* bad : {"", "|", "|   "}) {
    zr::PrinterDestination destination;
    std::string error;
    EXPECT_FALSE(zr::ParseDestination(bad, destination, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

// A small dataset whose listing and chart use glyphs beyond ASCII.
void FillFixture(zr::Dataset& d) {
  d.fileName = "rome.zr1";
  d.loaded = true;
  d.factions[1].name = "Republic";
  d.vocations[1].name = "Orator \xDB\xDB";
  AddPerson(d, "Cicero", -106, -43).description1 = "Consul \xC4\xC4 writer";
  AddPerson(d, "Caf\x82 owner", -80, -20);
  AddEvent(d, "Ides of March", -44, -44);
  d.currentEvent = 1;
  for (zr::CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (auto& entry : table->entries) entry.selected = true;
}

// Prints the reports of `codes` on `printer`, answering yes to each; returns
// the messages shown for 3 seconds (a stopped print).
std::vector<std::string> PrintOn(zr::Printer& printer, const std::vector<int16_t>& codes) {
  TestApp app;
  zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
  FillFixture(ctx.dataset);
  std::vector<std::string> stopped;
  for (int16_t c : codes) {
    app.term.Type("Y").Key(tk::key::Enter);
    zr::Dispatch(ctx, c);
    for (const auto& delay : app.term.Delays())
      if (delay.milliseconds == 3000) stopped.push_back(RowText(delay.shown, 16));
    app.term.ForgetHistory();
  }
  EXPECT_FALSE(ctx.dataset.dirty);
  return stopped;
}

std::string RawBytesOf(const std::vector<int16_t>& codes) {
  zr::MemoryPrinter raw;
  PrintOn(raw, codes);
  return raw.Text();
}

TEST(TextDestination, IsTheRawFormTranslatedAndAppended) {
  TempDir dir;
  const std::vector<int16_t> jobs = {code::ReportAll, code::ChartPeople};
  const std::string raw = RawBytesOf(jobs);
  zr::PrintedText translate;
  const std::string expected = translate.Translate(raw);
  ASSERT_NE(expected.find("Orator ██"), std::string::npos);
  {
    zr::TextPrinter printer("out.txt");
    EXPECT_TRUE(PrintOn(printer, jobs).empty());
    EXPECT_EQ(dir.Read("out.txt"), expected);  // each job is in the file as soon as it is printed
  }
  {
    zr::TextPrinter printer("out.txt");
    PrintOn(printer, {code::ReportPeople});
  }
  EXPECT_EQ(dir.Read("out.txt"), expected + zr::PrintedText().Translate(RawBytesOf({code::ReportPeople})));
  EXPECT_EQ(dir.Read("out.txt").find('\r'), std::string::npos);
}

// The text pdftotext reads on one page, laid out on the page's character grid.
std::vector<std::string> PdfPageText(const std::string& pdf, int page, zr::Paper paper) {
  const zr::PrintedPageGeometry g = zr::PrintedPageGeometryOf(paper);
  char pitch[32];
  std::snprintf(pitch, sizeof pitch, "%.6f", g.pitch);
  const std::string command = "pdftotext -q -layout -fixed " + std::string(pitch) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " '" + pdf + "' -";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_TRUE(pipe) << command;
  std::string text;
  char buffer[4096];
  size_t got = 0;
  while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  if (pipe) {
    EXPECT_EQ(::pclose(pipe), 0) << command;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A page as text is compared without the margin pdftotext keeps on the left
// (whole columns of blanks), trailing blanks, and the blank lines above the
// first and below the last printed line, which have no position of their own
// in a PDF.
std::vector<std::string> Normalised(std::vector<std::string> lines, size_t leftMargin) {
  for (std::string& line : lines) {
    if (line.find('\f') != std::string::npos) line.erase(line.find('\f'), 1);
    line.erase(0, std::min(leftMargin, line.find_first_not_of(' ')));
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

size_t PdfPages(const std::string& bytes) {
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<size_t>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

void ExpectPdfHoldsThePages(const TempDir& dir, const std::string& name, const std::string& raw, zr::Paper paper) {
  const std::vector<zr::PrintedPage> pages = zr::PrintedPages(raw);
  const std::string pdf = dir.Read(name);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  ASSERT_NE(pdf.find("%%EOF"), std::string::npos);
  ASSERT_EQ(PdfPages(pdf), pages.size());
  const zr::PrintedPageGeometry g = zr::PrintedPageGeometryOf(paper);
  const auto margin = static_cast<size_t>(std::lround(g.left / g.pitch));
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(Normalised(PdfPageText(dir.Path() + "/" + name, static_cast<int>(p + 1), paper), margin),
              Normalised(pages[p], 0))
        << "page " << p + 1;
  }
}

TEST(PdfDestination, HoldsEveryPrintedPageAndIsCompleteAfterEachJob) {
  TempDir dir;
  dir.Write("reports.pdf", "an old file of another run");
  zr::RealFileSystem files;
  zr::PdfPrinter printer("reports.pdf", zr::PrintedPagesPdfOn(zr::Paper::A4), files);
  TestApp app;
  zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
  FillFixture(ctx.dataset);

  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ReportAll);
  const std::string all = RawBytesOf({code::ReportAll});
  ASSERT_EQ(zr::PrintedPages(all).size(), 4u);
  ExpectPdfHoldsThePages(dir, "reports.pdf", all, zr::Paper::A4);

  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ChartPeople);
  const std::string both = RawBytesOf({code::ReportAll, code::ChartPeople});
  ASSERT_GT(zr::PrintedPages(both).size(), 4u);
  ExpectPdfHoldsThePages(dir, "reports.pdf", both, zr::Paper::A4);
  EXPECT_FALSE(ctx.dataset.dirty);
}

// A PDF destination that is the user's own link to a device is written into
// through it: the device stays a device.
TEST(PdfDestination, ThroughTheUsersLinkToADeviceWritesIntoIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs the superuser";
  TempDir dir;
  const std::string device = dir.Path() + "/null";
  const std::string link = dir.Path() + "/reports.pdf";
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  std::filesystem::create_symlink("null", link);
  zr::RealFileSystem files;
  zr::PdfPrinter printer(link, zr::PrintedPagesPdfOn(zr::Paper::A4), files);
  TestApp app;
  zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
  FillFixture(ctx.dataset);
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ReportAll);
  struct stat st {};
  ASSERT_EQ(::lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_NE(entry.path().filename().string().rfind(".zr-save-", 0), 0u) << entry.path();
  EXPECT_EQ(printer.Finish(), "");
}

// A print to a destination the user chose ends with a one-second message
// naming it (a PDF with the pages the job added); the default zr.prn, not
// chosen, says nothing after the print.
TEST(ChosenDestination, APrintEndsWithAMessageSayingWhereItWent) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<zr::Printer>(zr::FileSystem&)> make;
    bool chosen;
    std::vector<std::string> messages;  // after each of two prints, "" for none
  };
  const std::vector<Case> cases = {
      {"pdf", [](zr::FileSystem& f) { return std::make_unique<zr::PdfPrinter>("reports.pdf", zr::PrintedPagesPdfOn(zr::Paper::A4), f); },
       true, {"Printed to reports.pdf (pages 1-4)", "Printed to reports.pdf (page 5)"}},
      {"pipe", [](zr::FileSystem&) { return std::make_unique<zr::PipePrinter>("cat > piped.prn"); }, true,
       {"Printed to |cat > piped.prn", "Printed to |cat > piped.prn"}},
      {"text", [](zr::FileSystem&) { return std::make_unique<zr::TextPrinter>("out.txt"); }, true,
       {"Printed to out.txt", "Printed to out.txt"}},
      {"raw", [](zr::FileSystem&) { return std::make_unique<zr::FilePrinter>("other.prn"); }, true,
       {"Printed to other.prn", "Printed to other.prn"}},
      {"default", [](zr::FileSystem&) { return std::make_unique<zr::FilePrinter>(); }, false, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    zr::RealFileSystem files;
    const std::unique_ptr<zr::Printer> printer = c.make(files);
    printer->NameJobs(c.chosen);
    TestApp app;
    zr::AppContext ctx(app.ui, app.log, *printer, app.files, app.random);
    FillFixture(ctx.dataset);
    const int16_t jobs[] = {code::ReportAll, code::ReportPeople};
    for (size_t j = 0; j < 2; ++j) {
      app.term.Type("Y").Key(tk::key::Enter);
      const size_t before = app.term.Delays().size();
      zr::Dispatch(ctx, jobs[j]);
      const auto& delays = app.term.Delays();
      ASSERT_EQ(delays.size(), before + (c.messages[j].empty() ? 1u : 2u)) << "job " << j;
      if (c.messages[j].empty()) continue;
      const std::string& m = c.messages[j];
      EXPECT_EQ(delays.back().milliseconds, 1000);
      const int n = static_cast<int>(m.size());
      EXPECT_EQ(TextAt(delays.back().shown, 40 - n / 2 + 1, 16, n), m) << "job " << j;
    }
  }
}

TEST(ChosenDestination, ALongPlaceIsCutToFitTheMessageWindow) {
  const std::string longFile = "reports/" + std::string(80, 'r') + ".pdf (page 2)";
  EXPECT_EQ(zr::PrintedToMessage(longFile), "Printed to ..." + longFile.substr(longFile.size() - 56));
  const std::string longCommand = "|lpr -P " + std::string(80, 'p');
  EXPECT_EQ(zr::PrintedToMessage(longCommand), "Printed to " + longCommand.substr(0, 56) + "...");
  EXPECT_EQ(zr::PrintedToMessage(longCommand).size(), 70u);
  EXPECT_EQ(zr::PrintedToMessage("|lpr"), "Printed to |lpr");
}

TEST(PdfDestination, FitsEightyColumnsToLetterToo) {
  TempDir dir;
  zr::RealFileSystem files;
  zr::PdfPrinter printer("letter.pdf", zr::PrintedPagesPdfOn(zr::Paper::Letter), files);
  EXPECT_TRUE(PrintOn(printer, {code::ChartPeople}).empty());
  ExpectPdfHoldsThePages(dir, "letter.pdf", RawBytesOf({code::ChartPeople}), zr::Paper::Letter);
  EXPECT_NE(dir.Read("letter.pdf").find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  for (zr::Paper paper : {zr::Paper::A4, zr::Paper::Letter}) {
    const zr::PrintedPageGeometry g = zr::PrintedPageGeometryOf(paper);
    EXPECT_GE(g.left, 24);
    EXPECT_NEAR(g.left * 2 + 80 * g.pitch, g.width, 1e-9);
    EXPECT_GE(g.top, 18);
    EXPECT_LE(g.top + 66 * g.lineHeight, g.height - 18 + 1e-9);
    EXPECT_LE(g.fontSize, g.lineHeight);
  }
}

TEST(PipeDestination, GetsTheRawBytesAndIsClosedAtTheEnd) {
  TempDir dir;
  const std::vector<int16_t> jobs = {code::ReportAll, code::ChartPeople};
  zr::PipePrinter printer("cat > '" + dir.Path() + "/piped.prn'");
  EXPECT_TRUE(PrintOn(printer, jobs).empty());
  EXPECT_EQ(printer.Finish(), "");
  EXPECT_EQ(dir.Read("piped.prn"), RawBytesOf(jobs));
}

TEST(PipeDestination, TheCommandGetsEverySignalAtItsDefaultAndASessionOfItsOwn) {
  TempDir dir;
  // As the program has them: SIGPIPE ignored, and here SIGINT ignored and
  // SIGTERM blocked too.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction oldPipe {};
  struct sigaction oldInt {};
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigaction(SIGINT, &ignore, &oldInt);
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigset_t oldMask;
  pthread_sigmask(SIG_BLOCK, &term, &oldMask);
  {
    zr::PipePrinter printer("cd '" + dir.Path() +
                            "' && grep -E '^Sig(Ign|Blk)' /proc/self/status > signals.txt && "
                            "cut -d' ' -f1,6 /proc/$$/stat > session.txt; cat > /dev/null");
    ASSERT_TRUE(printer.Write("x\r\n").ok());
    EXPECT_EQ(printer.Finish(), "");
  }
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  // The masks of signals 1 to 31; above them lie the C library's own.
  std::smatch m;
  const std::string signals = dir.Read("signals.txt");
  ASSERT_TRUE(std::regex_search(signals, m, std::regex("SigBlk:\t([0-9a-f]{16})\nSigIgn:\t([0-9a-f]{16})"))) << signals;
  EXPECT_EQ(std::stoull(m[1], nullptr, 16) & 0x7FFFFFFF, 0u) << signals;
  EXPECT_EQ(std::stoull(m[2], nullptr, 16) & 0x7FFFFFFF, 0u) << signals;
  const std::string session = dir.Read("session.txt");
  const size_t blank = session.find(' ');
  ASSERT_NE(blank, std::string::npos) << session;
  EXPECT_EQ(session.substr(0, blank) + "\n", session.substr(blank + 1));  // the shell leads its session
}

TEST(PipeDestination, ACommandThatFailsStopsThePrintWithAMessageAndTheProgramGoesOn) {
  TempDir dir;
  struct Case {
    const char* command;
    std::vector<int16_t> jobs;
    const char* message;
  };
  // The chart of a long span is more than a pipe holds, so the write itself
  // meets the command's end; a short listing finds it at the end of the job.
  const Case cases[] = {
      {"echo no such printer >&2; exit 3",
       {code::ReportPeople},
       "Printing stopped: error 101 (|echo: exit 3: no such printer)"},
      {"head -c 10 >/dev/null; exit 4", {code::ChartEvents}, "Printing stopped: error 101 (|head: exit 4)"},
      {"true", {code::ReportAll}, "Printing stopped: error 101 (|true: stopped reading)"},
      {"kill -9 $$", {code::ReportPeople}, "Printing stopped: error 101 (|kill: signal 9)"},
  };
  for (const Case& c : cases) {
    zr::PipePrinter printer(c.command, std::chrono::milliseconds(10000));
    TestApp app;
    zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
    FillFixture(ctx.dataset);
    if (c.jobs.front() == code::ChartEvents) AddEvent(ctx.dataset, "Much later", 9000, 9100);
    const std::string before = ctx.dataset.Person(1).name;
    app.term.Type("Y").Key(tk::key::Enter);
    zr::Dispatch(ctx, c.jobs.front());
    const auto& last = app.term.Delays().back();
    EXPECT_EQ(last.milliseconds, 3000) << c.command;
    EXPECT_NE(RowText(last.shown, 16).find(c.message), std::string::npos) << RowText(last.shown, 16);
    EXPECT_EQ(ctx.dataset.Person(1).name, before);
    EXPECT_FALSE(ctx.dataset.dirty);
  }
}

TEST(PipeDestination, AfterAFailureTheNextPrintStartsTheCommandAgain) {
  TempDir dir;
  // Fails the first time it runs, takes everything the second.
  const std::string ran = dir.Path() + "/ran";
  zr::PipePrinter printer(
      "if [ -e '" + ran + "' ]; then cat >> '" + dir.Path() + "/got.prn'; else touch '" + ran + "'; exit 5; fi",
      std::chrono::milliseconds(2000));
  std::vector<std::string> stopped = PrintOn(printer, {code::ReportPeople, code::ReportPeople});
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_NE(stopped[0].find("(|if: exit 5)"), std::string::npos) << stopped[0];
  EXPECT_EQ(printer.Finish(), "");
  EXPECT_EQ(dir.Read("got.prn"), RawBytesOf({code::ReportPeople}));
}

TEST(PipeDestination, ACommandThatFailsAtTheEndIsReportedThen) {
  TempDir dir;
  zr::PipePrinter printer("cat > /dev/null; echo paper jam >&2; exit 2");
  ASSERT_TRUE(printer.Write("page\r\n").ok());
  ASSERT_TRUE(printer.EndJob().ok());  // still reading: the job is done
  EXPECT_EQ(printer.Finish(), "printer |cat > /dev/null; echo paper jam >&2; exit 2: exit 2: paper jam");
}

TEST(PipeDestination, AGoneCommandNeverEndsTheProgramWithSigpipe) {
  // SIGPIPE at its default, as before the program ignores it.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  struct sigaction old {};
  sigaction(SIGPIPE, &byDefault, &old);
  zr::PipePrinter printer("exit 0", std::chrono::milliseconds(10000));
  ASSERT_TRUE(printer.Write("x").ok() || true);
  ASSERT_TRUE(printer.EndJob().ok() || true);
  // However the first write went, the command is gone now: writing again
  // fails with a message instead of killing this process.
  zr::IoResult again;
  for (int k = 0; k < 3 && again.ok(); ++k) again = printer.Write(std::string(100000, 'x'));
  EXPECT_FALSE(again.ok());
  sigaction(SIGPIPE, &old, nullptr);
}

// A command that takes nothing (it never reads, or its printer is stuck)
// must not hold the program once it is asked to end: the write gives up, the
// print stops, and the program can rescue its work and end.
TEST(PipeDestination, AWriteTheCommandDoesNotTakeGivesUpWhenTheProgramIsToEnd) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto endAfter = [start] { return Clock::now() - start > std::chrono::milliseconds(300); };
  zr::PipePrinter printer("sleep 8", std::chrono::milliseconds(200), endAfter);
  const zr::IoResult written = printer.Write(std::string(1 << 20, 'x'));  // far more than a pipe holds
  const auto took = Clock::now() - start;
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.error, 101) << written.what;
  // The wait ends at the request, plus the second the end of the command is
  // waited for; the command itself would take eight.
  EXPECT_GE(took, std::chrono::milliseconds(300));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
}

// Without a request to end, a command that reads slowly gets every byte.
TEST(PipeDestination, ASlowCommandStillGetsEveryByte) {
  TempDir dir;
  zr::PipePrinter printer("sleep 0.3; cat > '" + dir.Path() + "/slow.prn'", std::chrono::milliseconds(200),
                          [] { return false; });
  std::string bytes;
  for (int k = 0; bytes.size() < 300000; ++k) bytes += "line " + std::to_string(k) + "\r\n";
  ASSERT_TRUE(printer.Write(bytes).ok());
  EXPECT_EQ(printer.Finish(), "");
  EXPECT_EQ(dir.Read("slow.prn"), bytes);
}

TEST(FailingDestination, OfEachKindStopsThePrintWithAMessage) {
  TempDir dir;
  zr::RealFileSystem files;
  zr::TextPrinter text("no/such/folder/out.txt");
  zr::PdfPrinter pdf("no/such/folder/out.pdf", zr::PrintedPagesPdfOn(zr::Paper::A4), files);
  zr::FilePrinter raw("no/such/folder/out.prn");
  struct Case {
    zr::Printer* printer;
    const char* message;
  };
  const Case cases[] = {
      {&text, "Printing stopped: error 3 (no/such/folder/out.txt: No such file or di)"},
      {&pdf, "Printing stopped: error 3 (no/such/folder/out.pdf: create: No such fi)"},
      {&raw, "Printing stopped: error 3 (no/such/folder/out.prn: No such file or di)"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> stopped = PrintOn(*c.printer, {code::ReportAll, code::ChartPeople});
    ASSERT_EQ(stopped.size(), 2u) << c.message;  // each print stops; the next one tries again
    EXPECT_NE(stopped[0].find(c.message), std::string::npos) << stopped[0];
  }
}

// A link another user planted at the name in a shared folder is refused, as
// for the raw printer file; the user's own links are followed.
TEST(PathDestination, RefusesALinkAnotherUserPlanted) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  TempDir dir;
  dir.Write("precious.txt", "the user's own file");
  MakeSharedFolder("shared");
  zr::RealFileSystem files;
  for (const char* name : {"shared/out.txt", "shared/out.pdf"}) {
    ASSERT_TRUE(PlantLinkAsAnotherUser(dir.Path() + "/precious.txt", name));
    zr::TextPrinter text(name);
    zr::PdfPrinter pdf(name, zr::PrintedPagesPdfOn(zr::Paper::A4), files);
    zr::Printer& printer = std::string(name).ends_with(".pdf") ? static_cast<zr::Printer&>(pdf) : text;
    zr::IoResult refused = printer.Write("a listing\r\n");
    if (refused.ok()) refused = printer.EndJob();
    EXPECT_EQ(refused.error, zr::kAccessDenied) << name;
    EXPECT_NE(refused.what.find(std::string(name) + ": "), std::string::npos) << refused.what;
    EXPECT_NE(refused.what.find("symbolic link owned by another user"), std::string::npos) << refused.what;
    EXPECT_EQ(dir.Read("precious.txt"), "the user's own file");
  }
  ASSERT_EQ(::symlink((dir.Path() + "/mine.txt").c_str(), "shared/mine.txt"), 0);
  zr::TextPrinter mine("shared/mine.txt");
  EXPECT_TRUE(mine.Write("a listing\r\n").ok());
  EXPECT_EQ(dir.Read("mine.txt"), "a listing\n");
}

TEST(PdfDestination, KeepsWhatItCouldNotWriteForTheNextJob) {
  TempDir dir;
  const std::string out = dir.Path() + "/out";
  std::filesystem::create_directory(out);
  zr::RealFileSystem files;
  zr::PdfPrinter printer("out/reports.pdf", zr::PrintedPagesPdfOn(zr::Paper::A4), files);
  TestApp app;
  zr::AppContext ctx(app.ui, app.log, printer, app.files, app.random);
  FillFixture(ctx.dataset);
  std::filesystem::remove(out);  // the folder goes away
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ReportAll);
  ASSERT_FALSE(app.term.Delays().empty());
  EXPECT_EQ(app.term.Delays().back().milliseconds, 3000);
  std::filesystem::create_directory(out);  // and comes back
  app.term.Type("Y").Key(tk::key::Enter);
  zr::Dispatch(ctx, code::ChartPeople);
  ExpectPdfHoldsThePages(dir, "out/reports.pdf", RawBytesOf({code::ReportAll, code::ChartPeople}), zr::Paper::A4);
}

}  // namespace
}  // namespace zrtest
