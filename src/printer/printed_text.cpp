/*
 * Reads the printer's code page 437 bytes in two ways. Translate streams them as UTF-8 and carries
 * a pending carriage return from call to call, so Finish must follow the last piece. PrintedPages
 * takes a whole job at once and has PageBuilder cut it into lines and pages.
 */
#include "printer/printed_text.h"

#include "text/cp437.h"

namespace zr {
namespace {

constexpr char kFormFeed = '\f';

bool IsBlank(const PrintedPage& page) {
  for (const std::string& line : page)
    if (line.find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

// Builds pages line by line, a line column by column.
class PageBuilder {
 public:
  void Character(uint8_t code) {
    // Wraps only when an 81st character comes, so 80 characters and a line feed make one line, not
    // two.
    if (columns_ == kPrintedColumns) EndLine();
    line_ += zr::Cp437ToUtf8(code);
    ++columns_;
  }
  void EndLine() {
    page_.push_back(std::move(line_));
    line_.clear();
    columns_ = 0;
    // A full page closes at once; a form feed right after its 66th line meets an empty page, which
    // IsBlank drops.
    if (page_.size() == static_cast<size_t>(kPrintedLines)) EndPage();
  }
  void EndPage() {
    if (columns_ > 0) {
      page_.push_back(std::move(line_));
      line_.clear();
      columns_ = 0;
    }
    if (!IsBlank(page_)) pages_.push_back(std::move(page_));
    page_.clear();
  }
  std::vector<PrintedPage> Finish() {
    EndPage();
    return std::move(pages_);
  }

 private:
  std::vector<PrintedPage> pages_;
  PrintedPage page_;
  std::string line_;
  int columns_ = 0;
};

}  // namespace

std::string PrintedText::Translate(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    if (pendingCr_) {
      pendingCr_ = false;
      // CR CR LF comes out as CR LF: the first CR is released, the second swallowed.
      if (c != '\n') text += '\r';
    }
    if (c == '\r') {
      pendingCr_ = true;
    } else if (c == '\n' || c == kFormFeed) {
      text += c;
    } else {
      text += zr::Cp437ToUtf8(static_cast<uint8_t>(c));
    }
  }
  return text;
}

std::string PrintedText::Finish() {
  if (!pendingCr_) return {};
  pendingCr_ = false;
  return "\r";
}

std::vector<PrintedPage> PrintedPages(std::string_view bytes) {
  PageBuilder pages;
  for (char c : bytes) {
    if (c == '\n') {
      pages.EndLine();
    } else if (c == kFormFeed) {
      pages.EndPage();
    } else if (c != '\r') {
      pages.Character(static_cast<uint8_t>(c));
    }
  }
  return pages.Finish();
}

}  // namespace zr
