/*
 * Works on the text of names alone, with no access to files. NameStart finds the end of the folder
 * or drive part, and ForceExtension and BareName both begin from it.
 */
#include "toolkit/path_names.h"

#include <cctype>

namespace tk {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

size_t NameStart(std::string_view path) {
  const size_t last = path.find_last_of("/\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}

std::string ForceExtension(std::string_view path, std::string_view extension) {
  if (path.empty()) return {};
  const size_t start = NameStart(path);
  const size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: in "a.b/c" the dot is at 1 and the name starts at
  // 4, so "txt" gives "a.b/c.txt".
  const bool hasExtension = dot != std::string_view::npos && dot >= start;
  if (hasExtension && SameIgnoringCase(path.substr(dot + 1), extension)) return std::string(path);
  std::string forced(hasExtension ? path.substr(0, dot) : path);
  forced += '.';
  forced += extension;
  return forced;
}

std::string BareName(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  return std::string(name.substr(0, name.find('.')));
}

std::string TypedPath(std::string_view typed) {
  // Without a colon a leading slash stays; after one, "a:\x" becomes "/x" and then "x", and "a:\"
  // becomes empty.
  const size_t colon = typed.rfind(':');
  std::string path(colon == std::string_view::npos ? typed : typed.substr(colon + 1));
  for (char& c : path)
    if (c == '\\') c = '/';
  // The root of a drive is taken as the current folder.
  if (colon != std::string_view::npos) path.erase(0, path.find_first_not_of('/'));
  return path;
}

}  // namespace tk
