// Everything a command works on: the dataset, the shell's state, the screen,
// the menu, the log, the printer, the file layer and the random numbers. One is
// made by main() (or by a test) and passed by reference to every command.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/command_codes.h"
#include "dataset/dataset.h"
#include "toolkit/menu.h"
#include "toolkit/ui.h"

namespace zr {

class Log;
class Printer;
class FileSystem;
class RandomSource;

// Options of every framed pop-up window the program opens.
struct WindowOptions {
  bool framed = true;
  bool clearOnOpen = true;
  bool restoreBeneath = true;
};

// What a menu item needs before it can be chosen: nothing, a dataset (opened
// or new), or a dataset read from a file (New leaves these as they were).
enum class ItemNeeds : uint8_t { Nothing, Dataset, OpenedFile };

struct ItemNeed {
  int16_t code;
  ItemNeeds needs;
};

// The study sessions of this run: the retention the schedule aims at, the
// new cards one session takes at most, and the study file when the command
// line names one ("" keeps each dataset's history in its usual place).
struct StudySettings {
  double retention = 0.90;
  int newCards = 20;
  std::string studyFile;
};

inline constexpr double kLowestRetention = 0.70;
inline constexpr double kHighestRetention = 0.97;
inline constexpr int kMostNewCards = 999;

// Which category's colours the timeline draws people and events in: the
// colour item chosen under People > Colors and Event > Colors, named by the
// code of that item. They start anew with every run and are never stored.
enum class PeopleScheme : int16_t { Factions = code::ColorFactions, Vocations = code::ColorVocations };
enum class EventScheme : int16_t {
  Group = code::ColorGroup,
  Nation1 = code::ColorNation1,
  Nation2 = code::ColorNation2
};
struct ColorSchemes {
  PeopleScheme peopleColorScheme = PeopleScheme::Factions;
  EventScheme eventColorScheme = EventScheme::Group;
};

// What the shell and the services below it keep for the whole run: the
// message time unit and the options of every pop-up window (app/message,
// app/pop_up), the help line and the items that follow the dataset
// (app/menu_ops), and the end of the main loop.
struct ShellState {
  int16_t messageSeconds = 1;
  WindowOptions windowOptions;
  std::string helpText;  // what the help line shows
  // The items that need a dataset, taken from the command table at start-up.
  std::vector<ItemNeed> datasetItems;
  bool quitConfirmed = false;  // the main loop ends
  StudySettings study;
};

struct AppContext {
  AppContext(tk::Ui& ui_, Log& log_, Printer& printer_, FileSystem& files_, RandomSource& random_)
      : ui(ui_), log(log_), printer(printer_), files(files_), random(random_) {}
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  tk::Ui& ui;
  Log& log;
  Printer& printer;
  FileSystem& files;
  RandomSource& random;
  Dataset dataset;
  ShellState shell;
  ColorSchemes colorSchemes;  // the timeline's, set by the Colors items
  tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
  // Tests only: called each time the main loop is about to run the menu.
  std::function<void()> beforeMenu;
  // A study session on the open dataset (the timeline viewer's S key, and
  // the session of --study): "" once held, else why none could start. Set by
  // the shell; empty where no session can be run.
  std::function<std::string(AppContext&)> studySession;
};

}  // namespace zr
