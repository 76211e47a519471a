// Runs a program in a tmux pane as a user's terminal would show it: starts a
// private tmux server with one 80 x 25 session under a chosen terminal type,
// sends keys, reads the pane's text and colours, and tells how the program
// ended and whether it gave the terminal back as it found it.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zrterm {

using std::chrono::milliseconds;

// Long enough for a loaded machine; every wait polls and returns as soon as
// its condition holds.
inline constexpr milliseconds kPatience{15000};

// One cell of the pane as capture-pane -e shows it. Colours are the
// terminal's numbers (0-7, 8-15 bright, 16-255), -1 for the default.
struct TermCell {
  std::string ch = " ";  // UTF-8
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool lineDrawing = false;  // shown from the terminal's line-drawing set
};

struct SessionOptions {
  std::string term = "xterm-256color";
  std::string locale = "C.UTF-8";  // LANG and LC_ALL of the program
  int columns = 80;
  int rows = 25;
  std::string program;  // empty: the zr binary
  std::vector<std::string> arguments;    // given to the program
  std::vector<std::string> environment;  // "NAME=value" settings added for the program
  // The program's standard error goes to a file (Stderr()) instead of the pane.
  bool stderrToFile = false;
  // Called with the working folder before the program starts, to put files there.
  std::function<void(const std::string&)> prepare;
  // Extra tmux server options set before the program starts, e.g.
  // {"extended-keys", "always"}.
  std::vector<std::pair<std::string, std::string>> serverOptions;
};

// The usual session for a terminal type and locale.
SessionOptions ForTerminal(std::string term, std::string locale = "C.UTF-8");

class TmuxSession {
 public:
  explicit TmuxSession(SessionOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The fresh, empty folder the program runs in.
  const std::string& WorkDir() const { return workDir_; }

  // Keys by tmux name ("Enter", "Down", "C-c", "KP+", "x"), one after another.
  void SendKeys(const std::vector<std::string>& keys);
  // Text typed literally.
  void SendText(const std::string& text);
  // Raw bytes as the terminal would send them (escape sequences, mouse reports).
  void SendBytes(const std::string& bytes);

  // The pane's rows (1-based in Row), each padded with blanks to the width.
  std::vector<std::string> Text();
  std::string Row(int row);
  // The pane's cells with their colours and attributes; Cells()[row-1][col-1].
  std::vector<std::vector<TermCell>> Cells();
  // The pane's text, for failure messages.
  std::string Dump();

  bool Contains(const std::string& text);
  // Polls until the pane shows `text` (or `condition` holds); false on timeout.
  bool WaitForText(const std::string& text, milliseconds timeout = kPatience);
  bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout = kPatience);

  // The program's exit code once it has ended; nothing on timeout.
  std::optional<int> WaitForExit(milliseconds timeout = kPatience);
  // The process id of the program (not of the shell around it).
  int ProgramPid(milliseconds timeout = kPatience);
  // The terminal modes (stty -g) before the program started and after it
  // ended; empty until known.
  std::string TtyModesBefore();
  std::string TtyModesAfter();

  // What the program wrote to standard error, when it went to a file.
  std::string Stderr() const;

  // Closes the terminal as closing its window would: the tmux server ends,
  // the pane's processes get SIGHUP and lose their terminal. Nothing can be
  // sent or read afterwards.
  void CloseTerminal();

  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string Format(const std::string& format);
  void Resize(int columns, int rows);

 private:
  std::vector<std::string> Tmux(std::vector<std::string> args);
  std::string TmuxOutput(std::vector<std::string> args);
  std::string ReadBaseFile(const std::string& name) const;

  std::string socket_;
  std::string socketPath_;
  std::string target_;
  std::string baseDir_;
  std::string workDir_;
  int columns_;
  int rows_;
};

// What the terminal tests share besides the session.
std::string ReadFile(const std::string& path);
std::string Repeat(const std::string& s, int n);
// Copies samples/NAME into the session's working folder.
void CopySample(const TmuxSession& session, const std::string& name);
// Past the title screen, File > Open, the dataset `name` (the only one of the
// folder) until its first person shows in the viewer, then out of the viewer
// back to the menu. A step that does not come fails the test.
void OpenDatasetAndReturnToMenu(TmuxSession& s, const std::string& name, const std::string& firstPerson);

inline const std::string kTitleLine = "Press any key to begin.";
inline const std::string kBarText =
    " File     People     Event    Display    Play    Select    Reports     Quit   ";
inline const std::string kFrameTop = "╒" + Repeat("═", 78) + "╕";

}  // namespace zrterm
