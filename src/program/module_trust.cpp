#include "program/module_trust.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zr {
namespace {

std::string OwnerProblem(const struct stat& st, uid_t user) {
  if (st.st_uid == 0 || st.st_uid == user) return {};
  return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
}

// The rule for one name on the path, as lstat sees it. A sticky folder (such
// as /tmp) may be writable by everyone: no one but an entry's owner (or the
// folder's) can rename or remove the entry there, and the next name on the
// path must belong to root or the user in its turn.
std::string EntryProblem(const struct stat& st, uid_t user) {
  if (std::string owner = OwnerProblem(st, user); !owner.empty()) return owner;
  if (S_ISLNK(st.st_mode)) return {};  // a link's own mode means nothing
  if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) return {};
  if (st.st_mode & S_IWOTH) return "is writable by others";
  if (st.st_mode & S_IWGRP) return "is writable by its group";
  return {};
}

// Every name of `path` from the root down, by lstat: its own problem, or "".
std::string ChainProblem(const std::string& path, uid_t user, bool& sawLink) {
  std::string prefix = "/";
  size_t at = 1;
  for (;;) {
    struct stat st {};
    if (::lstat(prefix.c_str(), &st) != 0) return prefix + ": " + std::strerror(errno);
    if (std::string problem = EntryProblem(st, user); !problem.empty()) {
      if (prefix == path) return "it " + problem;
      return (S_ISLNK(st.st_mode) ? "the link " : "the folder ") + prefix + " " + problem;
    }
    if (S_ISLNK(st.st_mode)) sawLink = true;
    if (at >= path.size()) return {};
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > at) prefix = (prefix == "/" ? "" : prefix) + "/" + path.substr(at, end - at);
    at = end + 1;
  }
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t k = 0; k < size; ++k) {
    hex += kDigits[bytes[k] >> 4];
    hex += kDigits[bytes[k] & 0xF];
  }
  return hex;
}

}  // namespace

std::string UntrustedPathProblem(const std::string& path, uid_t user) {
  if (path.empty() || path.front() != '/') return "it is not an absolute path";
  bool sawLink = false;
  if (std::string problem = ChainProblem(path, user, sawLink); !problem.empty()) return problem;
  if (!sawLink) return {};
  // Where the links lead is held to the same rule.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::string("it cannot be followed: ") + std::strerror(errno);
  bool again = false;
  return ChainProblem(real.get(), user, again);
}

std::string Sha256Of(int fd) {
  sha256_ctx context;
  sha256_init(&context);
  std::array<uint8_t, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    sha256_update(&context, static_cast<size_t>(got), buffer.data());
  }
  std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return Hex(digest.data(), digest.size());
}

CheckedModule OpenTrustedModule(const std::string& path, uid_t user, const ModuleRecord& record) {
  CheckedModule checked;
  const auto refuse = [&](const std::string& why) {
    if (checked.fd >= 0) ::close(checked.fd);
    checked.fd = -1;
    checked.error = "the drawing module " + path + " is refused: " + why;
    return checked;
  };
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    checked.missing = errno == ENOENT;
    checked.error = "the drawing module " + path + (checked.missing ? " is missing" : std::string(": ") + std::strerror(errno));
    return checked;
  }
  if (std::string problem = UntrustedPathProblem(path, user); !problem.empty()) return refuse(problem);
  checked.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (checked.fd < 0) return refuse(std::strerror(errno));
  struct stat opened {};
  if (::fstat(checked.fd, &opened) != 0) return refuse(std::strerror(errno));
  // What was opened is what was checked: nothing swapped it meanwhile.
  if (!S_ISREG(opened.st_mode)) return refuse("it is not a regular file");
  if (std::string problem = EntryProblem(opened, user); !problem.empty()) return refuse("it " + problem);
  if (static_cast<uint64_t>(opened.st_size) != record.size) {
    return refuse("it is " + std::to_string(opened.st_size) + " bytes, not the " + std::to_string(record.size) +
                  " this build of zr made (cut short or damaged?)");
  }
  const std::string sum = Sha256Of(checked.fd);
  if (sum.empty()) return refuse(std::string("it cannot be read: ") + std::strerror(errno));
  if (sum != record.sha256) return refuse("its checksum is not the one this build of zr recorded (damaged?)");
  return checked;
}

}  // namespace zr
