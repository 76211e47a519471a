/*
 * Finds the shipped datasets and reads whole files for the tests.
 */
#include "support/sample_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zrtest {

std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZR_SOURCE_DIR) / "samples"))
    if (entry.is_regular_file() && entry.path().extension() == ".zr1") files.push_back(entry.path());
  // directory_iterator promises no order, so sorting keeps runs alike.
  std::sort(files.begin(), files.end());
  return files;
}

std::string FileBytes(const std::filesystem::path& path) {
  // Binary mode keeps line ends as stored; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace zrtest
