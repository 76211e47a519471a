/*
 * Turns the text of a destination into a kind and a target, then into the printer that serves
 * them. Parsing only looks at the text: it opens no file and starts no command, so a refused value
 * leaves nothing behind.
 */
#include "printer/destinations.h"

#include <cctype>

#include "text/words.h"

namespace zr {

bool ParseDestination(std::string_view value, PrinterDestination& destination, std::string& error) {
  if (value.empty()) {
    error = "the printer destination is empty";
    return false;
  }
  // The bar is looked at before any extension, so "| cat > a.pdf" is a pipe with the target "cat >
  // a.pdf", not a PDF.
  if (value.front() == '|') {
    std::string_view command = value.substr(1);
    while (!command.empty() && std::isspace(static_cast<unsigned char>(command.front()))) command.remove_prefix(1);
    if (command.empty()) {
      error = "the printer destination '|' has no command after it";
      return false;
    }
    destination = {DestinationKind::Pipe, std::string(command)};
    return true;
  }
  DestinationKind kind = DestinationKind::Raw;
  if (HasExtension(value, ".txt")) kind = DestinationKind::Text;
  if (HasExtension(value, ".pdf")) kind = DestinationKind::Pdf;
  destination = {kind, std::string(value)};
  return true;
}

std::unique_ptr<Printer> MakePrinter(const PrinterDestination& destination, PagesToPdf drawPages, FileSystem& files,
                                     std::function<bool()> endRequested) {
  switch (destination.kind) {
    case DestinationKind::Text: return std::make_unique<TextPrinter>(destination.target, std::move(endRequested));
    case DestinationKind::Pdf: return std::make_unique<PdfPrinter>(destination.target, std::move(drawPages), files);
    case DestinationKind::Pipe:
      return std::make_unique<PipePrinter>(destination.target, std::chrono::milliseconds(200),
                                           std::move(endRequested));
    case DestinationKind::Raw: break;
  }
  // Raw leaves the switch by its break, so every path through the function returns a printer.
  return std::make_unique<FilePrinter>(destination.target, std::move(endRequested));
}

}  // namespace zr
