#include "toolkit/term/terminal_codes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/input.h"

namespace {

using tk::term::TerminalCodes;

std::unique_ptr<TerminalCodes> Load(const std::string& term) {
  std::string error;
  std::unique_ptr<TerminalCodes> codes = TerminalCodes::Load(term, error);
  EXPECT_TRUE(codes) << term << ": " << error;
  EXPECT_EQ(error, "");
  return codes;
}

TEST(TerminalCodes, ATerminalThatCannotShowAFullScreenIsRefusedWithItsReason) {
  struct Case {
    const char* term;
    const char* says;
  };
  for (const Case& c : {Case{"", "TERM is not set"}, Case{"dumb", "\"dumb\" cannot show a full screen"},
                        Case{"no-such-terminal-here", "\"no-such-terminal-here\" is not known here"}}) {
    std::string error;
    EXPECT_EQ(TerminalCodes::Load(c.term, error), nullptr) << c.term;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.term << ": " << error;
  }
}

TEST(TerminalCodes, StringsWithParametersAreFilledInOneBased) {
  const auto codes = Load("xterm-256color");
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->MoveTo(1, 1), "\x1b[1;1H");
  EXPECT_EQ(codes->MoveTo(25, 80), "\x1b[25;80H");
  EXPECT_TRUE(codes->HasColumnMove());
  EXPECT_EQ(codes->MoveToColumn(7), "\x1b[7G");
  EXPECT_TRUE(codes->HasScrollRegion());
  EXPECT_EQ(codes->ScrollRegion(2, 24), "\x1b[2;24r");
  EXPECT_EQ(codes->Foreground(1), "\x1b[31m");
  EXPECT_EQ(codes->Foreground(9), "\x1b[91m");
  EXPECT_EQ(codes->Background(4), "\x1b[44m");
  EXPECT_TRUE(codes->backgroundErase);
  EXPECT_EQ(codes->colors, 256);
  EXPECT_TRUE(codes->HasMouse());
  // XM=\E[?1006;1000%?%p1%{1}%=%th%el%;, an extended capability
  EXPECT_EQ(codes->MouseReporting(true), "\x1b[?1006;1000h");
  EXPECT_EQ(codes->MouseReporting(false), "\x1b[?1006;1000l");
}

TEST(TerminalCodes, RepeatingWhereTheDescriptionListsIt) {
  const auto xterm = Load("xterm-256color");
  ASSERT_TRUE(xterm);
  // rep=%p1%c\E[%p2%{1}%-%db: the character, then the code that repeats it.
  EXPECT_TRUE(xterm->HasRepeat());
  EXPECT_EQ(xterm->RepeatLast(9), "\x1b[9b");
  const auto tmux = Load("tmux-256color");
  ASSERT_TRUE(tmux);
  EXPECT_FALSE(tmux->HasRepeat());
  EXPECT_EQ(tmux->RepeatLast(9), "");
  EXPECT_FALSE(tmux->backgroundErase);
}

// Padding (delays for terminals of the past) is left out of every string.
TEST(TerminalCodes, PaddingIsLeftOutAndMissingCapabilitiesAreEmpty) {
  const auto codes = Load("vt100");
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->MoveTo(2, 3), "\x1b[2;3H");  // cup=\E[%i%p1%d;%p2%dH$<5>
  EXPECT_EQ(codes->bold, "\x1b[1m");            // bold=\E[1m$<2>
  EXPECT_EQ(codes->colors, 0);
  EXPECT_EQ(codes->Foreground(1), "");
  EXPECT_EQ(codes->Background(1), "");
  EXPECT_FALSE(codes->HasColumnMove());
  EXPECT_EQ(codes->MoveToColumn(5), "");
  EXPECT_FALSE(codes->HasMouse());
  EXPECT_EQ(codes->MouseReporting(true), "");
  EXPECT_FALSE(codes->backgroundErase);
}

TEST(TerminalCodes, KeyStringsCarryTheirPcKeyWords) {
  const auto codes = Load("xterm-256color");
  ASSERT_TRUE(codes);
  auto wordOf = [&](const std::string& bytes) -> int {
    const auto it = std::find_if(codes->keyStrings.begin(), codes->keyStrings.end(),
                                 [&](const auto& k) { return k.first == bytes; });
    return it == codes->keyStrings.end() ? -1 : it->second;
  };
  EXPECT_EQ(wordOf("\x1bOA"), tk::key::Up);          // kcuu1
  EXPECT_EQ(wordOf("\x1bOP"), tk::key::F1);          // kf1
  EXPECT_EQ(wordOf("\x1b[1;5A"), tk::key::Up);       // kUP5: Ctrl-Up acts as Up
  EXPECT_EQ(wordOf("\x1b[20;2~"), 0);                // kf21 (Shift-F9): taken, meaning nothing
  for (const auto& [bytes, word] : codes->keyStrings) {
    // A single printable character is always a character.
    EXPECT_FALSE(bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 32 && bytes[0] != 127) << bytes;
  }
}


// Every key capability the program knows, in the order it lists them, with
// its key word: the description below gives each its own string.
std::vector<std::pair<std::string, uint16_t>> KnownKeyCapabilities() {
  using namespace tk;
  std::vector<std::pair<std::string, uint16_t>> caps = {
      {"kcuu1", key::Up},   {"kcud1", key::Down},     {"kcub1", key::Left},      {"kcuf1", key::Right},
      {"khome", key::Home}, {"kend", key::End},       {"kpp", key::PgUp},        {"knp", key::PgDn},
      {"kich1", key::Ins},  {"kdch1", key::Del},      {"kbs", key::Backspace},   {"kent", key::Enter},
      {"kcbt", key::ShiftTab}, {"kfnd", key::Home},   {"kslt", key::End},        {"ka1", key::Home},
      {"kc1", key::End},    {"ka3", key::PgUp},       {"kc3", key::PgDn},        {"kb2", 0},
      {"kpADD", key::KeypadPlus}, {"kpSUB", key::KeypadMinus}};
  for (int f = 1; f <= 63; ++f)
    caps.emplace_back("kf" + std::to_string(f), f <= 10 ? static_cast<uint16_t>(key::F1 + ((f - 1) << 8)) : 0);
  for (const auto& [prefix, word] : {std::pair<const char*, uint16_t>{"kUP", key::Up}, {"kDN", key::Down},
                                     {"kLFT", key::Left}, {"kRIT", key::Right}, {"kHOM", key::Home},
                                     {"kEND", key::End}, {"kPRV", key::PgUp}, {"kNXT", key::PgDn},
                                     {"kIC", key::Ins}, {"kDC", key::Del}})
    for (int m = 2; m <= 8; ++m) caps.emplace_back(prefix + std::to_string(m), word);
  return caps;
}

// A description compiled with tic into a folder of its own, found through
// TERMINFO while the object lives.
class CompiledTerminfo {
 public:
  CompiledTerminfo(const std::string& name, const std::string& source)
      : dir_(std::filesystem::temp_directory_path() / ("zr-keys-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    const std::string file = dir_ + "/" + name + ".src";
    std::ofstream(file) << source;
    // -x keeps the extended (user-defined) capabilities.
    const std::string command = "tic -x -o '" + dir_ + "' '" + file + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << source;
    const char* before = std::getenv("TERMINFO");
    if (before) saved_ = before;
    hadOne_ = before != nullptr;
    ::setenv("TERMINFO", dir_.c_str(), 1);
  }
  ~CompiledTerminfo() {
    if (hadOne_)
      ::setenv("TERMINFO", saved_.c_str(), 1);
    else
      ::unsetenv("TERMINFO");
    std::filesystem::remove_all(dir_);
  }
  CompiledTerminfo(const CompiledTerminfo&) = delete;
  CompiledTerminfo& operator=(const CompiledTerminfo&) = delete;

 private:
  std::string dir_, saved_;
  bool hadOne_ = false;
};

// Every key capability is read with its key word, in the order listed, the
// standard ones and the extended ones (kpADD, kpSUB, kUP2 ... kDC8) alike,
// whatever extended booleans and numbers come before them; a capability
// the description lacks, or whose string is one printable character, gives
// no key; extended names that only look like the modified keys' are not
// taken.
TEST(TerminalCodes, EveryKeyCapabilityOfADescriptionIsReadWithItsWord) {
  const auto known = KnownKeyCapabilities();
  std::string source = "zr-keys|every key capability,\n\tcup=\\E[%i%p1%d;%p2%dH, AX, U8#1,\n";
  std::vector<std::pair<std::string, uint16_t>> expected;
  for (size_t i = 0; i < known.size(); ++i) {
    const auto& [name, word] = known[i];
    if (name == "kUP3") continue;  // absent
    if (name == "kent") {
      source += "\tkent=+,\n";  // one printable character: a character
      continue;
    }
    // kslt repeats khome's string: both are listed, khome first (it wins).
    const std::string bytes = name == "kslt" ? "\x1b[4z" : "\x1b[" + std::to_string(i) + "z";
    source += "\t" + name + "=" + (name == "kslt" ? "\\E[4z" : "\\E[" + std::to_string(i) + "z") + ",\n";
    expected.emplace_back(bytes, word);
  }
  // Not key capabilities of the program.
  source += "\tkUP9=\\E[u9, kUP=\\E[u, kUP22=\\E[u22, kXY5=\\E[xy5, kf0=\\E[f0, XM=\\E[?1000%?%p1%{1}%=%th%el%;,\n";
  const CompiledTerminfo terminfo("zr-keys", source);
  const auto codes = Load("zr-keys");
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->keyStrings, expected);
}

}  // namespace

namespace {

// SGR mouse reports (mode 1006) are asked for where the description's XM
// asks for them, where its kmous is the SGR report's start, or where the
// type is of an xterm-like family; other terminals keep X10.
TEST(TerminalCodes, SgrMouseReportsWhereTheTerminalHasThem) {
  struct Case {
    const char* term;
    const char* kmous;
    const char* xm;
    bool sgr;
  };
  for (const Case& c : {Case{"xterm-256color", "\x1b[<", "\x1b[?1006;1000%?%p1%{1}%=%th%el%;", true},
                        Case{"tmux-256color", "\x1b[M", "", true}, Case{"screen-256color", "\x1b[M", "", true},
                        Case{"rxvt-unicode-256color", "\x1b[M", "", true}, Case{"foot", "\x1b[M", "", true},
                        Case{"some-terminal", "\x1b[<", "", true}, Case{"some-terminal", "\x1b[M", "", false},
                        Case{"linux", "\x1b[M", "", false}, Case{"vt220", "\x1b[M", "", false}}) {
    EXPECT_EQ(tk::term::ReportsSgrMouse(c.term, c.kmous, c.xm), c.sgr) << c.term;
  }
  // tmux's description has no XM: the SGR mode is asked for after X10's,
  // and switched off first.
  const auto tmux = Load("tmux-256color");
  ASSERT_TRUE(tmux);
  EXPECT_TRUE(tmux->SgrMouse());
  EXPECT_EQ(tmux->MouseReporting(true), "\x1b[?1000h\x1b[?1006h");
  EXPECT_EQ(tmux->MouseReporting(false), "\x1b[?1006l\x1b[?1000l");
  const auto xterm = Load("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_TRUE(xterm->SgrMouse());
}

}  // namespace
