// Input/output errors that end the program with a run-time error report
// ("Runtime error N at SSSS:OOOO.", exit code N). They are raised where
// nothing unsaved is lost; a failing save is reported instead.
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

struct RuntimeError : std::runtime_error {
  RuntimeError(int errorCode, ErrorSite where, uint16_t detail = 0)
      : std::runtime_error("Runtime error " + std::to_string(errorCode)),
        code(errorCode), site(where), offset(detail) {}
  int code;
  ErrorSite site;
  uint16_t offset;
};

// The report line, without its line end: "Runtime error 106 at 0001:0000."
std::string RuntimeErrorReport(const RuntimeError& error);

// The error number for an errno value: 2, 3, 5, 100 (reading) or 101 (writing).
int ErrorNumberFromErrno(int err, bool writing);

// Ends the program with an exit code (and a line for standard output) after
// the terminal has been restored; used by failures that cannot go on.
struct ProgramExit {
  int code;
  std::string message;
};

}  // namespace zr
