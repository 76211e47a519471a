/*
 * Trims and compares text through views into the caller's characters, copying nothing; the
 * extension test is the word comparison applied to a path's tail.
 */
#include "text/words.h"

#include <algorithm>

namespace zr {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool HasExtension(std::string_view path, std::string_view extension) {
  // The length test comes first: without it the subtraction would wrap around and substr would
  // throw.
  return path.size() >= extension.size() && SameWord(path.substr(path.size() - extension.size()), extension);
}

}  // namespace zr
