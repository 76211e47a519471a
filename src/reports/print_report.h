// The Reports menu: listings and charts on the printer.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_context.h"

namespace zr {

// Asks "<prompt>  Confirm: (Y/N) " and, on Y, prints the listing or chart of
// the code (34, 45, 4, 44, 46, 37, 43, 36, 54 or 55). A printer that fails
// stops the print with a message naming the error; the dataset is never
// touched. A print to a destination the user chose ends with a message
// naming it (Printer::JobPlace). Other codes do nothing.
void PrintReport(AppContext& ctx, int16_t code);

// The message shown when a print stops on a failed write.
std::string PrintStoppedMessage(const std::string& what, int error);

// The message after a print to a chosen destination: "Printed to " and the
// place, cut to fit the message window.
std::string PrintedToMessage(const std::string& place);

}  // namespace zr
