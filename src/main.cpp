// zr: an interactive study tool for historical timelines.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/log.h"
#include "app/printer.h"
#include "app/random_source.h"
#include "dataset/file_system.h"
#include "dataset/io_error.h"
#include "reports/printer.h"
#include "shell/program.h"
#include "shell/rescue.h"
#include "toolkit/curses_terminal.h"

namespace {

int EndAfterInternalError(tk::CursesTerminal& terminal, zr::AppContext& ctx, const char* what) {
  zr::RescueOutcome rescued;
  try {
    rescued = zr::RescueUnsavedWork(ctx);
  } catch (...) {
    // Out of memory even for that: the terminal still comes back.
  }
  terminal.Restore();
  std::fprintf(stderr, "zr: internal error: %s\n", what);
  if (rescued.needed) std::fprintf(stderr, "zr: %s\n", zr::RescueReport(rescued).c_str());
  return 70;
}

// Ends the printer as the program ends, once the terminal is restored, and
// says on standard error when its destination failed at the end.
class PrinterEnd {
 public:
  explicit PrinterEnd(zr::Printer& printer) : printer_(printer) {}
  ~PrinterEnd() {
    const std::string said = printer_.Finish();
    if (!said.empty()) std::fprintf(stderr, "zr: %s\n", said.c_str());
  }
  PrinterEnd(const PrinterEnd&) = delete;
  PrinterEnd& operator=(const PrinterEnd&) = delete;

 private:
  zr::Printer& printer_;
};

// The printer destination of this run: ZR_PRINTER when set, else zr.prn.
bool ChooseDestination(zr::PrinterDestination& destination) {
  const char* chosen = std::getenv(zr::kPrinterVariable);
  if (!chosen || !*chosen) {
    destination = {zr::DestinationKind::Raw, "zr.prn"};
    return true;
  }
  std::string error;
  if (zr::ParseDestination(chosen, destination, error)) return true;
  std::fprintf(stderr, "zr: %s: %s\n", zr::kPrinterVariable, error.c_str());
  return false;
}

}  // namespace

int main() {
  zr::PrinterDestination destination;
  if (!ChooseDestination(destination)) return 2;
  std::string error;
  auto terminal = tk::CursesTerminal::Start(error);
  if (!terminal) {
    std::fprintf(stderr, "zr: %s\n", error.c_str());
    return 1;
  }
  tk::Ui ui(*terminal, *terminal);
  zr::Log log;
  // A read that waits on a slow file stops when a signal asks the program to end.
  zr::RealFileSystem files([&terminal] { return terminal->HangupSignal() != 0; });
  const std::unique_ptr<zr::Printer> printerOfRun = zr::MakePrinter(destination, zr::Paper::A4, files);
  zr::Printer& printer = *printerOfRun;
  const PrinterEnd printerEnd(printer);
  zr::StdRandomSource random;
  auto ctx = std::make_unique<zr::AppContext>(ui, log, printer, files, random);
  try {
    const int code = zr::RunProgram(*ctx);
    terminal->Restore();
    return code;
  } catch (const zr::RuntimeError& e) {
    terminal->Restore();
    std::printf("%s\n", zr::RuntimeErrorReport(e).c_str());
    return e.code;
  } catch (const zr::ProgramExit& e) {
    terminal->Restore();
    if (!e.message.empty()) std::printf("%s\n", e.message.c_str());
    return e.code;
  } catch (const tk::HangupRequested&) {
    // The terminal is gone, the program was told to end (SIGHUP, SIGTERM,
    // SIGINT, SIGQUIT), or the user left while the terminal was too small:
    // unsaved changes go to a rescue file before the program ends.
    const int signal = terminal->HangupSignal();
    const bool userLeft = signal == 0 && terminal->LeftWhileTooSmall();
    const zr::RescueOutcome rescued = zr::RescueUnsavedWork(*ctx);
    terminal->Restore();
    if (rescued.needed) std::fprintf(stderr, "zr: %s\n", zr::RescueReport(rescued).c_str());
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
