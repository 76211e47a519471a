/*
 * Moves the whole process into a new folder and points XDG_STATE_HOME inside it, then undoes both.
 * As this state is process-wide, overlapping instances must end in reverse order.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zrtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zr-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
  // Stays empty if the variable was unset, so the destructor unsets it again.
  if (const char* stateHome = std::getenv("XDG_STATE_HOME")) previousStateHome_ = stateHome;
  ::setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
}

TempDir::~TempDir() {
  if (previousStateHome_)
    ::setenv("XDG_STATE_HOME", previousStateHome_->c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
  // Errors go to ec because a destructor must not throw.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << bytes;
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

}  // namespace zrtest
