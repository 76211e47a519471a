// Where something stands in an input text, and what the import found wrong
// there. Readers note byte offsets only; the line and column of the places
// a message names are worked out once, at the end.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// A byte offset that stands for the input as a whole.
inline constexpr size_t kWholeInput = std::string_view::npos;

// Line and column from 1; the column counts characters, not bytes, and a
// byte order mark at the start counts for nothing. Line 0: the whole input.
struct TextPosition {
  int line = 0;
  int column = 0;
};

// The position of a byte offset of a UTF-8 text. CR LF, LF alone and CR
// alone each end a line.
TextPosition PositionOf(std::string_view text, size_t offset);

struct Diagnostic {
  bool error = false;
  size_t offset = kWholeInput;
  TextPosition at;  // known once Diagnostics::Locate has run
  std::string message;
};

// What an import found: its errors and warnings, in the order found.
class Diagnostics {
 public:
  // After this many errors the rest are not worth reading.
  static constexpr size_t kErrorLimit = 50;

  void Warn(size_t offset, std::string message);
  void Fail(size_t offset, std::string message);
  bool Failed() const { return errors_ > 0; }
  bool Full() const { return errors_ >= kErrorLimit; }
  size_t Errors() const { return errors_; }
  size_t Warnings() const { return list_.size() - errors_; }
  const std::vector<Diagnostic>& List() const { return list_; }
  // In the order of the places they name.
  std::vector<Diagnostic> Sorted() const;
  // Works out the line and column of every message in one pass over `text`.
  void Locate(std::string_view text);

 private:
  std::vector<Diagnostic> list_;
  size_t errors_ = 0;
};

// "rome.csv:12:5: error: message"; the line and column are left out for
// line 0 and column 0.
std::string DiagnosticLine(std::string_view inputName, const Diagnostic& d);

}  // namespace zr
