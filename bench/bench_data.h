// Datasets and a whole program context for measuring: every table full and
// every text at its bound, built the same way on every run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/log.h"
#include "printer/printer.h"
#include "app/random_source.h"
#include "dataset/dataset.h"
#include "dataset/file_system.h"
#include "toolkit/scripted_terminal.h"
#include "toolkit/ui.h"

namespace zrbench {

struct Shape {
  int16_t people;
  int16_t events;
  int16_t firstYear;
  int16_t lastYear;  // every record lies within firstYear..lastYear
};

// 600 people and 600 events on the widest axis the chart limit allows them
// (54 columns: 24 years).
inline constexpr Shape kFullShape{600, 600, 1900, 1924};
// 31 people and 31 events on 1030 columns (1000 years).
inline constexpr Shape kWideShape{31, 31, 1000, 2000};
// 600 people and 600 events anywhere in the whole 16-bit range of years, as
// no chart on the screen can hold them but a picture must.
inline constexpr Shape kWholeRangeShape{600, 600, -32768, 32767};
// Wide enough to scroll 200 columns and still within the chart limit.
inline constexpr Shape kScrollWideShape{110, 110, 1700, 1967};

// A dataset of that shape: names of 20 characters, descriptions of 50, all
// 80 category entries named with 20 characters, records sorted by start year,
// everything selected; bars of every length, approximate and reign years.
zr::Dataset MakeDataset(const Shape& shape);

// A program context on a scripted terminal, a memory printer and an unopened
// log, for calling the program's operations directly.
struct BenchApp {
  BenchApp();
  tk::ScriptedTerminal term{tk::ScriptedTerminal::Options{true, false, false, false}};
  tk::Ui ui{term, term};
  zr::Log log{"/dev/null", [] { return zr::MemoryFigures{640000, 655360}; }};
  zr::MemoryPrinter printer;
  zr::RealFileSystem files;
  zr::StdRandomSource random;
  std::unique_ptr<zr::AppContext> ctx;
};

}  // namespace zrbench
