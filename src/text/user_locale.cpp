#include "text/user_locale.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zr {
namespace {

// Every category, by its variable's name.
constexpr const char* kCategoryVariables[] = {"LC_CTYPE",   "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",
                                              "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",    "LC_NAME",
                                              "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// The name of the locale the environment gives a category (by its
// variable's name): LC_ALL, else the category's own variable, else LANG,
// the first that is set and not empty; "" when none is.
std::string_view EnvironmentLocale(const char* category) {
  for (const std::string_view name : {Variable("LC_ALL"), Variable(category), Variable("LANG")})
    if (!name.empty()) return name;
  return {};
}

// Whether the environment gives every category the same locale.
bool OneLocaleForAll() {
  const std::string_view first = EnvironmentLocale(kCategoryVariables[0]);
  for (const char* category : kCategoryVariables)
    if (EnvironmentLocale(category) != first) return false;
  return true;
}

}  // namespace

void TakeUserLocale() {
  if (!OneLocaleForAll()) {
    std::setlocale(LC_ALL, "");
  } else {
    // setlocale(LC_ALL, "") changes nothing when one category cannot be
    // loaded: neither does this.
    const std::string characters = std::setlocale(LC_CTYPE, nullptr);
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!std::setlocale(LC_CTYPE, "") || !std::setlocale(LC_MESSAGES, "")) {
      std::setlocale(LC_CTYPE, characters.c_str());
      std::setlocale(LC_MESSAGES, messages.c_str());
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace zr
