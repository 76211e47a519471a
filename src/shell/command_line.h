// The command line: `zr [OPTION]... [FILE]`. One table of options gives both
// the parser (getopt_long) and the usage text, so a new option is one row of
// kOptions in command_line.cpp and a field of CommandLine.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "pictures/picture_options.h"
#include "printer/destinations.h"

namespace zr {

// What the command line asks for.
struct CommandLine {
  enum class Action {
    Run,          // start the program (with `file` opened after the title screen)
    ShowHelp,     // the usage text on standard output, exit 0
    ShowVersion,  // the version line on standard output, exit 0
    Refuse,       // `error` on standard error with a hint, exit kUsageExitCode
    Export,       // write the dataset `file` as `exportTo` (a picture or data), then exit
    Import,       // read `importFrom` into the dataset file `file`, then exit
    Stats,        // the study figures of the dataset `file` on standard output, exit 0
  };
  Action action = Action::Run;
  std::string file;   // the dataset to open once the title screen is left, or ""
  std::string error;  // Refuse: what is wrong, in one line (without "zr: ")
  bool helpAsked = false;
  bool versionAsked = false;
  std::string exportTo;    // --export OUT
  std::string importFrom;  // --import IN
  bool force = false;      // --force: --export or --import may replace OUT
  // --printer: the destination of this run's listings and charts.
  bool printerChosen = false;
  PrinterDestination printer;
  // --paper (the printer's PDF and an exported PDF); --dpi and --colors of
  // an exported picture.
  PictureOptions picture;
  bool dpiGiven = false;
  bool colorsGiven = false;
  // The scheme words --colors gave for each section, as typed: a second,
  // different one for the same section is refused.
  std::string peopleColorsWord;
  std::string eventColorsWord;
  // --study: a study session on `file` once the title screen is left, and
  // the end of the program with it; --stats: Action::Stats.
  bool study = false;
  bool stats = false;
  // --retention, --new and --study-file, for every session of the run.
  StudySettings studySettings;
  bool retentionGiven = false;
  bool newCardsGiven = false;
};

inline constexpr int kUsageExitCode = 2;

// One option. An option with a value (valueName not null) is given as
// "--name VALUE", "--name=VALUE" or "-c VALUE".
struct OptionRow {
  const char* longName;   // without "--"
  char shortName;         // 0 when it has none
  const char* valueName;  // the value's name in the usage text, or nullptr
  const char* help;       // one line of the usage text
  // Records the option; returns "" or what is wrong with the value.
  std::string (*apply)(CommandLine& line, std::string_view value);
};

std::span<const OptionRow> CommandLineOptions();

// Parses the arguments after the program's name. Any error refuses the
// command line; otherwise --help wins over --version, which wins over running.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help (ends with a line end).
std::string UsageText();
// The text of --version: "zr 2.18", with the build's git description when
// known (ends with a line end).
std::string VersionText();

// Why the FILE of the command line cannot be opened ("FILE: No such file or
// directory"), or "" when it can be read.
std::string StartFileProblem(const std::string& path);

}  // namespace zr
