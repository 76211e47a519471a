// Input/output errors that end the program with a run-time error report
// ("Runtime error N at SSSS:OOOO.", exit code N). They are raised where
// nothing unsaved is lost; a failing save is reported instead. Each carries
// what failed, for one line in words after the report.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zr {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kInvalidNumericFormat = 106;

// Where in the program an error arose, shown as segment:offset in the report.
enum class ErrorSite : uint16_t { Reader = 0x0001, Writer = 0x0002, Log = 0x0003, Printer = 0x0004 };

// What failed: the file, the operation and the system's reason; for a bad
// number in a dataset, the line it stands on and its text.
struct ErrorDetail {
  std::string path;       // the file as the program named it, or ""
  std::string operation;  // "open", "read", "create", "write", "close"
  int systemError = 0;    // the errno value, or 0
  int line = 0;           // a bad number: its line, from 1
  std::string text;       // a bad number: its first characters (kShownTextLimit at most)
  bool textCut = false;   // the number's text went on beyond them
  std::string reason;     // the explanation in full, when the system's words would not say it
};

// The detail of a failed operation on a file.
inline ErrorDetail FailedOperation(std::string path, std::string operation, int systemError) {
  ErrorDetail detail;
  detail.path = std::move(path);
  detail.operation = std::move(operation);
  detail.systemError = systemError;
  return detail;
}

// The most of a bad number's text that the explanation shows.
inline constexpr size_t kShownTextLimit = 40;

struct RuntimeError : std::runtime_error {
  RuntimeError(int errorCode, ErrorSite where, uint16_t codeOffset = 0)
      : std::runtime_error("Runtime error " + std::to_string(errorCode)),
        code(errorCode),
        site(where),
        offset(codeOffset) {}
  RuntimeError(int errorCode, ErrorSite where, ErrorDetail what)
      : std::runtime_error("Runtime error " + std::to_string(errorCode)),
        code(errorCode),
        site(where),
        offset(0),
        detail(std::move(what)) {}
  int code;
  ErrorSite site;
  uint16_t offset;
  ErrorDetail detail;
};

// The report line, without its line end: "Runtime error 106 at 0001:0000."
std::string RuntimeErrorReport(const RuntimeError& error);

// What failed, in words, without a line end and without "zr: ", the file
// named whole (its folder made absolute): "cannot create zr.log in /:
// Permission denied", "line 37 of rome.zr1 in /home/ann: 'abc' is not a
// number". Control bytes are left as they are: the line is escaped where it
// is written.
std::string RuntimeErrorExplanation(const RuntimeError& error);

// The error number for an errno value: 2, 3, 5, 100 (reading) or 101 (writing).
int ErrorNumberFromErrno(int err, bool writing);

// Ends the program with an exit code (and a line for standard output) after
// the terminal has been restored; used by failures that cannot go on.
struct ProgramExit {
  int code;
  std::string message;
  bool onStandardError = false;  // the message goes to standard error, after "zr: "
};

}  // namespace zr
