// Symbolic links that another local user plants in a folder everyone may
// write in, as in /tmp. Only the superuser can act as another user; the
// tests that need one are skipped elsewhere.
#pragma once
#include <string>

namespace zrtest {

// Whether this process can make files as another user.
bool CanActAsAnotherUser();

// Makes the folder `name` (mode 1777, as /tmp) in the current folder, and
// lets other users pass through the current folder to reach it.
void MakeSharedFolder(const std::string& name);

// Makes the link `link` -> `target` in a child process that has taken the
// user and group id of nobody (65534). True when the link is there.
bool PlantLinkAsAnotherUser(const std::string& target, const std::string& link);

}  // namespace zrtest
