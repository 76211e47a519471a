// A whole program context for tests: a scripted terminal, a memory printer, a
// fixed random sequence and a fresh temporary working folder.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/log.h"
#include "printer/printer.h"
#include "app/random_source.h"
#include "dataset/file_system.h"
#include "support/temp_dir.h"
#include "toolkit/scripted_terminal.h"

namespace zrtest {

// Gives the numbers it was given, in order, then 0s; seeding does nothing.
class FixedRandom : public zr::RandomSource {
 public:
  void Seed(uint64_t seed) override { seeds.push_back(seed); }
  int Next(int n) override;
  std::deque<int> sequence;
  std::deque<uint64_t> seeds;
  bool fallBackToEngine = false;  // when the sequence runs out, draw from a seeded engine
  zr::StdRandomSource engine;
};

struct TestApp {
  explicit TestApp(tk::ScriptedTerminal::Options options = {});
  TempDir dir;
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  zr::Log log{"zr.log", [] { return zr::MemoryFigures{640000, 655360}; }};
  zr::MemoryPrinter printer;
  zr::RealFileSystem files;
  FixedRandom random;
  std::unique_ptr<zr::AppContext> ctx;
  zr::AppContext& context() { return *ctx; }
  zr::Dataset& dataset() { return ctx->dataset; }
  const tk::Screen& shown() const { return term.LastShown(); }
};

}  // namespace zrtest
