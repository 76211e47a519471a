// A fresh temporary folder that the test works in for its lifetime.
#pragma once
#include <optional>
#include <string>

namespace zrtest {

// Makes a fresh folder and works in it for its lifetime. Study histories
// kept in their usual place go to its folder "state" meanwhile
// (XDG_STATE_HOME), never into the home folder of whoever runs the tests.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
  std::optional<std::string> previousStateHome_;
};

}  // namespace zrtest
