#include "toolkit/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/cp437.h"
#include "toolkit/frame_encoder.h"

namespace tk {
namespace {

// The signal (SIGTERM, SIGHUP) that asked the program to end, 0 while none
// has. A signal handler can only set a flag of this type, so this is the one
// value of the program kept at file scope; WaitInput turns it into a hangup.
volatile std::sig_atomic_t gHangupSignal = 0;

extern "C" void NoteHangupSignal(int signal) { gHangupSignal = signal; }

// How the PC colours can be shown on this terminal.
enum class ColorMode : uint8_t { Sixteen, Eight, Monochrome };

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey)
// as the terminal's colour numbers.
constexpr std::array<short, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How long the terminal may take between the bytes of one key's sequence.
constexpr int kEscapeDelayMs = 50;  // quick for Esc, safe over slower links
constexpr int kSequenceByteWaitMs = 40;
// Input waits wake this often to look at the signal flags.
constexpr int kInputWakeMs = 200;

// Terminal modes not covered by terminfo: xterm's any-motion mouse tracking
// (so the pointer is known between clicks) and modifyOtherKeys (so Ctrl-Enter
// is reported).
constexpr const char* kMotionTrackingOn = "\033[?1003h";
constexpr const char* kMotionTrackingOff = "\033[?1003l";
constexpr const char* kModifyOtherKeysOn = "\033[>4;1m";
constexpr const char* kModifyOtherKeysOff = "\033[>4;0m";
// The keypad's application mode (DECKPAM), also where the terminal's
// description leaves it out, so that its + and - differ from the main keys.
constexpr const char* kKeypadApplicationOn = "\033=";
constexpr const char* kKeypadApplicationOff = "\033>";

// Bytes of the PC control keys Ctrl-\ Ctrl-] Ctrl-6 Ctrl-_ (28-31).
constexpr std::array<uint16_t, 4> kCtrlPunctuation = {0x2B1C, 0x1B1D, 0x071E, 0x0C1F};

void WriteRaw(const char* bytes) {
  std::fflush(stdout);
  size_t left = std::strlen(bytes);
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    left -= static_cast<size_t>(n);
  }
}

void WriteAll(const std::string& bytes) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// A string capability of the terminal's description, or "" when it has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // terminfo marks a cancelled capability with the address -1.
  return (value && value != reinterpret_cast<char*>(-1)) ? std::string(value) : std::string();  // NOLINT(performance-no-int-to-ptr)
}

// The codes a frame encoder needs, for a UTF-8 terminal of 16 colours whose
// description has absolute cursor addressing and colour setting; nothing
// when it lacks one of them or could wrap on its last cell.
std::optional<TerminalCodes> EncoderCodes() {
  const std::string cup = Capability("cup"), setaf = Capability("setaf"), setab = Capability("setab");
  if (cup.empty() || setaf.empty() || setab.empty()) return std::nullopt;
  if (tigetflag("am") > 0 && tigetflag("xenl") <= 0) return std::nullopt;
  TerminalCodes codes;
  codes.moveTo = [cup](int row, int col) { return std::string(tiparm(cup.c_str(), row - 1, col - 1)); };
  if (const std::string hpa = Capability("hpa"); !hpa.empty())
    codes.moveToColumn = [hpa](int col) { return std::string(tiparm(hpa.c_str(), col - 1)); };
  codes.carriageReturn = Capability("cr");
  codes.resetAttributes = Capability("sgr0");
  for (int pc = 0; pc < 16; ++pc)
    codes.foreground[static_cast<size_t>(pc)] = tiparm(setaf.c_str(), kAnsiOfPc[pc & 7] + ((pc & 8) ? 8 : 0));
  for (int pc = 0; pc < 8; ++pc) codes.background[static_cast<size_t>(pc)] = tiparm(setab.c_str(), kAnsiOfPc[pc]);
  for (int ch = 0; ch < 256; ++ch) {
    const wchar_t wc = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)));
    codes.glyph[static_cast<size_t>(ch)] =
        (wc < 32 || wcwidth(wc) != 1) ? std::string("?") : Cp437ToUtf8(static_cast<uint8_t>(ch));
  }
  codes.deleteChar = Capability("dch1");
  codes.insertChar = Capability("ich1");
  codes.backgroundErase = tigetflag("bce") > 0;
  if (const std::string csr = Capability("csr"); !csr.empty()) {
    codes.scrollRegion = [csr](int top, int bottom) { return std::string(tiparm(csr.c_str(), top - 1, bottom - 1)); };
    codes.scrollForward = Capability("ind");
    codes.scrollReverse = Capability("ri");
    if (codes.scrollForward.empty() || codes.scrollReverse.empty()) codes.scrollRegion = nullptr;
  }
  return codes;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The line-drawing character with the same shape as a code-page-437 box or
// block character, for terminals that cannot show its Unicode glyph. Double
// lines become single ones. 0 when the code has no such fallback.
chtype LineDrawingFallback(uint8_t code) {
  switch (code) {
    case 179: case 186: return ACS_VLINE;                       // │ ║
    case 196: case 205: return ACS_HLINE;                       // ─ ═
    case 218: case 201: case 213: case 214: return ACS_ULCORNER;  // ┌ ╔ ╒ ╓
    case 191: case 187: case 184: case 183: return ACS_URCORNER;  // ┐ ╗ ╕ ╖
    case 192: case 200: case 212: case 211: return ACS_LLCORNER;  // └ ╚ ╘ ╙
    case 217: case 188: case 190: case 189: return ACS_LRCORNER;  // ┘ ╝ ╛ ╜
    case 195: case 204: case 198: case 199: return ACS_LTEE;      // ├ ╠ ╞ ╟
    case 180: case 185: case 181: case 182: return ACS_RTEE;      // ┤ ╣ ╡ ╢
    case 194: case 203: case 209: case 210: return ACS_TTEE;      // ┬ ╦ ╤ ╥
    case 193: case 202: case 207: case 208: return ACS_BTEE;      // ┴ ╩ ╧ ╨
    case 197: case 206: case 215: case 216: return ACS_PLUS;      // ┼ ╬ ╫ ╪
    case 219: case 220: case 221: case 222: case 223: return ACS_BLOCK;  // █ ▄ ▌ ▐ ▀
    case 176: case 177: case 178: return ACS_CKBOARD;           // ░ ▒ ▓
    case 254: return ACS_BULLET;                                // ■
    case 4: return ACS_DIAMOND;                                 // ♦
    case 248: return ACS_DEGREE;                                // °
    case 241: return ACS_PLMINUS;                               // ±
    case 243: return ACS_LEQUAL;                                // ≤
    case 242: return ACS_GEQUAL;                                // ≥
    case 227: return ACS_PI;                                    // π
    case 24: case 30: return ACS_UARROW;                        // ↑ ▲
    case 25: case 31: return ACS_DARROW;                        // ↓ ▼
    case 26: case 16: return ACS_RARROW;                        // → ►
    case 27: case 17: return ACS_LARROW;                        // ← ◄
    default: return 0;
  }
}

// The PC key word of a key ncurses decoded itself.
std::optional<uint16_t> KeyOfCursesCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10))
    return static_cast<uint16_t>(key::F1 + ((code - KEY_F(1)) << 8));
  switch (code) {
    case KEY_UP: return key::Up;
    case KEY_DOWN: return key::Down;
    case KEY_LEFT: return key::Left;
    case KEY_RIGHT: return key::Right;
    case KEY_HOME: case KEY_FIND: case KEY_A1: return key::Home;
    case KEY_END: case KEY_SELECT: case KEY_C1: return key::End;
    case KEY_PPAGE: case KEY_A3: return key::PgUp;
    case KEY_NPAGE: case KEY_C3: return key::PgDn;
    case KEY_IC: return key::Ins;
    case KEY_DC: return key::Del;
    case KEY_BACKSPACE: return key::Backspace;
    case KEY_ENTER: return key::Enter;
    case KEY_BTAB: return key::ShiftTab;
    default: return std::nullopt;
  }
}

// The PC key word of a character the terminal sent as itself.
std::optional<uint16_t> KeyOfCharacter(wint_t ch) {
  switch (ch) {
    case 13: case 10: return key::Enter;
    case 9: return key::Tab;
    // Backspace sends DEL on most terminals; where it sends ^H, ncurses
    // reports KEY_BACKSPACE instead, so a ^H arriving here is Ctrl-H.
    case 127: return key::Backspace;
    case 27: return key::Esc;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return key::Ctrl(static_cast<char>('a' + ch - 1));
  if (ch >= 28 && ch <= 31) return kCtrlPunctuation[ch - 28];
  if (ch >= 32 && ch <= 126) return key::ForChar(static_cast<uint8_t>(ch));
  if (ch < 128) return std::nullopt;
  // A typed character outside ASCII: its code-page-437 code, or nothing when
  // the code page lacks it (refused like any invalid input).
  if (const auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return key::ForChar(*code);
  return std::nullopt;
}

// A key reported with modifiers (xterm modifyOtherKeys "CSI 27;m;c ~" or
// "CSI c;m u"): `code` is the character, `modifiers` xterm's 1 + bit mask
// (1 Shift, 2 Alt, 4 Ctrl).
std::optional<uint16_t> KeyOfModifiedCharacter(int code, int modifiers) {
  const int mask = modifiers > 0 ? modifiers - 1 : 0;
  const bool shift = mask & 1;
  const bool ctrl = mask & 4;
  if (mask & 2) return std::nullopt;  // Alt combinations have no use here
  switch (code) {
    case 13: return ctrl ? key::CtrlEnter : key::Enter;
    case 9: return shift ? key::ShiftTab : key::Tab;
    case 27: return key::Esc;
    case 8: case 127: return key::Backspace;
    default: break;
  }
  if (ctrl) {
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
      return key::Ctrl(static_cast<char>(code));
    return std::nullopt;
  }
  if (code >= 32) return KeyOfCharacter(static_cast<wint_t>(code));
  return std::nullopt;
}

// The numbers of a CSI sequence's parameter string "a;b;c"; empty ones are 0.
std::vector<int> Parameters(const std::string& text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';' || c == ':') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = values.back();
      if (v < 100000) v = v * 10 + (c - '0');
    }
  }
  return values;
}

// A complete CSI sequence ESC [ params final that ncurses did not know.
std::optional<uint16_t> KeyOfCsi(const std::string& params, char final) {
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return std::nullopt;  // private
  const std::vector<int> p = Parameters(params);
  switch (final) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'Z': return key::ShiftTab;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    case 'u': return KeyOfModifiedCharacter(p[0], p.size() > 1 ? p[1] : 1);
    case '~': break;
    default: return std::nullopt;
  }
  switch (p[0]) {
    case 1: case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4: case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    case 27:
      if (p.size() >= 3) return KeyOfModifiedCharacter(p[2], p[1]);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// ESC O x: the keypad in application mode, cursor keys, F1-F4.
std::optional<uint16_t> KeyOfSs3(int final) {
  switch (final) {
    case 'k': return key::KeypadPlus;
    case 'm': return key::KeypadMinus;
    case 'M': return key::Enter;
    case 'j': return key::ForChar('*');
    case 'o': return key::ForChar('/');
    case 'n': return key::ForChar('.');
    case 'l': return key::ForChar(',');
    case 'X': return key::ForChar('=');
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: break;
  }
  if (final >= 'p' && final <= 'y') return key::ForChar(static_cast<uint8_t>('0' + final - 'p'));
  return std::nullopt;
}

}  // namespace

struct CursesTerminal::State {
  SCREEN* screen = nullptr;
  bool active = false;
  bool utf8 = false;
  ColorMode colorMode = ColorMode::Monochrome;
  bool mouse = false;
  bool inputEnded = false;

  // The pointer's last known cell (1-based, may lie beyond the 80 x 25
  // screen), and the buttons held down.
  bool pointerKnown = false;
  Point pointer{1, 1};
  bool leftHeld = false;
  bool rightHeld = false;
  // Mouse presses decoded but not yet handed out.
  std::deque<Input> pending;

  // The last screen the program presented, and the cells as they are on the
  // terminal (the program's cells with the mouse cursor over them).
  Screen presented;
  CellGrid onTerminal{kScreenRows, kScreenColumns};
  bool terminalKnown = false;
  bool tooSmall = false;
  // With a UTF-8, 16-colour terminal the frames are encoded here and written
  // in one piece; ncurses would send each cursor move in a write of its own
  // and set both colours at every change. Other terminals go through ncurses.
  std::optional<FrameEncoder> encoder;
  bool cursorShown = false;

  struct sigaction oldTerm {};
  struct sigaction oldHup {};

  // --- output --------------------------------------------------------------

  void DrawCell(int col, int row, Cell cell) {
    const uint8_t attr = cell.attr;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool blank = false;
    switch (colorMode) {
      case ColorMode::Sixteen:
        pair = PairFor(static_cast<short>(kAnsiOfPc[fg & 7] + ((fg & 8) ? 8 : 0)), kAnsiOfPc[bg], 16);
        break;
      case ColorMode::Eight:
        pair = PairFor(kAnsiOfPc[fg & 7], kAnsiOfPc[bg], 8);
        if (fg & 8) attrs |= A_BOLD;
        break;
      case ColorMode::Monochrome:
        // As a monochrome PC display: any background is reverse video, a
        // bright foreground is bold, blue on black underlines, black on
        // black shows nothing.
        if (bg != 0) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        if (bg == 0 && (fg & 7) == 1) attrs |= A_UNDERLINE;
        blank = bg == 0 && fg == 0;
        break;
    }
    const uint8_t ch = blank ? ' ' : cell.ch;
    if (utf8) {
      wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), 0};
      if (wc[0] < 32 || wcwidth(wc[0]) != 1) wc[0] = L'?';
      cchar_t cc;
      setcchar(&cc, wc, attrs, pair, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);
      return;
    }
    chtype glyph = ch;
    if (ch == 0 || ch == 255) {
      glyph = ' ';
    } else if (ch < 32 || ch > 126) {
      glyph = LineDrawingFallback(ch);
      if (glyph == 0) glyph = '?';
    }
    mvaddch(row - 1, col - 1, glyph | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }

  // Colour pairs are numbered so that light grey on black is pair 0, which
  // Start() gives those colours; every other pair is made once at start.
  static short PairFor(short fg, short bg, short colors) {
    return static_cast<short>(bg * colors + (fg ^ 7));
  }

  void MakeColorPairs() {
    const short colors = colorMode == ColorMode::Sixteen ? 16 : 8;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short bg = 0; bg < 8; ++bg)
      for (short fg = 0; fg < colors; ++fg) {
        const short pair = PairFor(fg, bg, colors);
        if (pair != 0) init_pair(pair, fg, bg);
      }
  }

  bool PointerOnScreen() const {
    return pointerKnown && pointer.col >= 1 && pointer.col <= kScreenColumns &&
           pointer.row >= 1 && pointer.row <= kScreenRows;
  }

  // The cells the terminal should show for the presented screen.
  CellGrid Composed() const {
    CellGrid cells = presented.cells;
    if (presented.mouseCursorShown && mouse && PointerOnScreen()) {
      const uint8_t attr = colorMode == ColorMode::Monochrome ? kMouseCursorMonoAttr : kMouseCursorAttr;
      cells.Set(pointer.col, pointer.row, Cell{kMouseCursorChar, attr});
    }
    return cells;
  }

  bool TerminalTooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

  void ShowEnlargeRequest() {
    erase();
    std::string text = "Please enlarge the terminal to at least " + std::to_string(kScreenColumns) +
                       " x " + std::to_string(kScreenRows) + " (it is " + std::to_string(COLS) +
                       " x " + std::to_string(LINES) + ").";
    if (static_cast<int>(text.size()) > COLS) text.resize(static_cast<size_t>(COLS > 0 ? COLS : 0));
    mvaddstr(0, 0, text.c_str());
    curs_set(0);
    cursorShown = false;
    terminalKnown = false;
    if (encoder) clearok(curscr, TRUE);  // ncurses has not seen the encoder's frames
    refresh();
  }

  // Brings the terminal up to date with the presented screen, writing only
  // the cells that changed since the last time.
  void Update() {
    if (tooSmall) {
      ShowEnlargeRequest();
      return;
    }
    const CellGrid cells = Composed();
    if (encoder) {
      UpdateThroughEncoder(cells);
      return;
    }
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenColumns; ++col) {
        const Cell cell = cells.At(col, row);
        if (terminalKnown && onTerminal.At(col, row) == cell) continue;
        DrawCell(col, row, cell);
      }
    onTerminal = cells;
    terminalKnown = true;
    const TextCursor& cursor = presented.cursor;
    const bool showCursor = cursor.visible && cursor.at.col >= 1 && cursor.at.col <= kScreenColumns &&
                            cursor.at.row >= 1 && cursor.at.row <= kScreenRows;
    if (showCursor) move(cursor.at.row - 1, cursor.at.col - 1);
    if (showCursor != cursorShown) {
      curs_set(showCursor ? 1 : 0);
      cursorShown = showCursor;
    }
    wnoutrefresh(stdscr);
    doupdate();
  }

  void UpdateThroughEncoder(const CellGrid& cells) {
    const TextCursor& cursor = presented.cursor;
    const bool showCursor = cursor.visible && cursor.at.col >= 1 && cursor.at.col <= kScreenColumns &&
                            cursor.at.row >= 1 && cursor.at.row <= kScreenRows;
    if (!terminalKnown) encoder->Forget();
    std::string bytes = encoder->Encode(cells, showCursor ? std::optional<Point>(cursor.at) : std::nullopt);
    onTerminal = cells;
    terminalKnown = true;
    if (!bytes.empty()) WriteAll(bytes);
    if (showCursor != cursorShown) {
      curs_set(showCursor ? 1 : 0);
      cursorShown = showCursor;
    }
  }

  // After a resize: everything on the terminal is drawn anew.
  void Redraw() {
    tooSmall = TerminalTooSmall();
    terminalKnown = false;
    erase();
    clearok(curscr, TRUE);
    if (encoder) refresh();  // clears the terminal and leaves nothing pending
    Update();
  }

  // --- input ---------------------------------------------------------------

  // Key codes this terminal's description gives to sequences decoded below
  // (the keypad's ESC O k is "kpADD" in some descriptions), with their words.
  std::vector<std::pair<int, uint16_t>> terminfoKeys;

  void LearnTerminfoKeys() {
    for (char final = 'A'; final <= 'z'; ++final) {
      const auto word = KeyOfSs3(final);
      if (!word) continue;
      const char sequence[4] = {'\033', 'O', final, 0};
      const int code = key_defined(sequence);
      if (code > 0) terminfoKeys.emplace_back(code, *word);
    }
  }

  std::optional<uint16_t> KeyOfCode(int code) const {
    for (const auto& [known, word] : terminfoKeys)
      if (known == code) return word;
    if (code > KEY_MAX) return KeyOfModifiedCursorKey(code);
    return KeyOfCursesCode(code);
  }

  // Keys with Shift, Ctrl or Alt that the terminal's description names
  // (kUP5 is Ctrl-Up): they act as the key without them.
  static std::optional<uint16_t> KeyOfModifiedCursorKey(int code) {
    const char* name = keyname(code);
    if (!name) return std::nullopt;
    static constexpr std::pair<const char*, uint16_t> kNames[] = {
        {"kUP", key::Up},   {"kDN", key::Down},   {"kLFT", key::Left}, {"kRIT", key::Right},
        {"kHOM", key::Home}, {"kEND", key::End},  {"kPRV", key::PgUp}, {"kNXT", key::PgDn},
        {"kIC", key::Ins},  {"kDC", key::Del}};
    const std::string text = name;
    for (const auto& [prefix, word] : kNames) {
      const std::string p = prefix;
      if (text.size() > p.size() && text.compare(0, p.size(), p) == 0 &&
          std::isdigit(static_cast<unsigned char>(text[p.size()])))
        return word;
    }
    return std::nullopt;
  }

  struct Read {
    enum Kind { Nothing, Char, Code } kind = Nothing;
    wint_t value = 0;
  };

  // One character or key code within `timeoutMs` (-1: wait).
  Read ReadOne(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    wint_t value = 0;
    errno = 0;
    const int rc = wget_wch(stdscr, &value);
    if (rc == OK) return {Read::Char, value};
    if (rc == KEY_CODE_YES) return {Read::Code, value};
    if (errno == EIO || errno == EBADF) inputEnded = true;
    return {};
  }

  // Whether the terminal has gone: hung up, or at end of input.
  bool InputGone() {
    if (inputEnded) return true;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0) return false;
    if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return inputEnded = true;
    if (fd.revents & POLLIN) {
      int waiting = 0;
      if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) return inputEnded = true;
    }
    return false;
  }

  // The rest of an escape sequence ncurses did not recognise, after its ESC.
  // Gives the key it stands for, or nothing for a sequence that means no key
  // here; a lone ESC is the Esc key.
  std::optional<uint16_t> ReadEscapeSequence() {
    const Read first = ReadOne(0);
    if (first.kind == Read::Nothing) return key::Esc;
    if (first.kind == Read::Code) {
      ungetch(static_cast<int>(first.value));
      return key::Esc;
    }
    if (first.value == 27) {
      ungetch(27);
      return key::Esc;
    }
    if (first.value == 'O') {
      const Read final = ReadOne(kSequenceByteWaitMs);
      if (final.kind != Read::Char) return std::nullopt;
      return KeyOfSs3(static_cast<int>(final.value));
    }
    if (first.value != '[') return std::nullopt;  // Alt with a key: no use here
    return ReadCsi();
  }

  std::optional<uint16_t> ReadCsi() {
    std::string params;
    for (int length = 0; length < 32; ++length) {
      const Read next = ReadOne(kSequenceByteWaitMs);
      if (next.kind != Read::Char) return std::nullopt;
      const wint_t c = next.value;
      if (c == 'M' && params.empty()) {  // an old-style mouse report: 3 bytes follow
        for (int i = 0; i < 3; ++i) ReadOne(kSequenceByteWaitMs);
        return std::nullopt;
      }
      if (c >= 0x20 && c <= 0x3F) {
        params.push_back(static_cast<char>(c));
        continue;
      }
      if (c >= 0x40 && c <= 0x7E) return KeyOfCsi(params, static_cast<char>(c));
      return std::nullopt;  // not a sequence after all
    }
    return std::nullopt;
  }

  // Mouse reports that came in together: ncurses hands them out newest
  // first, so they are taken all and dealt with oldest first. Button presses
  // on a cell of the screen are queued as inputs.
  void TakeMouseEvents() {
    std::vector<MEVENT> events;
    MEVENT event{};
    while (events.size() < 64 && getmouse(&event) == OK) events.push_back(event);
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (const auto click = TakeMouseEvent(*it)) pending.push_back(*click);
  }

  // One mouse report: updates the pointer and the held buttons; gives a
  // button press on a cell of the screen.
  std::optional<Input> TakeMouseEvent(const MEVENT& event) {
    pointerKnown = true;
    pointer = {event.x + 1, event.y + 1};
    const mmask_t state = event.bstate;
    std::optional<MouseButton> pressed;
    if ((state & BUTTON1_PRESSED) && !leftHeld) {
      leftHeld = true;
      pressed = rightHeld || (state & BUTTON3_PRESSED) ? MouseButton::Both : MouseButton::Left;
    }
    if ((state & BUTTON3_PRESSED) && !rightHeld) {
      rightHeld = true;
      pressed = leftHeld ? MouseButton::Both : MouseButton::Right;
    }
    if (state & BUTTON1_RELEASED) leftHeld = false;
    if (state & BUTTON3_RELEASED) rightHeld = false;
    if (pressed && PointerOnScreen()) return Input::Click(*pressed, pointer.col, pointer.row);
    return std::nullopt;
  }
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {}

std::unique_ptr<CursesTerminal> CursesTerminal::Start(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "needs a terminal for its input and output";
    return nullptr;
  }
  std::unique_ptr<CursesTerminal> t(new CursesTerminal());
  State& s = *t->state_;

  // Installed before ncurses starts, so that ncurses leaves them to us.
  struct sigaction action {};
  action.sa_handler = NoteHangupSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns at once
  sigaction(SIGTERM, &action, &s.oldTerm);
  sigaction(SIGHUP, &action, &s.oldHup);
  // A write past the file size limit (SIGXFSZ) or into a pipe nobody reads
  // any more (SIGPIPE) would kill the program and lose unsaved work; ignored,
  // the write fails with EFBIG or EPIPE and takes the usual error path (a
  // message, the program goes on). For the rest of the run: a child process
  // started later (a printer command) must get both back to SIG_DFL between
  // fork and exec, since ignored signals stay ignored across exec.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);

  s.screen = newterm(nullptr, stdout, stdin);
  if (!s.screen) {
    sigaction(SIGTERM, &s.oldTerm, nullptr);
    sigaction(SIGHUP, &s.oldHup, nullptr);
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  s.active = true;
  s.utf8 = LocaleIsUtf8();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
      s.colorMode = ColorMode::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      s.colorMode = ColorMode::Eight;
    }
    if (s.colorMode != ColorMode::Monochrome) s.MakeColorPairs();
  }

  constexpr mmask_t kButtons = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED;
  mouseinterval(0);  // presses and releases as they come, no click timing
  s.mouse = mousemask(kButtons | REPORT_MOUSE_POSITION, nullptr) != 0 && has_mouse();
  s.LearnTerminfoKeys();
  s.tooSmall = s.TerminalTooSmall();
  if (s.utf8 && s.colorMode == ColorMode::Sixteen) {
    if (std::optional<TerminalCodes> codes = EncoderCodes()) s.encoder.emplace(std::move(*codes));
  }
  erase();
  refresh();
  if (s.mouse) WriteRaw(kMotionTrackingOn);
  WriteRaw(kModifyOtherKeysOn);
  WriteRaw(kKeypadApplicationOn);
  return t;
}

CursesTerminal::~CursesTerminal() {
  Restore();
  if (state_->screen) delscreen(state_->screen);
}

void CursesTerminal::Restore() {
  State& s = *state_;
  if (!s.active) return;
  s.active = false;
  if (s.mouse) {
    WriteRaw(kMotionTrackingOff);
    mousemask(0, nullptr);
  }
  WriteRaw(kModifyOtherKeysOff);
  keypad(stdscr, FALSE);
  WriteRaw(kKeypadApplicationOff);
  if (s.encoder) {
    // ncurses did not see what the encoder wrote: the colours go back to
    // normal and the cursor to the last line, as it would leave them.
    WriteAll(Capability("sgr0"));
    mvcur(-1, -1, LINES - 1, 0);
  }
  curs_set(1);
  endwin();
  std::fflush(stdout);
  sigaction(SIGTERM, &s.oldTerm, nullptr);
  sigaction(SIGHUP, &s.oldHup, nullptr);
}

int CursesTerminal::HangupSignal() const { return static_cast<int>(gHangupSignal); }

void CursesTerminal::Present(const Screen& screen) {
  State& s = *state_;
  if (!s.active) return;
  s.presented = screen;
  s.Update();
}

Input CursesTerminal::WaitInput() {
  State& s = *state_;
  if (!s.active) return Input::Hangup();
  for (;;) {
    if (gHangupSignal != 0) return Input::Hangup();
    if (!s.pending.empty()) {
      const Input click = s.pending.front();
      s.pending.pop_front();
      return click;
    }
    const State::Read read = s.ReadOne(kInputWakeMs);
    if (read.kind == State::Read::Nothing) {
      if (s.InputGone()) return Input::Hangup();
      continue;
    }
    if (read.kind == State::Read::Code && read.value == KEY_RESIZE) {
      s.Redraw();
      if (!s.tooSmall) return Input::Resized();
      continue;
    }
    if (read.kind == State::Read::Code && read.value == KEY_MOUSE) {
      const bool wasShown = s.PointerOnScreen();
      const Point before = s.pointer;
      s.TakeMouseEvents();
      if (s.tooSmall) {
        s.pending.clear();
        continue;
      }
      if (s.presented.mouseCursorShown && (before != s.pointer || wasShown != s.PointerOnScreen()))
        s.Update();
      continue;  // a press, if any, is handed out above
    }
    if (s.tooSmall) continue;  // keys mean nothing until the screen fits
    std::optional<uint16_t> k;
    if (read.kind == State::Read::Code) {
      k = s.KeyOfCode(static_cast<int>(read.value));
    } else if (read.value == 27) {
      k = s.ReadEscapeSequence();
    } else {
      k = KeyOfCharacter(read.value);
    }
    if (k) return Input::Key(*k);
  }
}

Point CursesTerminal::PointerPosition() const {
  const State& s = *state_;
  if (!s.pointerKnown) return {kScreenColumns / 2, kScreenRows / 2 + 1};
  const int col = s.pointer.col < 1 ? 1 : (s.pointer.col > kScreenColumns ? kScreenColumns : s.pointer.col);
  const int row = s.pointer.row < 1 ? 1 : (s.pointer.row > kScreenRows ? kScreenRows : s.pointer.row);
  return {col, row};
}

bool CursesTerminal::HasMouse() const { return state_->mouse; }
bool CursesTerminal::IsMonochrome() const { return state_->colorMode == ColorMode::Monochrome; }

void CursesTerminal::Beep() {
  if (state_->active) beep();
}

void CursesTerminal::Delay(int milliseconds) {
  if (state_->active) doupdate();
  std::fflush(stdout);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t CursesTerminal::NowMillis() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace tk
