#include "text/user_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<int, const char*>> kCategories = {
    {LC_CTYPE, "LC_CTYPE"},       {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"},   {LC_MONETARY, "LC_MONETARY"}, {LC_MESSAGES, "LC_MESSAGES"},
    {LC_PAPER, "LC_PAPER"},       {LC_NAME, "LC_NAME"},         {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"}, {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"}};

// The locale variables as a case sets them (the rest unset), and all of
// them and the locale as they were afterwards.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const std::map<std::string, std::string>& set) {
    for (const std::string& name : Names()) {
      const char* value = std::getenv(name.c_str());
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name.c_str());
    }
    for (const auto& [name, value] : set) ::setenv(name.c_str(), value.c_str(), 1);
    savedLocale_ = std::setlocale(LC_ALL, nullptr);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::setlocale(LC_ALL, savedLocale_.c_str());
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  static std::vector<std::string> Names() {
    std::vector<std::string> names = {"LC_ALL", "LANG"};
    for (const auto& [category, name] : kCategories) names.emplace_back(name);
    return names;
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::string savedLocale_;
};

std::map<std::string, std::string> Categories() {
  std::map<std::string, std::string> names;
  for (const auto& [category, name] : kCategories) names[name] = std::setlocale(category, nullptr);
  return names;
}

// What the whole locale taken from the environment gives, with numbers
// kept in "C".
std::map<std::string, std::string> AsTheWholeLocale() {
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  return Categories();
}

std::map<std::string, std::string> AsTaken() {
  std::setlocale(LC_ALL, "C");
  zr::TakeUserLocale();
  return Categories();
}

struct Case {
  const char* name;
  std::map<std::string, std::string> environment;
  bool oneLocale;  // every category named alike
};

class UserLocale : public testing::TestWithParam<Case> {};

// The categories the program reads (characters, the system's error texts)
// and the numbers come out as with the whole locale in every environment;
// where the environment names the categories apart every category does;
// where it names one locale for all, the categories nothing reads are not
// loaded.
TEST_P(UserLocale, GivesWhatTheWholeLocaleGivesForWhatIsRead) {
  const LocaleEnvironment environment(GetParam().environment);
  const auto whole = AsTheWholeLocale();
  const auto taken = AsTaken();
  for (const char* read : {"LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC"}) EXPECT_EQ(taken.at(read), whole.at(read)) << read;
  EXPECT_EQ(taken.at("LC_NUMERIC"), "C");
  if (!GetParam().oneLocale) {
    EXPECT_EQ(taken, whole);
  } else {
    for (const char* unread : {"LC_MONETARY", "LC_PAPER", "LC_TIME", "LC_COLLATE"}) EXPECT_EQ(taken.at(unread), "C");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserLocale,
    testing::Values(Case{"NothingSet", {}, true}, Case{"Lang", {{"LANG", "C.UTF-8"}}, true},
                    Case{"LcAllOverLang", {{"LC_ALL", "C.UTF-8"}, {"LANG", "no_SUCH.UTF-8"}}, true},
                    Case{"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "C.UTF-8"}}, true},
                    Case{"UnknownLocale", {{"LANG", "no_SUCH.UTF-8"}}, true},
                    Case{"OneCategoryApart", {{"LANG", "C.UTF-8"}, {"LC_TIME", "C"}}, false},
                    Case{"CharactersAlone", {{"LC_CTYPE", "C.UTF-8"}}, false},
                    Case{"OneCategoryUnknown", {{"LANG", "C.UTF-8"}, {"LC_PAPER", "no_SUCH.UTF-8"}}, false}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// The user's locale is taken: a UTF-8 locale gives UTF-8 characters.
TEST(UserLocale, TakesTheCharactersOfTheLocaleNamed) {
  const LocaleEnvironment environment(std::map<std::string, std::string>{{"LANG", "C.UTF-8"}});
  std::setlocale(LC_ALL, "C");
  zr::TakeUserLocale();
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C.UTF-8");
  EXPECT_EQ(std::string(std::setlocale(LC_MESSAGES, nullptr)), "C.UTF-8");
}

}  // namespace
