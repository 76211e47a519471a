// The whole program under thousands of random keys and mouse clicks, from a
// seed, with its invariants checked at every input: the counts and current
// items in range, records in year order and the desktop clean whenever the
// main loop is back at the menu, and every loop left by Esc in the end.
//
// ZR_RANDOM_SEED=n (and ZR_RANDOM_INPUTS=m) replays one seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/command_codes.h"
#include "dataset/dataset_file.h"
#include "dataset/io_error.h"
#include "robustness/robust_support.h"
#include "shell/command_table.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

namespace fs = std::filesystem;
using namespace tk::key;

// Folders above the one the program starts in, so that random walks up the
// file pick list stay inside the test's folder (and the run stays the same).
constexpr int kFolderDepth = 10;
// Esc keys that must bring the program back to its menu from anywhere.
constexpr int kEscLimit = 40;

struct BrokenInvariant {
  std::string what;
};

std::string Describe(const tk::Input& in) {
  std::ostringstream out;
  switch (in.kind) {
    case tk::InputKind::Key: out << "key 0x" << std::hex << in.key; break;
    case tk::InputKind::Mouse:
      out << "click " << static_cast<int>(in.button) << " at " << in.at.col << "," << in.at.row;
      break;
    case tk::InputKind::Resize: out << "resize"; break;
    case tk::InputKind::Hangup: out << "hangup"; break;
    case tk::InputKind::Untypable: out << "untypable"; break;
    case tk::InputKind::Wheel:
      out << "wheel " << static_cast<int>(in.wheel) << " at " << in.at.col << "," << in.at.row;
      break;
  }
  return out.str();
}

// Random input weighted so that every menu, form, list, the viewer and the
// quiz come up: menu letters and Enter often, Esc less, the keys each
// component knows, typed text, and clicks anywhere with any button. Quit
// by its letter or a click is left out, so that runs last; arrows still reach it.
class InputMix {
 public:
  explicit InputMix(uint64_t seed) : rng_(seed) {}

  tk::Input Next() {
    if (!pending_.empty()) {
      const tk::Input in = pending_.front();
      pending_.pop_front();
      return in;
    }
    const int draw = Draw(100);
    // Short sequences that single keys seldom line up: a Yes confirmed with
    // Enter and the last item of a list chosen (what deleting the last
    // record needs), a shared letter, an entry command.
    if (draw < 2) return Sequence({Key(ForChar('y')), Key(Enter)});
    if (draw < 4) return Sequence({Key(End), Key(Enter)});
    if (draw < 5) {  // a letter that several items share, then Enter on the one it reached
      const uint16_t letter = Letter().key;
      return Sequence({Key(letter), Key(letter), Key(Enter)});
    }
    if (draw < 7) {  // an entry form's command: Add, Edit or Delete of people or events
      const int barColumn = Draw(2) == 0 ? 12 : 23;
      static const char commands[] = {'a', 'e', 'd'};
      return Sequence({tk::Input::Click(tk::MouseButton::Left, barColumn, 2), Char(static_cast<uint8_t>(commands[Draw(3)]))});
    }
    if (draw < 18) return Letter();
    if (draw < 30) return Key(Enter);
    if (draw < 36) return Key(Esc);
    if (draw < 50) return Pick({Up, Down, Left, Right});
    if (draw < 53) return Pick({F1, F2});
    if (draw < 58) return Pick({KeypadPlus, KeypadMinus, Plus, Minus, Space});
    if (draw < 61) return Pick({Ins, Del, Backspace});
    if (draw < 66) return Pick({PgUp, PgDn, Home, End});
    if (draw < 69) return Pick({Tab, ShiftTab});
    if (draw < 77) return Printable();
    if (draw < 82) return Char(static_cast<uint8_t>('0' + Draw(10)));
    if (draw < 88) return Pick({ForChar('y'), ForChar('n'), ForChar('Y'), ForChar('N')});
    if (draw < 91) return Pick({CtrlEnter, CtrlK, CtrlD, CtrlC, CtrlZ, CtrlS});
    if (draw < 93) return Wheel();
    return Click();
  }

 private:
  int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  tk::Input Sequence(std::initializer_list<tk::Input> inputs) {
    for (const tk::Input& in : inputs) pending_.push_back(in);
    return Next();
  }
  static tk::Input Key(uint16_t k) { return tk::Input::Key(k); }
  tk::Input Pick(std::initializer_list<uint16_t> keys) { return Key(*(keys.begin() + Draw(static_cast<int>(keys.size())))); }
  static tk::Input Char(uint8_t c) {
    const uint16_t k = ForChar(c);
    return Key(k != 0 ? k : c);
  }
  // The bar's letters, the submenus' letters, or any letter.
  tk::Input Letter() {
    static const std::string kinds[] = {"fpedsr", "onswaedfvcgnpt", "abcdefghijklmnoprstuvwxyz"};  // no q
    const std::string& letters = kinds[Draw(3)];
    char c = letters[static_cast<size_t>(Draw(static_cast<int>(letters.size())))];
    if (Draw(2) == 0) c = static_cast<char>(c - 'a' + 'A');
    return Char(static_cast<uint8_t>(c));
  }
  tk::Input Printable() {
    // Mostly ASCII, sometimes a code-page-437 letter or glyph above 127.
    int c = Draw(5) == 0 ? 128 + Draw(128) : 32 + Draw(95);
    if (c == 'q' || c == 'Q') c = 'z';
    return Char(static_cast<uint8_t>(c));
  }
  tk::Input Wheel() {
    static const tk::WheelTurn turns[] = {tk::WheelTurn::Up, tk::WheelTurn::Down, tk::WheelTurn::Left,
                                          tk::WheelTurn::Right};
    return tk::Input::Wheel(turns[Draw(4)], 1 + Draw(tk::kScreenColumns), 1 + Draw(tk::kScreenRows));
  }
  tk::Input Click() {
    static const tk::MouseButton buttons[] = {tk::MouseButton::Left, tk::MouseButton::Left, tk::MouseButton::Right,
                                              tk::MouseButton::Both};
    int col = 1 + Draw(tk::kScreenColumns);
    // Rows 1 to 4 (the bar and the first items) more often.
    const int row = Draw(3) == 0 ? 1 + Draw(4) : 1 + Draw(tk::kScreenRows);
    if (row == 2 && col >= 73 && col <= 76) col -= 10;  // not Quit
    return tk::Input::Click(buttons[Draw(4)], col, row);
  }

  std::mt19937_64 rng_;
  std::deque<tk::Input> pending_;
};

// A small dataset first in the file pick list: with six people and six
// events the forms often reach the last record and empty a table, and the
// quiz can still build its questions (five people who lived at the same
// time and one who did not; six events of a single year each).
void WriteSmallDataset(const fs::path& path) {
  zr::RealFileSystem files;
  auto d = std::make_unique<zr::Dataset>();
  zr::ReadDataset(files, (fs::path(ZR_SOURCE_DIR) / "samples" / "composer.zr1").string(), *d);
  d->Person(6) = d->Person(d->personCount);
  d->Event(6) = d->Event(7);
  d->personCount = 6;
  d->eventCount = 6;
  ASSERT_TRUE(zr::WriteDataset(files, path.string(), *d).ok());
}

// One run of the program from start-up: `inputs` random inputs, then Esc
// until the main loop's menu comes back, then Quit.
class RandomSession {
 public:
  RandomSession(uint64_t seed, int inputs, std::set<int16_t>& chosen)
      : seed_(seed), inputs_(inputs), chosen_(chosen), mix_(seed), app_(Options()), files_(app_.dir.Path()) {
    fs::path work = app_.dir.Path();
    for (int depth = 1; depth <= kFolderDepth; ++depth) work /= "up" + std::to_string(depth);
    work /= "work";
    fs::create_directories(work);
    fs::current_path(work);
    robust::CopySamples(work);
    WriteSmallDataset(work / "aaa.zr1");
    app_.random.fallBackToEngine = true;
    app_.random.engine.Seed(seed);
    app_.term.onWait = [this](const tk::Screen&) { OnWait(); };
  }

  // "" when every invariant held, else what broke and how to replay it.
  // Quit is among the random inputs (the bar can be walked to it); a run that
  // ends before the random inputs are used up starts the program again.
  std::string Run() {
    try {
      for (;;) {
        StartProgram();
        const int code = zr::RunProgram(*app_.ctx);
        if (code != 0) return Fault("exit code " + std::to_string(code));
        if (phase_ == Phase::Quitting) break;
        ++restarts_;
      }
      if (files_.Refused() > 0) std::cerr << "seed " << seed_ << ": " << files_.Refused() << " writes refused\n";
      return {};
    } catch (const BrokenInvariant& broken) {
      return Fault(broken.what);
    } catch (const tk::ScriptExhausted&) {
      return Fault("Quit did not end the program");
    } catch (const zr::RuntimeError& e) {
      return Fault("runtime error " + std::to_string(e.code));
    } catch (const zr::ProgramExit& e) {
      return Fault("program exit " + std::to_string(e.code) + ": " + e.message);
    } catch (const std::exception& e) {
      return Fault(std::string("exception: ") + e.what());
    }
  }

  int MenuReturns() const { return menuReturns_; }
  int Given() const { return given_; }
  int Restarts() const { return restarts_; }
  int RecordChanges() const { return recordChanges_; }

 private:
  enum class Phase { Random, Draining, Quitting };

  static tk::ScriptedTerminal::Options Options() {
    tk::ScriptedTerminal::Options options;
    options.keepWaitScreens = false;
    return options;
  }

  void StartProgram() {
    app_.ctx = std::make_unique<zr::AppContext>(app_.ui, app_.log, app_.printer, files_, app_.random);
    app_.ctx->beforeMenu = [this] { BeforeMenu(); };
  }

  void OnWait() {
    Check(robust::DatasetBoundsFault(app_.dataset()));
    Check(app_.ui.cells().Rows() == tk::kScreenRows && app_.ui.cells().Columns() == tk::kScreenColumns
              ? std::string()
              : "the screen changed size");
    if (app_.term.PendingInputs() > 0) return;
    switch (phase_) {
      case Phase::Random:
        if (given_ < inputs_) {
          Give(mix_.Next());
          return;
        }
        phase_ = Phase::Draining;
        [[fallthrough]];
      case Phase::Draining:
        if (escapes_ >= kEscLimit) throw BrokenInvariant{std::to_string(kEscLimit) + " Esc keys did not reach the menu"};
        ++escapes_;
        Give(tk::Input::Key(Esc));
        return;
      case Phase::Quitting: return;  // the script runs out: Quit did not end it
    }
  }

  void BeforeMenu() {
    ++menuReturns_;
    if (app_.ctx->menu.LastChosen() != 0) chosen_.insert(app_.ctx->menu.LastChosen());
    const zr::Dataset& d = app_.dataset();
    if (d.loaded) {
      Check(robust::DatasetOrderFault(d));
      Check(robust::YearRangeFault(d));
    }
    if (d.personCount + d.eventCount != lastRecords_ && menuReturns_ > 1 && lastChosenWasEntry()) ++recordChanges_;
    lastRecords_ = d.personCount + d.eventCount;
    Check(robust::DesktopFault(app_.ui.cells()));
    if (phase_ == Phase::Draining) {
      phase_ = Phase::Quitting;
      Give(tk::Input::Key(ForChar('q')));
      Give(tk::Input::Key(ForChar('y')));  // "quit anyway?" when the dataset changed
      Give(tk::Input::Key(Enter));
    }
  }

  bool lastChosenWasEntry() const {
    const int16_t c = app_.ctx->menu.LastChosen();
    return c >= zr::code::PersonAdd && c <= zr::code::EventDelete;
  }

  void Give(const tk::Input& in) {
    if (trace_) {
      const zr::Dataset& d = app_.dataset();
      std::cerr << given_ << ": " << Describe(in) << "  people " << d.personCount << " current " << d.currentPerson
                << ", events " << d.eventCount << " current " << d.currentEvent << " | "
                << zrtest::RowText(app_.term.LastShown(), 25) << "\n";
    }
    app_.term.Push(in);
    recent_.push_back(in);
    if (recent_.size() > 12) recent_.pop_front();
    if (phase_ == Phase::Random) ++given_;
  }

  static void Check(const std::string& fault) {
    if (!fault.empty()) throw BrokenInvariant{fault};
  }

  std::string Fault(const std::string& what) const {
    std::ostringstream out;
    out << what << "\n  after " << given_ << " random inputs and " << escapes_ << " Esc; replay with ZR_RANDOM_SEED="
        << seed_ << " ZR_RANDOM_INPUTS=" << inputs_ << "\n  last inputs:";
    for (const tk::Input& in : recent_) out << " [" << Describe(in) << "]";
    out << "\n  the screen last shown:\n";
    for (int row = 1; row <= tk::kScreenRows; ++row) out << "  |" << zrtest::RowText(app_.term.LastShown(), row) << "\n";
    return out.str();
  }

  uint64_t seed_;
  int inputs_;
  std::set<int16_t>& chosen_;  // every command chosen, across runs
  InputMix mix_;
  zrtest::TestApp app_;
  robust::FolderBoundFileSystem files_;
  Phase phase_ = Phase::Random;
  int given_ = 0;
  int escapes_ = 0;
  int menuReturns_ = 0;
  int restarts_ = 0;
  int lastRecords_ = 0;
  int recordChanges_ = 0;  // entry commands that added or removed a record
  std::deque<tk::Input> recent_;
  bool trace_ = std::getenv("ZR_RANDOM_TRACE") != nullptr;  // every input, for replaying a seed
};

// The codes of every menu item that is a command rather than a submenu.
void CollectCommands(const tk::MenuBar::ItemList& items, std::set<int16_t>& codes) {
  for (const auto& item : items) {
    if (item.submenu) {
      CollectCommands(item.submenu->items, codes);
    } else {
      codes.insert(item.code);
    }
  }
}

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// The sanitizers make every input some twenty times dearer; their run takes
// fewer inputs per seed to stay within a few seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kInputsPerSeed = 1000;
constexpr bool kCountCoverage = false;
#else
constexpr int kInputsPerSeed = 10000;
constexpr bool kCountCoverage = true;
#endif

TEST(RandomInput, EverySeedKeepsTheInvariantsAndEndsWithEscAndQuit) {
  std::vector<uint64_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  if (const char* text = std::getenv("ZR_RANDOM_SEED"); text && *text) seeds = {std::strtoull(text, nullptr, 10)};
  const int inputs = EnvNumber("ZR_RANDOM_INPUTS", kInputsPerSeed);
  std::set<int16_t> chosen;
  for (const uint64_t seed : seeds) {
    RandomSession session(seed, inputs, chosen);
    const std::string fault = session.Run();
    if (!fault.empty()) ADD_FAILURE() << "seed " << seed << ": " << fault;
    EXPECT_EQ(session.Given(), inputs) << "seed " << seed;
    EXPECT_GT(session.MenuReturns(), 10) << "seed " << seed << ": the commands were hardly reached";
    std::cerr << "seed " << seed << ": " << inputs << " inputs, " << session.MenuReturns() << " returns to the menu, "
              << session.Restarts() << " restarts after Quit, " << session.RecordChanges()
              << " records added or removed by the forms\n";
  }
  // The mix reaches every command of the menu (Quit included, by the arrows).
  if (kCountCoverage && seeds.size() > 1 && inputs >= kInputsPerSeed) {
    tk::MenuBar menu{tk::Rect{2, 2, 79, 2}};
    ASSERT_EQ(zr::BuildMenuTree(menu), 0);
    std::set<int16_t> commands;
    CollectCommands(menu.BarItems(), commands);
    std::string missed;
    for (const int16_t c : commands)
      if (!chosen.count(c)) missed += " " + std::to_string(c);
    EXPECT_EQ(missed, "") << "commands never chosen";
  }
}

}  // namespace
