// Whether the drawing module may be loaded: the rule for a trusted path,
// then the size and the checksum the build recorded. Nothing here runs the
// module's code; the file is read, never mapped, so a file cut short is a
// message, never a signal.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

// Why `path` may not be trusted to run code from, or "" when it may: the
// file and every folder above it belong to root or to `user`, and none is
// writable by its group or by others, a folder with the sticky bit excepted
// (there no one but an entry's owner can replace the entry). A
// symbolic link on the way must belong to root or `user` too, and where it
// leads is held to the same rule. `path` is absolute.
std::string UntrustedPathProblem(const std::string& path, uid_t user);

// What the build recorded of the module it made.
struct ModuleRecord {
  uint64_t size = 0;
  std::string_view sha256;  // 64 lowercase hexadecimal digits
};

// The module opened for loading, after every check: `fd` (to be closed by
// the caller), or -1 with `error` saying what is wrong with it, naming it.
struct CheckedModule {
  int fd = -1;
  std::string error;
  bool missing = false;  // no file at all at `path`
};

CheckedModule OpenTrustedModule(const std::string& path, uid_t user, const ModuleRecord& record);

// The SHA-256 of the bytes `fd` reads from where it stands, in hexadecimal;
// empty when it cannot be read.
std::string Sha256Of(int fd);

}  // namespace zr
