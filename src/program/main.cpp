// zr: an interactive study tool for historical timelines.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/log.h"
#include "app/random_source.h"
#include "dataset/file_system.h"
#include "dataset/io_error.h"
#include "dataset/removal_on_signal.h"
#include "interchange/data_transfer.h"
#include "pictures/printed_pages_pdf.h"
#include "shell/export_command.h"
#include "printer/destinations.h"
#include "printer/printer.h"
#include "shell/command_line.h"
#include "shell/console_line.h"
#include "shell/program.h"
#include "shell/rescue.h"
#include "shell/study_stats.h"
#include "study/clock.h"
#include "text/user_locale.h"
#include "toolkit/term/curses_terminal.h"

namespace {

// Every line for the user goes through PrintLine, which escapes control bytes.
void Complain(const std::string& text) { zr::PrintLine(stderr, "zr: " + text); }

int EndAfterInternalError(tk::CursesTerminal& terminal, zr::AppContext& ctx, const char* what) {
  zr::RescueOutcome rescued;
  try {
    rescued = zr::RescueUnsavedWork(ctx);
  } catch (...) {
    // Out of memory even for that: the terminal still comes back.
  }
  terminal.Restore();
  Complain(std::string("internal error: ") + what);
  if (rescued.needed) Complain(zr::RescueReport(rescued));
  return 70;
}

// --help and --version: the text on standard output; a failed write (a full
// disk, a closed pipe) is an error like any other.
int Answer(const std::string& text) {
  zr::PrintLines(stdout, text);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Complain("cannot write the answer to standard output");
    return 1;
  }
  return 0;
}

// The date under a picture's title: today, or the day SOURCE_DATE_EPOCH
// names (in UTC), so that a build can make the same picture twice.
std::string TodayForTitles() {
  std::time_t now = std::time(nullptr);
  bool utc = false;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end && *end == '\0' && seconds >= 0) {
      now = static_cast<std::time_t>(seconds);
      utc = true;
    }
  }
  std::tm parts{};
  if (utc ? !gmtime_r(&now, &parts) : !localtime_r(&now, &parts)) return {};
  char text[16];
  return std::strftime(text, sizeof text, "%Y-%m-%d", &parts) ? text : "";
}

// --export and --import: the files, then what was done on standard output
// and every warning and error on standard error. The exporter is chosen by
// OUT's extension: a picture of the timeline or the data.
int Transfer(const zr::CommandLine& line) {
  // A signal that ends the program meanwhile takes the temporary output
  // file with it: no half-written file is left, and OUT is as it was.
  zr::RemoveTemporaryFileOnEndSignals();
  zr::RealFileSystem files;
  zr::PictureOptions picture = line.picture;
  picture.date = TodayForTitles();
  zr::TransferOutcome outcome;
  try {
    outcome = line.action == zr::CommandLine::Action::Export
                  ? zr::ExportFile(files, {line.file, line.exportTo, line.force}, picture)
                  : zr::ImportData(files, {line.importFrom, line.file, line.force});
  } catch (const std::bad_alloc&) {
    // Whatever was being made is released on the way here, the temporary
    // output file with it; nothing was written.
    Complain("out of memory while " +
             std::string(line.action == zr::CommandLine::Action::Export ? "exporting " + line.file
                                                                        : "importing " + line.importFrom) +
             "; nothing was written");
    return 1;
  }
  for (const std::string& text : outcome.errors) zr::PrintLine(stderr, text);
  if (outcome.summary.empty()) return outcome.exitCode;
  if (outcome.summaryToStandardError) {
    zr::PrintLine(stderr, outcome.summary);
    return outcome.exitCode;
  }
  zr::PrintLine(stdout, outcome.summary);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Complain("cannot write the answer to standard output");
    return 1;
  }
  return outcome.exitCode;
}

// --stats: the figures on standard output, warnings and errors on standard
// error; the time is the system's.
int Stats(const zr::CommandLine& line) {
  zr::RealFileSystem files;
  const zr::study::SystemClock clock;
  const zr::TransferOutcome outcome = zr::StudyStatsOf(files, line.file, line.studySettings, clock.Now());
  for (const std::string& text : outcome.errors) zr::PrintLine(stderr, text);
  if (outcome.exitCode != 0) return outcome.exitCode;
  zr::PrintLines(stdout, outcome.summary + "\n");
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Complain("cannot write the answer to standard output");
    return 1;
  }
  return 0;
}

// The command line's verdict when it does not start the program, else -1.
int AnswerCommandLine(const zr::CommandLine& line) {
  switch (line.action) {
    case zr::CommandLine::Action::ShowHelp: return Answer(zr::UsageText());
    case zr::CommandLine::Action::ShowVersion: return Answer(zr::VersionText());
    case zr::CommandLine::Action::Refuse:
      Complain(line.error);
      zr::PrintLine(stderr, "Try 'zr --help'.");
      return zr::kUsageExitCode;
    case zr::CommandLine::Action::Export:
    case zr::CommandLine::Action::Import: return Transfer(line);
    case zr::CommandLine::Action::Stats: return Stats(line);
    case zr::CommandLine::Action::Run: break;
  }
  if (!line.file.empty()) {
    if (const std::string problem = zr::StartFileProblem(line.file); !problem.empty()) {
      Complain(problem);
      return 1;
    }
    // The whole file is read once before the screen starts, so that a file
    // the reader refuses (a text file, a bad number, a wrong count) is named
    // here with its line and text rather than ending the program later.
    zr::RealFileSystem files;
    auto checked = std::make_unique<zr::Dataset>();
    if (const auto refused = zr::ReadDatasetFile(files, line.file, *checked)) {
      for (const std::string& text : refused->errors) zr::PrintLine(stderr, text);
      return 1;
    }
  }
  return -1;
}

// Ends the printer as the program ends, once the terminal is restored, and
// says on standard error when its destination failed at the end.
class PrinterEnd {
 public:
  explicit PrinterEnd(zr::Printer& printer) : printer_(printer) {}
  ~PrinterEnd() {
    const std::string said = printer_.Finish();
    if (!said.empty()) Complain(said);
  }
  PrinterEnd(const PrinterEnd&) = delete;
  PrinterEnd& operator=(const PrinterEnd&) = delete;

 private:
  zr::Printer& printer_;
};

// The printer of this run: --printer, else ZR_PRINTER when set, else zr.prn.
// `chosen` tells the user's choice from the default.
bool ChooseDestination(const zr::CommandLine& line, zr::PrinterDestination& destination, bool& chosen) {
  destination = {zr::DestinationKind::Raw, "zr.prn"};
  chosen = true;
  if (line.printerChosen) {
    destination = line.printer;
    return true;
  }
  const char* variable = std::getenv(zr::kPrinterVariable);
  if (!variable || !*variable) {
    chosen = false;  // the default, zr.prn
    return true;
  }
  std::string error;
  if (zr::ParseDestination(variable, destination, error)) return true;
  Complain(std::string(zr::kPrinterVariable) + ": " + error);
  return false;
}

int RunOnTerminal(const zr::CommandLine& line) {
  zr::PrinterDestination destination;
  bool chosen = false;
  if (!ChooseDestination(line, destination, chosen)) return zr::kUsageExitCode;
  std::string error;
  auto terminal = tk::CursesTerminal::Start(error);
  if (!terminal) {
    Complain(error);
    return 1;
  }
  tk::Ui ui(*terminal, *terminal);
  zr::Log log;
  // A read that waits on a slow file, or a print that waits on a printer
  // taking nothing, stops when a signal asks the program to end.
  const auto endRequested = [&terminal] { return terminal->HangupSignal() != 0; };
  zr::RealFileSystem files(endRequested);
  const std::unique_ptr<zr::Printer> printerOfRun =
      zr::MakePrinter(destination, zr::PrintedPagesPdfOn(line.picture.paper), files, endRequested);
  zr::Printer& printer = *printerOfRun;
  printer.NameJobs(chosen);  // a print to a chosen destination says where it went
  const PrinterEnd printerEnd(printer);
  zr::StdRandomSource random;
  auto ctx = std::make_unique<zr::AppContext>(ui, log, printer, files, random);
  try {
    ctx->shell.study = line.studySettings;
    const int code = zr::RunProgram(*ctx, line.file, line.study);
    terminal->Restore();
    return code;
  } catch (const zr::RuntimeError& e) {
    terminal->Restore();
    zr::PrintLine(stdout, zr::RuntimeErrorReport(e));
    std::fflush(stdout);  // the report first, then what it means
    Complain(zr::RuntimeErrorExplanation(e));
    return e.code;
  } catch (const zr::ProgramExit& e) {
    terminal->Restore();
    if (!e.message.empty()) {
      if (e.onStandardError)
        Complain(e.message);
      else
        zr::PrintLine(stdout, e.message);
    }
    return e.code;
  } catch (const tk::HangupRequested&) {
    // The terminal is gone, the program was told to end (SIGHUP, SIGTERM,
    // SIGINT, SIGQUIT), or the user left while the terminal was too small:
    // unsaved changes go to a rescue file before the program ends.
    const int signal = terminal->HangupSignal();
    const bool userLeft = signal == 0 && terminal->LeftWhileTooSmall();
    const zr::RescueOutcome rescued = zr::RescueUnsavedWork(*ctx);
    terminal->Restore();
    if (rescued.needed) Complain(zr::RescueReport(rescued));
    if (userLeft) return 0;
    return 128 + (signal ? signal : 1);
  } catch (const std::exception& e) {
    // Nothing else should get here; if it does, unsaved changes are rescued
    // and the terminal comes back first so that the message can be read.
    return EndAfterInternalError(*terminal, *ctx, e.what());
  } catch (...) {
    return EndAfterInternalError(*terminal, *ctx, "unknown exception");
  }
}

}  // namespace

// Read by the leak checker of a sanitizer build, nothing else: fontconfig
// keeps its configuration and caches for the whole process (see
// tests/lsan.supp, which the test programs use).
extern "C" const char* __lsan_default_suppressions();   // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options();   // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "print_suppressions=0";
}

namespace {

// A write past the file size limit (SIGXFSZ) or into a pipe nobody reads
// any more (SIGPIPE) fails with EFBIG or EPIPE instead of killing the
// program, in every path: the failure is reported and nothing half-written
// stays. A child process (a printer command) gets both back to their
// default between fork and exec.
void IgnoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreWriteSignals();
  // The locale decides which bytes are characters in what zr writes; its
  // numbers keep the decimal point whatever the locale (pictures, the study
  // file), since they are read back and by other programs.
  zr::TakeUserLocale();
  const std::vector<std::string> arguments =
      argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  const zr::CommandLine line = zr::ParseCommandLine(arguments);
  if (const int code = AnswerCommandLine(line); code >= 0) return code;
  return RunOnTerminal(line);
}
