#include "reports/print_report.h"

#include <optional>
#include <string_view>

#include "app/command_codes.h"
#include "app/message.h"
#include "reports/charts.h"
#include "reports/line_output.h"
#include "reports/listings.h"

namespace zr {
namespace {

struct ReportTexts {
  int16_t code;
  std::string_view prompt;
  std::string_view progress;  // empty for the charts, which show their own
};

constexpr ReportTexts kReports[] = {
    {code::ReportAll, "Ready to print all", "Printing "},
    {code::ReportPeople, "Ready to print selected people", "Printing people"},
    {code::ReportFactions, "Ready to print people by faction", "Printing people by faction"},
    {code::ReportVocations, "Ready to print people by vocation", "Printing people by vocation"},
    {code::ReportEvents, "Ready to print selected events", "Printing events"},
    {code::ReportGroups, "Ready to print events by group", "Printing events by group"},
    {code::ReportNations, "Ready to print events by nation", "Printing events by nation"},
    {code::ReportAges, "Ready to print ages at current event", "Printing of ages at current event"},
    {code::ChartPeople, "Ready to print people chart (70 years per page)", ""},
    {code::ChartEvents, "Ready to print events chart (70 years per page)", ""},
};

std::optional<ReportTexts> TextsOf(int16_t c) {
  for (const ReportTexts& texts : kReports)
    if (texts.code == c) return texts;
  return std::nullopt;
}

// The message window holds 70 characters. A longer file name keeps its end,
// which names the file, behind "...".
constexpr size_t kMessageRoom = 70;
std::string NameThatFits(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  return "..." + name.substr(name.size() - (room - 3));
}

bool IsChart(int16_t c) { return c == code::ChartPeople || c == code::ChartEvents; }

void PrintReportBody(AppContext& ctx, int16_t c, std::string_view progress) {
  if (IsChart(c)) {
    PrintChart(ctx, c);
    return;
  }
  LineOutput out(ctx.printer);
  PrintPageHeader(out, ctx.dataset);
  std::string message(progress);
  if (c == code::ReportAll) message += NameThatFits(ctx.dataset.fileName, kMessageRoom - message.size());
  ShowMessage(ctx, message, ctx.shell.messageSeconds);
  PrintListing(out, ctx.dataset, c);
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

void PrintReport(AppContext& ctx, int16_t c) {
  const std::optional<ReportTexts> texts = TextsOf(c);
  if (!texts) return;
  // The ages listing is about one event; without one there is nothing to list.
  if (c == code::ReportAges && !HasCurrentEvent(ctx.dataset)) {
    ShowMessage(ctx, "No current event: pick one under Select Events",
                static_cast<int16_t>(ctx.shell.messageSeconds * 2));
    return;
  }
  if (!AskYesNo(ctx, std::string(texts->prompt) + "  Confirm: (Y/N) ")) return;
  try {
    PrintReportBody(ctx, c, texts->progress);
    // A destination that makes whole documents writes one for every print.
    if (IoResult ended = ctx.printer.EndJob(); !ended.ok()) throw PrintStopped{std::move(ended)};
    if (const std::string place = ctx.printer.JobPlace(); !place.empty())
      ShowMessage(ctx, PrintedToMessage(place), ctx.shell.messageSeconds);
  } catch (const PrintStopped& stopped) {
    ShowMessage(ctx, PrintStoppedMessage(stopped.failure.what, stopped.failure.error),
                static_cast<int16_t>(ctx.shell.messageSeconds * 3));
  }
}

}  // namespace zr
