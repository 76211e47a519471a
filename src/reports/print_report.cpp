#include "reports/print_report.h"

#include <functional>

#include "app/message.h"
#include "reports/line_output.h"

namespace zr {
namespace {

// The message window holds 70 characters. A longer file name keeps its end,
// which names the file, behind "...".
constexpr size_t kMessageRoom = 70;
std::string NameThatFits(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  return "..." + name.substr(name.size() - (room - 3));
}

// Asks the question and, on Y, prints: a failed write stops the print with
// a message, and the program goes on.
void AskAndPrint(AppContext& ctx, std::string_view prompt, const std::function<void()>& print) {
  if (!AskYesNo(ctx, std::string(prompt) + "  Confirm: (Y/N) ")) return;
  try {
    print();
    // A destination that makes whole documents writes one for every print.
    if (IoResult ended = ctx.printer.EndJob(); !ended.ok()) throw PrintStopped{std::move(ended)};
    if (const std::string place = ctx.printer.JobPlace(); !place.empty())
      ShowMessage(ctx, PrintedToMessage(place), ctx.shell.messageSeconds);
  } catch (const PrintStopped& stopped) {
    ShowMessage(ctx, PrintStoppedMessage(stopped.failure.what, stopped.failure.error),
                static_cast<int16_t>(ctx.shell.messageSeconds * 3));
  }
}

}  // namespace

std::string PrintStoppedMessage(const std::string& what, int error) {
  std::string message = "Printing stopped: error " + std::to_string(error);
  if (what.empty()) return message;
  // The message window with its frame fits 70 characters on the screen; a
  // reason too long for it is cut, and its closing parenthesis kept.
  constexpr size_t kLongest = 70;
  const size_t room = kLongest - message.size() - 3;  // " (" and ")"
  message += " (" + what.substr(0, room) + ")";
  return message;
}

std::string PrintedToMessage(const std::string& place) {
  const std::string message = "Printed to ";
  const size_t room = kMessageRoom - message.size();
  // A command keeps its start, which names it; a file keeps its end.
  if (place.starts_with('|') && place.size() > room) return message + place.substr(0, room - 3) + "...";
  return message + NameThatFits(place, room);
}

void PrintReport(AppContext& ctx, ReportTexts texts, Listing listing) {
  // The ages listing is about one event; without one there is nothing to list.
  if (listing.extra == ListingExtra::NeedsCurrentEvent && !HasCurrentEvent(ctx.dataset)) {
    ShowMessage(ctx, "No current event: pick one under Select Events",
                static_cast<int16_t>(ctx.shell.messageSeconds * 2));
    return;
  }
  AskAndPrint(ctx, texts.prompt, [&] {
    LineOutput out(ctx.printer);
    PrintPageHeader(out, ctx.dataset);
    std::string message(texts.progress);
    if (listing.extra == ListingExtra::FileNameInProgress)
      message += NameThatFits(ctx.dataset.fileName, kMessageRoom - message.size());
    ShowMessage(ctx, message, ctx.shell.messageSeconds);
    listing.body(out, ctx.dataset);
  });
}

void PrintReport(AppContext& ctx, ReportTexts texts, ChartKind chart) {
  AskAndPrint(ctx, texts.prompt, [&] { PrintChart(ctx, chart); });
}

}  // namespace zr
