/*
 * Drives a private tmux server by running one short tmux command per request and parsing what it
 * prints. The constructor lays out a temporary folder, starts the server with a placeholder pane,
 * then replaces that pane by a shell wrapper around the program. Pane state is read afresh through
 * tmux on every call, while the pid, exit code and terminal modes come back through small files
 * the wrapper writes in the base folder. Waiting is polling: the wait methods go through
 * WaitUntil, which repeats such reads until they satisfy a condition. The destructor ends the
 * server before it removes the folder.
 */
#include "terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; it hands the test's own environment on to tmux.
extern char** environ;

namespace zrterm {
namespace {

constexpr milliseconds kPollInterval{25};

// Runs a program with arguments (no shell), giving its standard output.
std::string RunCommand(const std::vector<std::string>& argv, int* exitCode = nullptr) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  // The actions run in the child in this order: standard output must be duplicated from the pipe
  // before both pipe ends are closed.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // posix_spawnp wants non-const pointers; they point into argv's strings, which outlive the call,
  // and the list must end in a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent's copy of the write end has to go before reading, or read would never report the
  // end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string output;
  // Output is drained before waitpid: a child that fills the pipe would block in its write and
  // never exit if it were waited for first.
  if (rc == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n > 0) {
        // Zero is the end of output; a read interrupted by a signal (EINTR) is tried again.
        output.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  ::close(out[0]);
  int status = 0;
  if (rc == 0) ::waitpid(pid, &status, 0);
  // 127 stands for a program that could not be started, as in a shell, and 128 for one that did
  // not exit normally.
  if (exitCode) *exitCode = rc != 0 ? 127 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  return output;
}

// A final newline adds no empty line, but blank lines in between are kept, so "a\n\nb\n" gives
// three entries and pane rows keep their positions.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Length of the UTF-8 sequence that starts with `lead`.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one, so loops that step by this length always move on.
  return 1;
}

// Counts characters, not bytes or screen columns: "═" is three bytes (0xE2 leads, 0xE2 >> 4 is
// 0xE) and counts as one.
size_t CodePoints(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += Utf8Length(static_cast<unsigned char>(text[i]))) ++n;
  return n;
}

// Applies one SGR parameter list to the running attributes.
void ApplySgr(const std::string& params, TermCell& pen) {
  std::vector<int> p;
  std::string number;
  // The added ";" flushes the last number. An empty list thus becomes a single 0, the reset, as
  // terminals read it.
  for (char c : params + ";") {
    if (c == ';' || c == ':') {
      p.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
      number.clear();
    } else {
      number.push_back(c);
    }
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      pen = TermCell{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 4) {
      pen.underline = true;
    } else if (v == 7) {
      pen.reverse = true;
    } else if (v == 22) {
      pen.bold = false;
    } else if (v == 24) {
      pen.underline = false;
    } else if (v == 27) {
      pen.reverse = false;
    } else if (v >= 30 && v <= 37) {
      pen.fg = v - 30;
    } else if (v == 39) {
      pen.fg = -1;
    } else if (v >= 40 && v <= 47) {
      pen.bg = v - 40;
    } else if (v == 49) {
      pen.bg = -1;
    } else if (v >= 90 && v <= 97) {
      // Bright colours follow the eight normal ones: 94 gives 94 - 90 + 8 = 12.
      pen.fg = v - 90 + 8;
    } else if (v >= 100 && v <= 107) {
      pen.bg = v - 100 + 8;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = p[i + 2];
      // Skips the 5 and the colour number so they are not read as attributes: in "1;38;5;4" the 4
      // is a colour, not underline.
      i += 2;
    }
  }
}

// One line of capture-pane -e; the attributes carry over from the line
// before, as tmux writes a change only where one happens.
std::vector<TermCell> ParseCapturedLine(const std::string& line, TermCell& pen) {
  std::vector<TermCell> cells;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
      // A control sequence ends at its first byte from 0x40 to 0x7E. Those ending in "m" change
      // the pen, others are dropped; an unfinished one runs to the end of the line and ends the
      // loop.
      size_t end = i + 2;
      while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
      if (end < line.size() && line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    if (line[i] == '\016' || line[i] == '\017') {  // shift to or from line drawing
      // The shift bytes take no cell of their own. Cells after a shift keep the plain letter, such
      // as "q" for a horizontal line, with lineDrawing set.
      pen.lineDrawing = line[i] == '\016';
      ++i;
      continue;
    }
    const size_t len = Utf8Length(static_cast<unsigned char>(line[i]));
    TermCell cell = pen;
    cell.ch = line.substr(i, len);
    cells.push_back(cell);
    i += len;
  }
  return cells;
}

std::string MakeTempDir() {
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and is
  // itself the result.
  std::string pattern = (std::filesystem::temp_directory_path() / "zrterm.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The shell around the program: notes the terminal modes before and after,
// the program's pid and exit code, and keeps the pane open afterwards.
// Its arguments: the program, the working folder, the session's folder,
// where standard error goes ("tty" or "file"), then the program's arguments.
constexpr const char* kWrapper =
    "cd \"$2\" || exit 99\n"
    "stty -g > \"$3/tty.before\"\n"
    "prog=$1; base=$3; errors=$4; shift 4\n"
    "if [ \"$errors\" = file ]; then\n"
    "  sh -c 'echo $$ > \"$1/zr.pid\"; shift; exec \"$0\" \"$@\"' \"$prog\" \"$base\" \"$@\" 2> \"$base/stderr\"\n"
    "else\n"
    "  sh -c 'echo $$ > \"$1/zr.pid\"; shift; exec \"$0\" \"$@\"' \"$prog\" \"$base\" \"$@\"\n"
    "fi\n"
    "code=$?\n"
    "stty -g > \"$base/tty.after\"\n"
    "echo \"$code\" > \"$base/exit.tmp\" && mv \"$base/exit.tmp\" \"$base/exit\"\n"
    "echo \"[program ended with $code]\"\n"
    "exec sleep 100000\n";

}  // namespace

SessionOptions ForTerminal(std::string term, std::string locale) {
  SessionOptions options;
  options.term = std::move(term);
  options.locale = std::move(locale);
  return options;
}

TmuxSession::TmuxSession(SessionOptions options)
    : columns_(options.columns), rows_(options.rows) {
  // Pid and counter together give each session its own server, also when test processes run side
  // by side or one test opens several sessions.
  static std::atomic<int> counter{0};
  socket_ = "zrterm_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  target_ = "zr";
  baseDir_ = MakeTempDir();
  workDir_ = baseDir_ + "/work";
  std::filesystem::create_directory(workDir_);
  // Runs before the wrapper starts, so the program finds the files from its first moment.
  if (options.prepare) options.prepare(workDir_);
  const std::string program = options.program.empty() ? std::string(ZR_BINARY) : options.program;

  // The pane first runs a mere sleep, so that options can be set on a live server before the
  // program starts. Reading /dev/null as configuration keeps the user's tmux settings out.
  Tmux({"-f", "/dev/null", "new-session", "-d", "-s", target_, "-x", std::to_string(columns_), "-y",
        std::to_string(rows_), "sleep", "100000"});
  for (const auto& [name, value] : options.serverOptions) Tmux({"set-option", "-s", name, value});
  // Asked now because the destructor needs the path after the server, which alone could tell it,
  // has ended.
  socketPath_ = TmuxOutput({"display-message", "-p", "#{socket_path}"});
  while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
  Tmux({"set-option", "-g", "status", "off"});
  // With manual sizing the window changes size only through resize-window, as Resize does.
  Tmux({"set-option", "-w", "-t", target_, "window-size", "manual"});
  std::vector<std::string> command = {"respawn-pane", "-k", "-t", target_, "env", "TERM=" + options.term,
                                      "LANG=" + options.locale, "LC_ALL=" + options.locale};
  // Settings must come before the command word: env takes NAME=value words up to the first word
  // that is not one.
  for (const std::string& setting : options.environment) command.push_back(setting);
  // The second "sh" becomes the wrapper's $0, so the program is $1, the working folder $2, the
  // base folder $3 and the error mode $4. After its "shift 4" the program's own arguments remain.
  for (const std::string& word : {std::string("sh"), std::string("-c"), std::string(kWrapper), std::string("sh"),
                                  program, workDir_, baseDir_, std::string(options.stderrToFile ? "file" : "tty")})
    command.push_back(word);
  for (const std::string& argument : options.arguments) command.push_back(argument);
  Tmux(command);
}

// Also runs after CloseTerminal, when kill-server finds no server; removal errors go into
// `ignored` so that nothing is thrown from here.
TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  std::error_code ignored;
  if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);  // tmux leaves it behind
  std::filesystem::remove_all(baseDir_, ignored);
}

std::string TmuxSession::Stderr() const { return ReadBaseFile("stderr"); }

// The base folder stays until destruction, so what was already written there, such as standard
// error, can still be read.
void TmuxSession::CloseTerminal() { Tmux({"kill-server"}); }

std::vector<std::string> TmuxSession::Tmux(std::vector<std::string> args) {
  return SplitLines(TmuxOutput(std::move(args)));
}

std::string TmuxSession::TmuxOutput(std::vector<std::string> args) {
  // -L picks this session's own server, and -u makes tmux treat its client as UTF-8 whatever the
  // test's locale, so line-drawing characters come through in captures.
  args.insert(args.begin(), {"tmux", "-u", "-L", socket_});
  return RunCommand(args);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  for (const std::string& k : keys) Tmux({"send-keys", "-t", target_, k});
}

// With -l tmux looks up no key names: "Enter" is typed as five letters.
void TmuxSession::SendText(const std::string& text) { Tmux({"send-keys", "-t", target_, "-l", text}); }

void TmuxSession::SendBytes(const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
  char hex[4];
  // The bytes are taken as unsigned so that those from 0x80 up still give two digits; ESC [ A
  // becomes 1b 5b 41.
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  Tmux(args);
}

std::vector<std::string> TmuxSession::Text() {
  std::vector<std::string> lines = Tmux({"capture-pane", "-p", "-N", "-t", target_});
  // Gives exactly rows_ entries even when tmux printed fewer or nothing. Padding counts
  // characters, so a row of three "═" gets 77 blanks at width 80, though it holds nine bytes.
  lines.resize(static_cast<size_t>(rows_));
  for (std::string& line : lines) {
    const size_t n = CodePoints(line);
    if (n < static_cast<size_t>(columns_)) line.append(static_cast<size_t>(columns_) - n, ' ');
  }
  return lines;
}

std::string TmuxSession::Row(int row) {
  const std::vector<std::string> lines = Text();
  return row >= 1 && row <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row - 1)] : "";
}

std::vector<std::vector<TermCell>> TmuxSession::Cells() {
  std::vector<std::vector<TermCell>> rows;
  // One pen serves all rows, since a colour set on one row may continue on the next.
  TermCell pen;
  for (const std::string& line : Tmux({"capture-pane", "-p", "-e", "-N", "-t", target_}))
    rows.push_back(ParseCapturedLine(line, pen));
  // Missing rows and cells are filled with default blanks, so callers can index anywhere within
  // the session's size.
  rows.resize(static_cast<size_t>(rows_));
  for (auto& row : rows) row.resize(static_cast<size_t>(columns_));
  return rows;
}

std::string TmuxSession::Dump() {
  std::string text = "\n";
  for (const std::string& line : Text()) text += "|" + line + "|\n";
  return text;
}

// Searches row by row; text that wraps onto a second row is not found.
bool TmuxSession::Contains(const std::string& text) {
  for (const std::string& line : Text())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool TmuxSession::WaitUntil(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline is, so the condition runs at least once even with a zero
    // timeout, and once more after the last sleep.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(const std::string& text, milliseconds timeout) {
  return WaitUntil([&] { return Contains(text); }, timeout);
}

// A file that does not exist yet reads as empty, which is what the waits below poll on.
std::string TmuxSession::ReadBaseFile(const std::string& name) const {
  std::ifstream in(baseDir_ + "/" + name);
  std::stringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::optional<int> TmuxSession::WaitForExit(milliseconds timeout) {
  std::string code;
  // The wrapper writes the code to a temporary name and renames it, so a non-empty file is
  // complete. It saves the final terminal modes first, so TtyModesAfter is ready once this returns
  // a code.
  if (!WaitUntil([&] { return !(code = ReadBaseFile("exit")).empty(); }, timeout)) return std::nullopt;
  return std::atoi(code.c_str());
}

int TmuxSession::ProgramPid(milliseconds timeout) {
  std::string pid;
  WaitUntil([&] { return !(pid = ReadBaseFile("zr.pid")).empty(); }, timeout);
  // Gives 0 if no pid came in time; do not pass that to kill, which takes 0 as the caller's whole
  // process group.
  return std::atoi(pid.c_str());
}

std::string TmuxSession::TtyModesBefore() { return ReadBaseFile("tty.before"); }
std::string TmuxSession::TtyModesAfter() { return ReadBaseFile("tty.after"); }

std::string TmuxSession::Format(const std::string& format) {
  std::string out = TmuxOutput({"display-message", "-p", "-t", target_, format});
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxSession::Resize(int columns, int rows) {
  // Text and Cells shape their results by these, so they must change along with the window.
  columns_ = columns;
  rows_ = rows;
  Tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Unlike ReadBaseFile this keeps trailing newlines; a missing file likewise gives an empty string,
// so it can be polled.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Takes a string, not a char, because "═" is several bytes; a count of zero or less gives an empty
// string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The program is already running by now, so call this before it lists the folder. copy_file throws
// if the sample is missing or the target exists.
void CopySample(const TmuxSession& session, const std::string& name) {
  std::filesystem::copy_file(std::string(ZR_SOURCE_DIR) + "/samples/" + name, session.WorkDir() + "/" + name);
}

// ASSERT_TRUE returns from this function only, which is why it must be void; the calling test
// carries on unless it checks for the failure. Each wait confirms a screen before the next keys go
// out.
void OpenDatasetAndReturnToMenu(TmuxSession& s, const std::string& name, const std::string& firstPerson) {
  ASSERT_TRUE(s.WaitForText("Press any key to begin.")) << s.Dump();
  s.SendKeys({"Space"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
  s.SendKeys({"Enter", "Enter"});  // File, Open
  ASSERT_TRUE(s.WaitForText(name)) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("Section: People  Item: " + firstPerson)) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Load, create or store files")) << s.Dump();
}

}  // namespace zrterm
