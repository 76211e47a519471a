// The Reports menu: listings and charts on the printer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "reports/charts.h"
#include "reports/listings.h"

namespace zr {

// What a print command shows: the question asked before it prints and the
// message shown while a listing prints (the charts show their own).
struct ReportTexts {
  std::string_view prompt;
  std::string_view progress;
};

// What sets a listing apart besides its body: the whole file's progress
// message ends in the file's name; the ages listing is refused with a message
// while no event is current.
enum class ListingExtra : uint8_t { None, FileNameInProgress, NeedsCurrentEvent };

// One listing of the Reports menu: the function that writes its body after
// the page header, and its extra.
struct Listing {
  ListingBody body;
  ListingExtra extra = ListingExtra::None;
};

// Asks "<prompt>  Confirm: (Y/N) " and, on Y, prints the listing or the
// chart. A printer that fails stops the print with a message naming the
// error; the dataset is never touched. A print to a destination the user
// chose ends with a message naming it (Printer::JobPlace).
void PrintReport(AppContext& ctx, ReportTexts texts, Listing listing);
void PrintReport(AppContext& ctx, ReportTexts texts, ChartKind chart);

// The message shown when a print stops on a failed write.
std::string PrintStoppedMessage(const std::string& what, int error);

// The message after a print to a chosen destination: "Printed to " and the
// place, cut to fit the message window.
std::string PrintedToMessage(const std::string& place);

}  // namespace zr
