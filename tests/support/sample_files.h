// The datasets that ship with the program, for the tests that go through
// every one of them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace zrtest {

// samples/*.zr1 of the source tree, sorted by name.
std::vector<std::filesystem::path> SampleFiles();
// A file's bytes as they stand.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace zrtest
