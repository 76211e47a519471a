#include "dataset/io_error.h"

#include <cerrno>
#include <cstdio>

namespace zr {

std::string RuntimeErrorReport(const RuntimeError& error) {
  char where[16];
  std::snprintf(where, sizeof where, "%04X:%04X", static_cast<unsigned>(error.site),
                static_cast<unsigned>(error.offset));
  return "Runtime error " + std::to_string(error.code) + " at " + where + ".";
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
