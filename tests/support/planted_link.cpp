/*
 * Forks a child that drops to another user and makes the link there, so the test process keeps its
 * own rights.
 */
#include "support/planted_link.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace zrtest {

namespace {
constexpr uid_t kNobody = 65534;
}

bool CanActAsAnotherUser() { return ::geteuid() == 0; }

void MakeSharedFolder(const std::string& name) {
  // The umask can strip bits from mkdir's mode, so chmod sets them again.
  if (::mkdir(name.c_str(), 0777) != 0 || ::chmod(name.c_str(), 01777) != 0 || ::chmod(".", 0711) != 0)
    throw std::runtime_error("cannot make the shared folder " + name);
}

bool PlantLinkAsAnotherUser(const std::string& target, const std::string& link) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  struct stat st {};
  return ::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid == kNobody;
}

}  // namespace zrtest
