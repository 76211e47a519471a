/*
 * Turns the words of the command line into a CommandLine record and makes the usage, version and
 * start-file messages. The rows of kOptions drive it: getopt_long's tables, the option list of the
 * usage text and the error wording are built from them, and a row's function checks its value and
 * stores it in the record. ParseCommandLine applies the options first, then takes the one FILE,
 * and only then checks which options go together, so that their order does not matter to those
 * checks. The first problem found ends the parse.
 */
#include "shell/command_line.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "zr_version.h"

namespace zr {
namespace {

// The options, in the order of the usage text.
constexpr OptionRow kOptions[] = {
    {"help", 'h', nullptr, "show this help and exit",
     [](CommandLine& line, std::string_view) {
       // An option's function returns "" when it succeeded; other text is the reason for refusing,
       // which ParseCommandLine puts behind the option's name, as in "option '--paper': 'a5' is no
       // paper size (a4 or letter)".
       line.helpAsked = true;
       return std::string();
     }},
    {"version", 'V', nullptr, "show the version and exit",
     [](CommandLine& line, std::string_view) {
       line.versionAsked = true;
       return std::string();
     }},
    {"printer", 0, "DEST", "print to NAME.pdf, NAME.txt, |COMMAND or a file (zr.prn)",
     [](CommandLine& line, std::string_view value) {
       std::string error;
       if (!ParseDestination(value, line.printer, error)) return error;
       // Set only once the destination has parsed; TransferProblem and StudyProblem use it to
       // refuse --printer beside actions that do not print.
       line.printerChosen = true;
       return std::string();
     }},
    {"paper", 0, "SIZE", "paper of PDF pages: a4 (the default) or letter",
     [](CommandLine& line, std::string_view value) {
       const std::optional<Paper> paper = PaperNamed(value);
       if (!paper) return "'" + std::string(value) + "' is no paper size (a4 or letter)";
       line.picture.paper = *paper;
       return std::string();
     }},
    {"export", 0, "OUT", "write FILE as OUT (.svg .png .pdf .csv .json) and exit",
     [](CommandLine& line, std::string_view value) {
       // "--export=" reaches this with an empty value. It has to be refused, since an empty
       // exportTo later means that the option was not given.
       if (value.empty()) return std::string("the file name is empty");
       line.exportTo = value;
       return std::string();
     }},
    {"import", 0, "IN", "read IN (.csv or .json) into the new dataset FILE, exit",
     [](CommandLine& line, std::string_view value) {
       // Refused for the same reason as with --export: an empty importFrom counts as no import.
       if (value.empty()) return std::string("the file name is empty");
       line.importFrom = value;
       return std::string();
     }},
    {"force", 'f', nullptr, "let OUT or FILE above be replaced when it exists",
     [](CommandLine& line, std::string_view) {
       line.force = true;
       return std::string();
     }},
    {"dpi", 0, "N", "pixels per inch of an exported PNG (150)",
     [](CommandLine& line, std::string_view value) {
       int dpi = 0;
       // from_chars takes neither blanks nor a plus sign and stops at the first character it
       // cannot use. "150x" parses as 150 but leaves `end` on the x, so the comparison with the
       // end of the value refuses it; "" fails outright.
       const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), dpi);
       if (failed != std::errc() || end != value.data() + value.size() || dpi < kLowestDpi || dpi > kHighestDpi)
         return "'" + std::string(value) + "' is not a whole number from " + std::to_string(kLowestDpi) + " to " +
                std::to_string(kHighestDpi);
       line.picture.dpi = dpi;
       // The number alone cannot tell "--dpi 150" from no option at all, so the flag lets
       // TransferProblem refuse --dpi without --export.
       line.dpiGiven = true;
       return std::string();
     }},
    {"colors", 0, "SCHEME", "picture colours: faction|vocation, group|nation1|nation2",
     [](CommandLine& line, std::string_view value) {
       // One scheme, or one of each kind: "vocation,nation2".
       size_t start = 0;
       // Runs at least once, so an empty value is checked as one empty word. For
       // "vocation,nation2" the first comma is at 8 and the next word starts at 9; the second word
       // ends at 16, start becomes 17, past the size, and the loop ends. A comma at the very end
       // leaves start equal to the size and gives one more, empty word.
       do {
         const size_t comma = std::min(value.find(',', start), value.size());
         const std::string_view word = value.substr(start, comma - start);
         // Kept to see whether this word changes the scheme of its section.
         const PictureOptions before = line.picture;
         const std::optional<std::string_view> section = ColorsSection(word);
         if (!section || !ApplyColorsWord(word, line.picture))
           return "'" + std::string(word) + "' is no colour scheme (faction, vocation, group, nation1 or nation2)";
         // One scheme colours a section: a second one would silently win.
         const bool people = *section == "people";
         // The word last accepted for this section. It lives in the record, not in this call, so a
         // clash is also found between two separate --colors options.
         std::string& taken = people ? line.peopleColorsWord : line.eventColorsWord;
         const bool changed =
             people ? before.peopleColors != line.picture.peopleColors : before.eventColors != line.picture.eventColors;
         // Repeating a scheme is allowed because nothing changes: "vocation,vocation" passes,
         // "vocation,faction" is refused. The first word of a section passes even if it changes
         // the scheme, as `taken` is still empty.
         if (!taken.empty() && changed)
           return "'" + taken + "' and '" + std::string(word) + "' are both " + (people ? "people" : "event") +
                  " schemes (give one for people and one for events)";
         taken = word;
         start = comma + 1;
       } while (start <= value.size());
       line.colorsGiven = true;
       return std::string();
     }},
    {"study", 0, nullptr, "a study session on FILE once the title screen is left",
     [](CommandLine& line, std::string_view) {
       line.study = true;
       return std::string();
     }},
    {"stats", 0, nullptr, "print the study figures of FILE and exit",
     [](CommandLine& line, std::string_view) {
       line.stats = true;
       return std::string();
     }},
    {"retention", 0, "R", "the share of answers a study schedule aims at (0.90)",
     [](CommandLine& line, std::string_view value) {
       double retention = 0;
       // Stays 0, outside the range, when nothing could be parsed. "0.9" and "9e-1" are both
       // taken; "90" is refused as too large.
       const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), retention);
       // NaN is outside too.
       const bool inside = retention >= kLowestRetention && retention <= kHighestRetention;
       // The message spells out the limits, so it must change together with kLowestRetention and
       // kHighestRetention.
       if (failed != std::errc() || end != value.data() + value.size() || !inside)
         return "'" + std::string(value) + "' is not a number from 0.70 to 0.97";
       line.studySettings.retention = retention;
       line.retentionGiven = true;
       return std::string();
     }},
    {"new", 0, "N", "new cards a study session takes at most (20)",
     [](CommandLine& line, std::string_view value) {
       int count = 0;
       const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), count);
       // 0 is allowed and gives a session without new cards.
       if (failed != std::errc() || end != value.data() + value.size() || count < 0 || count > kMostNewCards)
         return "'" + std::string(value) + "' is not a whole number from 0 to " + std::to_string(kMostNewCards);
       line.studySettings.newCards = count;
       line.newCardsGiven = true;
       return std::string();
     }},
    {"study-file", 0, "FILE", "keep the study history in FILE instead",
     [](CommandLine& line, std::string_view value) {
       // An empty studyFile stands for "not given" in StudyProblem, so it may not come from the
       // option itself.
       if (value.empty()) return std::string("the file name is empty");
       line.studySettings.studyFile = value;
       return std::string();
     }},
};

// What --study, --stats and their options need of each other and of the
// other actions, or "".
std::string StudyProblem(const CommandLine& line) {
  // Runs after TransferProblem, so at most one of --export and --import is set by now and FILE is
  // known to be present with either.
  const bool transfer = !line.exportTo.empty() || !line.importFrom.empty();
  const bool studyFileGiven = !line.studySettings.studyFile.empty();
  if (line.study && line.stats) return "--study and --stats do not go together";
  if (transfer && line.study) return "--study does not go with --export or --import";
  if (transfer && line.stats) return "--stats does not go with --export or --import";
  // Names one option even when several were given, in the order --retention, --new, --study-file.
  if (transfer && (line.retentionGiven || line.newCardsGiven || studyFileGiven))
    return std::string(line.retentionGiven ? "--retention" : line.newCardsGiven ? "--new" : "--study-file") +
           " does not go with --export or --import";
  if (line.stats && line.retentionGiven) return "--retention does not go with --stats";
  if (line.stats && line.newCardsGiven) return "--new does not go with --stats";
  if (line.stats && line.printerChosen) return "--printer does not go with --stats";
  if (line.study && line.file.empty()) return "--study needs the dataset FILE to study";
  if (line.stats && line.file.empty()) return "--stats needs the dataset FILE";
  return {};
}

// What --export, --import and --force need of each other and of FILE, and
// the options that go with them only, or "".
std::string TransferProblem(const CommandLine& line) {
  // The file names double as flags: the option functions refuse empty ones, so a name that is not
  // empty means the option was given.
  const bool exporting = !line.exportTo.empty();
  const bool importing = !line.importFrom.empty();
  if (exporting && importing) return "--export and --import do not go together";
  if (line.force && !exporting && !importing) return "--force goes with --export or --import";
  if (line.dpiGiven && !exporting) return "--dpi goes only with --export";
  if (line.colorsGiven && !exporting) return "--colors goes only with --export";
  if (line.printerChosen && (exporting || importing)) return "--printer does not go with --export or --import";
  if (exporting && line.file.empty()) return "--export needs the dataset FILE to read";
  if (importing && line.file.empty()) return "--import needs the dataset FILE to write";
  return {};
}

// getopt_long's value for row `index`: its letter, or a number above every
// character for a row without one.
constexpr int kLongOnlyBase = 1000;

// The value must differ for each row, since RowWithValue finds the row by it. "help" gives 'h';
// "printer", at index 2 and without a letter, gives 1002. Inserting a row shifts these numbers
// without harm, because both directions compute them from the same table.
int OptionValue(size_t index) {
  return kOptions[index].shortName != 0 ? kOptions[index].shortName : kLongOnlyBase + static_cast<int>(index);
}

// The inverse of OptionValue; null for a value that belongs to no row, such as an unknown letter.
const OptionRow* RowWithValue(int value) {
  for (size_t i = 0; i < std::size(kOptions); ++i)
    if (OptionValue(i) == value) return &kOptions[i];
  return nullptr;
}

std::string ShortOptions() {
  // ':' first: a missing value is told apart from an unknown option.
  std::string letters = ":";
  // With the present rows the result is ":hVf": none of the options that have a letter takes a
  // value, so no letter is followed by a colon.
  for (const OptionRow& row : kOptions) {
    if (row.shortName == 0) continue;
    letters += row.shortName;
    if (row.valueName) letters += ':';
  }
  return letters;
}

std::vector<option> LongOptions() {
  std::vector<option> options;
  options.reserve(std::size(kOptions) + 1);
  // The null flag pointer makes getopt_long return the fourth member, the row's OptionValue,
  // instead of storing it somewhere.
  for (size_t i = 0; i < std::size(kOptions); ++i)
    options.push_back(
        {kOptions[i].longName, kOptions[i].valueName ? required_argument : no_argument, nullptr, OptionValue(i)});
  // getopt_long finds the end of the table by this row of zeros.
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// "--name" of an argument such as "--name=value".
std::string LongNameOf(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// How the option of row `row` was written in `argument`: "--name" or "-c".
std::string AsWritten(const OptionRow& row, const std::string& argument) {
  // An option without a letter was written long; its value may be the
  // argument getopt_long took last ("--dpi 5").
  if (row.shortName == 0) return std::string("--") + row.longName;
  // Keeps an abbreviation as the user typed it and drops the value: "--vers=1" is reported as
  // "--vers".
  if (argument.starts_with("--")) return LongNameOf(argument);
  return std::string("-") + row.shortName;
}

// The words for an argument getopt_long did not take.
std::string UnknownOption(const std::string& argument, int optionLetter) {
  // Only the letter is named, since the argument may hold several letters in one word.
  if (!argument.starts_with("--")) return "unknown option '-" + std::string(1, static_cast<char>(optionLetter)) + "'";
  const std::string written = LongNameOf(argument);
  const std::string_view name = std::string_view(written).substr(2);
  std::vector<std::string> candidates;
  // getopt_long accepts a unique beginning of a long name, so a beginning shared by several rows
  // ends up here. "--s" gives "option '--s' is ambiguous (--study, --stats, --study-file)";
  // "--xyz" matches no row and is called unknown.
  for (const OptionRow& row : kOptions)
    if (std::string_view(row.longName).starts_with(name)) candidates.push_back(std::string("--") + row.longName);
  if (candidates.size() < 2) return "unknown option '" + written + "'";
  std::string list;
  for (const std::string& c : candidates) list += (list.empty() ? "" : ", ") + c;
  return "option '" + written + "' is ambiguous (" + list + ")";
}

}  // namespace

std::span<const OptionRow> CommandLineOptions() { return kOptions; }

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long takes a C argument vector and may reorder it: it works on a copy.
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  // Stands in the place of the program name, which getopt_long skips.
  words.emplace_back("zr");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers lead into the strings of `words`, so `words` must not change from here on. The
  // null pointer added below ends the vector as in main's argv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  const std::string shortOptions = ShortOptions();
  const std::vector<option> longOptions = LongOptions();
  CommandLine line;
  // Returns a copy of the record with what was applied so far; callers have to look at `action`
  // before using the other fields.
  auto refuse = [&line](std::string error) {
    line.action = CommandLine::Action::Refuse;
    line.error = std::move(error);
    return line;
  };

  // getopt_long keeps its place in the C library's globals: 0 starts afresh,
  // and it writes no messages of its own (they are made here).
  optind = 0;
  opterr = 0;
  for (;;) {
    int index = -1;
    const int got = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &index);
    if (got == -1) break;
    // The word before optind, used for messages only. After "--dpi 5" this is "5", not the option,
    // which is why AsWritten takes the name of a row without a letter from the table. The bounds
    // keep the index inside argv.
    const std::string argument = optind >= 1 && optind <= argc ? argv[static_cast<size_t>(optind - 1)] : "";
    if (got == '?') {
      // For a long option given a value it does not take, such as "--help=x", getopt_long puts
      // that option's value in optopt, so the row is found. For an unknown or ambiguous long name
      // optopt is 0.
      const OptionRow* known = optopt != 0 ? RowWithValue(optopt) : nullptr;
      if (known && argument.starts_with("--"))
        return refuse("option '" + AsWritten(*known, argument) + "' takes no value");
      return refuse(UnknownOption(argument, optopt));
    }
    // With ':' the option lacking its value is in optopt, otherwise `got` is the option itself.
    const OptionRow* row = RowWithValue(got == ':' ? optopt : got);
    if (!row) return refuse(UnknownOption(argument, optopt));
    // valueName is not null here: getopt_long reports a missing value only for rows declared with
    // required_argument, and LongOptions and ShortOptions declare exactly the rows that have a
    // valueName so.
    if (got == ':') return refuse("option '" + AsWritten(*row, argument) + "' needs a value (" + row->valueName + ")");
    // optarg is null for an option without a value; a std::string may not be built from that.
    const std::string value = optarg ? optarg : "";
    if (std::string problem = row->apply(line, value); !problem.empty())
      return refuse("option '" + AsWritten(*row, argument) + "': " + problem);
  }

  // The words that are neither options nor their values start at optind; the first is FILE and a
  // second one is refused.
  for (int i = optind; i < argc; ++i) {
    if (!line.file.empty())
      return refuse("one file at most: '" + std::string(argv[static_cast<size_t>(i)]) + "' follows '" + line.file +
                    "'");
    line.file = argv[static_cast<size_t>(i)];
    // Keeps an empty line.file meaning "no FILE given", on which the checks below and the test
    // above rely.
    if (line.file.empty()) return refuse("the file name is empty");
  }
  // Help and version come before the checks of combinations, so "zr --help --force" shows the
  // help. A bad value still wins over them, as it was refused in the loop above.
  if (line.helpAsked) {
    line.action = CommandLine::Action::ShowHelp;
  } else if (line.versionAsked) {
    line.action = CommandLine::Action::ShowVersion;
  } else if (std::string problem = TransferProblem(line); !problem.empty()) {
    return refuse(std::move(problem));
  } else if (std::string studyProblem = StudyProblem(line); !studyProblem.empty()) {
    return refuse(std::move(studyProblem));
  } else if (line.stats) {
    // The order of these last three cases does not matter, since the two checks have refused every
    // pair of them. --study gets no action of its own: it leaves the default one and is carried by
    // line.study.
    line.action = CommandLine::Action::Stats;
  } else if (!line.exportTo.empty()) {
    line.action = CommandLine::Action::Export;
  } else if (!line.importFrom.empty()) {
    line.action = CommandLine::Action::Import;
  }
  return line;
}

std::string UsageText() {
  // "  -h, --help" or "      --name=VALUE", then the help in one column.
  std::vector<std::string> left;
  left.reserve(std::size(kOptions));
  for (const OptionRow& row : kOptions) {
    // "  -h, " is six characters wide, the same as the blanks of a row without a letter, so the
    // long names line up.
    std::string text = row.shortName ? std::string("  -") + row.shortName + ", " : std::string(6, ' ');
    text += std::string("--") + row.longName;
    if (row.valueName) text += std::string("=") + row.valueName;
    left.push_back(std::move(text));
  }
  // The help starts in one column, the column of the files below or just
  // past the longest option; an option too long for it (past 21 characters,
  // where the widest help would pass 79 columns) has two blanks instead.
  constexpr size_t kWidestOption = 21;
  size_t width = 0;
  // Options wider than the limit are left out, so that one of them does not push the help of all
  // rows to the right. "      --colors=SCHEME" has exactly 21 characters and counts; "
  // --study-file=FILE" has 23 and does not.
  for (const std::string& text : left)
    if (text.size() <= kWidestOption) width = std::max(width, text.size());
  // The least width, 17, is where the descriptions of the Files part begin. With the present
  // options the widest counted one has 21 characters, so the help starts after 23.
  width = std::max(width + 2, size_t{17});

  std::string usage =
      "Usage: zr [OPTION]... [FILE]\n"
      "A study tool for historical timelines, in a terminal of at least 80 x 25\n"
      "(80 x 24 works too, with one line fewer in the events window and lists).\n"
      "FILE, a dataset (.zr1), is opened once the title screen is left. Given an\n"
      "OUT to export to, zr writes FILE as OUT instead, the format chosen by OUT's\n"
      "extension: the timeline as a picture (.svg, .png, .pdf, over as many pages\n"
      "as its span needs; years before 0 written -480) or the data (.csv, .json).\n"
      "OUT appears whole or not at all; OUT - is standard output (CSV), and a\n"
      "device, FIFO or socket is written into, never replaced.\n"
      "\n"
      "Options:\n";
  // The comparison also protects the subtraction, which is unsigned. "  -h, --help" has 12
  // characters and gets 11 blanks; "      --study-file=FILE" would need 25 and gets two.
  for (size_t i = 0; i < left.size(); ++i)
    usage += left[i] + std::string(left[i].size() + 2 <= width ? width - left[i].size() : 2, ' ') + kOptions[i].help +
             "\n";
  usage +=
      "\n"
      "Data files, by their extension:\n"
      "  .csv           one row per person, event and category entry (but an\n"
      "                 entry with no name and colour 7), for spreadsheets; IN\n"
      "                 may also be a table of your own with the columns name,\n"
      "                 start, end (and type, kind, description, category); its\n"
      "                 years may be -384 or 384 BC (BCE, B.C.), 1160, AD 1160\n"
      "                 or 1160 CE, and c. 1450, ca. 1450, circa 1450 or 1450?\n"
      "                 (approximate, unless the kind says otherwise)\n"
      "  .json          {\"people\": [...], \"events\": [...], \"factions\": [...], ...}\n"
      "  Nothing is written when IN has an error; every message names its line\n"
      "  and column.\n"
      "\n"
      "Files:\n"
      "  zr.log         the log, in the current folder, replaced at every start\n"
      "  zr.prn         the printer, in the current folder: listings and charts\n"
      "                 are added to its end; a DEST chooses another: a PDF\n"
      "                 rewritten after every print, UTF-8 text, or a command\n"
      "                 the printer's bytes are piped to\n"
      "  NAME.save.zr1  beside a dataset NAME.zr1: its unsaved changes when a\n"
      "                 hangup or a signal ended zr (zr-rescue.zr1 in the current\n"
      "                 folder for a dataset without a name)\n"
      "  NAME-HASH.study  in $XDG_STATE_HOME/zr (~/.local/state/zr when unset):\n"
      "                 the study history of NAME.zr1, one line per answer\n"
      "\n"
      "Study sessions (S in the timeline starts one on the open dataset): type\n"
      "the year (-480, 480 BC, AD 9) or press the number of a choice; then 1\n"
      "Again, 2 Hard, 3 Good or 4 Easy changes the grade, Enter keeps it, T shows\n"
      "the record on the timeline (Esc comes back). At a question q ends the\n"
      "session, Esc gives up the card (Again) and ends it.\n"
      "\n"
      "Environment:\n"
      "  TERM           the terminal type; zr refuses a terminal that cannot move\n"
      "                 the cursor (TERM unset, empty or dumb)\n"
      "  NO_COLOR       when set and not empty, the screen is drawn in monochrome\n"
      "  LANG, LC_ALL   a UTF-8 locale shows the box and block characters\n"
      "  ZR_PRINTER     the printer's DEST when the command line gives none\n"
      "  SOURCE_DATE_EPOCH  the date shown on exported pictures (else today)\n"
      "  XDG_STATE_HOME, HOME  where study histories are kept\n"
      "\n"
      "In a terminal smaller than 80 x 24, zr asks for a larger one; q, Esc,\n"
      "Ctrl-C or F10 leave (unsaved changes go to the rescue file first).\n"
      "Inside zr, Quit on the menu bar (or the letter Q) ends; Ctrl-Z suspends\n"
      "it (fg brings it back). In the timeline, / finds a name (n and N the\n"
      "next and previous one), the mouse wheel scrolls, F1 shows the other keys.\n"
      "Exit status: 0 after Quit or after leaving a too small terminal, 1 when zr\n"
      "cannot start, 2 for a wrong command line, N after the run-time error N,\n"
      "128 + S after signal S.\n";
  return usage;
}

std::string VersionText() {
  std::string text = std::string("zr ") + kZrVersion;
  // An empty description leaves just "zr" and the version.
  if (kZrGitDescription[0] != '\0') text += std::string(" (git ") + kZrGitDescription + ")";
  return text + "\n";
}

// Returns "" when the path can be opened for reading and is a regular file, otherwise a message
// that begins with the path. The contents are not read and the descriptor is closed again.
std::string StartFileProblem(const std::string& path) {
  // O_NONBLOCK: a FIFO given by mistake is not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return path + ": " + std::strerror(errno);
  struct stat st {};
  // Asks about the descriptor, not the path, so the answer is for the very file that was opened.
  const bool statOk = ::fstat(fd, &st) == 0;
  // Saved before close, which may set errno itself.
  const int statError = errno;
  ::close(fd);
  if (!statOk) return path + ": " + std::strerror(statError);
  // Opening a directory read-only succeeds, so it has to be caught here; EISDIR supplies the
  // system's usual wording.
  if (S_ISDIR(st.st_mode)) return path + ": " + std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return path + ": not a regular file";
  return {};
}

}  // namespace zr
