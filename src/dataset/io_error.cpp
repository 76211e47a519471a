/*
 * Turns a RuntimeError into the two lines a user reads, the coded report and a sentence in words,
 * and maps errno values to the error numbers both lines use. The sentence comes from the fullest
 * source at hand: a ready reason first, then the bad number or the failed operation on a named
 * file, and the bare error number when no path is known.
 */
#include "dataset/io_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zr {

std::string RuntimeErrorReport(const RuntimeError& error) {
  // Site and offset are 16-bit values, so the text is nine characters plus the NUL and fits the
  // buffer.
  char where[16];
  std::snprintf(where, sizeof where, "%04X:%04X", static_cast<unsigned>(error.site),
                static_cast<unsigned>(error.offset));
  return "Runtime error " + std::to_string(error.code) + " at " + where + ".";
}

namespace {

// "NAME in FOLDER" for a path, the folder absolute, so that the file is
// named whole whatever folder the user reads the line in.
std::string FileInFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::path whole = std::filesystem::absolute(path, ec);
  // Finding the current folder can fail; the path then goes out as given rather than an exception
  // hiding the first error.
  if (ec) return path;
  whole = whole.lexically_normal();
  if (!whole.has_filename()) whole = whole.parent_path();  // "dir/" names the folder itself
  std::string folder = whole.parent_path().string();
  if (folder.empty()) folder = "/";
  return whole.filename().string() + " in " + folder;
}

bool IsDecimal(const std::string& text) {
  // Counts a leading sign, so that "-40000" passes and a lone "-", with nothing after it, does
  // not.
  const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

const char* ErrorNumberInWords(int code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kAccessDenied: return "access denied";
    case kDiskReadError: return "disk read error";
    case kDiskWriteError: return "disk write error";
    case kInvalidNumericFormat: return "invalid numeric format";
    default: return "input/output error";
  }
}

}  // namespace

std::string RuntimeErrorExplanation(const RuntimeError& error) {
  const ErrorDetail& d = error.detail;
  if (!d.reason.empty()) return d.reason;
  if (d.path.empty())
    return std::string("run-time error ") + std::to_string(error.code) + ": " + ErrorNumberInWords(error.code);
  if (error.code == kInvalidNumericFormat) {
    const std::string shown = "'" + d.text + (d.textCut ? "...'" : "'");
    // "40000" is a number out of range, "abc" is none. Cut text gets the plain wording, since its
    // unseen rest may not be digits.
    const std::string what =
        !d.textCut && IsDecimal(d.text) ? " is not a number from -32768 to 32767" : " is not a number";
    return "line " + std::to_string(d.line) + " of " + FileInFolder(d.path) + ": " + shown + what;
  }
  std::string text = "cannot " + (d.operation.empty() ? std::string("use") : d.operation) + " " + FileInFolder(d.path);
  text += ": ";
  // With no errno to word, strerror would speak of success, so the error number supplies the
  // words.
  text += d.systemError != 0 ? std::strerror(d.systemError) : ErrorNumberInWords(error.code);
  return text;
}

int ErrorNumberFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    default: return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace zr
