"""A model of an xterm-like terminal screen, fed with the bytes a program
writes, so that what is on the screen after each step can be compared cell by
cell with what was there before.

It understands what curses and less write for TERM=xterm-256color: cursor
addressing and moves, erasing (with the background colour, as xterm's bce),
inserting and deleting characters and lines, scroll regions, index and
reverse index, SGR colours and attributes, the DEC line-drawing set, REP,
auto-wrap and the modes that matter for input (application cursor keys).
Sequences it does not know are consumed and counted, so a gap in the model
shows up in the report instead of silently skewing the cell counts.
"""

import codecs

DEC_GRAPHICS = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├",
    "u": "┤", "v": "┴", "w": "┬", "x": "│", "a": "▒", "f": "°", "g": "±",
    "~": "·", "`": "◆", "0": "█", "h": "▒", "y": "≤", "z": "≥", "{": "π",
    "|": "≠", "}": "£", ",": "←", "+": "→", ".": "↓", "-": "↑", "i": "␋",
    "o": "⎺", "p": "⎻", "r": "⎼", "s": "⎽",
}

DEFAULT_PEN = (None, None, 0)  # foreground, background, attribute bits
BOLD, DIM, ITALIC, UNDERLINE, BLINK, REVERSE, INVISIBLE = (1 << i for i in range(7))
SGR_ON = {1: BOLD, 2: DIM, 3: ITALIC, 4: UNDERLINE, 5: BLINK, 7: REVERSE, 8: INVISIBLE}
SGR_OFF = {22: BOLD | DIM, 23: ITALIC, 24: UNDERLINE, 25: BLINK, 27: REVERSE, 28: INVISIBLE}


class Screen:
    def __init__(self, rows=25, columns=80):
        self.rows, self.columns = rows, columns
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.pen = DEFAULT_PEN
        self.cells = [[(" ", DEFAULT_PEN)] * columns for _ in range(rows)]
        self.row = self.col = 0
        self.wrap_pending = False
        self.saved = (0, 0, DEFAULT_PEN)
        self.top, self.bottom = 0, rows - 1
        self.charsets = ["B", "B"]
        self.shift = 0
        self.application_cursor = False
        self.last_char = " "
        self.unknown = {}
        self.state = self.ground
        self.sequence = ""

    # ------------------------------------------------------------- reading

    def feed(self, data: bytes):
        for ch in self.decoder.decode(data):
            self.state(ch)

    def snapshot(self):
        return [list(line) for line in self.cells]

    def text(self, row):
        return "".join(c for c, _ in self.cells[row])

    def contains(self, needle):
        return any(needle in self.text(r) for r in range(self.rows))

    @staticmethod
    def changed_cells(before, after):
        return sum(1 for a, b in zip(before, after) for x, y in zip(a, b) if x != y)

    # -------------------------------------------------------------- states

    def ground(self, ch):
        if ch == "\x1b":
            self.state, self.sequence = self.escape, ""
        elif ch < " " or ch == "\x7f":
            self.control(ch)
        elif "\x80" <= ch <= "\x9f":
            pass  # C1 controls do not come from curses or less in UTF-8
        else:
            self.put(ch)

    def escape(self, ch):
        self.state = self.ground
        if ch == "[":
            self.state, self.sequence = self.csi, ""
        elif ch == "]":
            self.state, self.sequence = self.string, ""
        elif ch in "P_^X":
            self.state, self.sequence = self.string, ""
        elif ch in "()*+":
            self.state, self.sequence = self.designate, ch
        elif ch in "#% ":
            self.state = self.skip_one
        elif ch == "7":
            self.saved = (self.row, self.col, self.pen)
        elif ch == "8":
            self.row, self.col, self.pen = self.saved
            self.wrap_pending = False
        elif ch == "D":
            self.index()
        elif ch == "E":
            self.col = 0
            self.index()
        elif ch == "M":
            self.reverse_index()
        elif ch == "c":
            self.__init__(self.rows, self.columns)
        elif ch in "=>\\":
            pass  # keypad modes, string terminator
        else:
            self.note("ESC " + ch)

    def skip_one(self, ch):
        self.state = self.ground

    def designate(self, ch):
        which = "()*+".index(self.sequence)
        if which < 2:
            self.charsets[which] = ch
        self.state = self.ground

    def string(self, ch):
        # OSC, DCS and the like: up to BEL or ESC \.
        if ch == "\x07":
            self.state = self.ground
        elif ch == "\x1b":
            self.state = self.escape
        else:
            self.sequence += ch

    def csi(self, ch):
        if "\x20" <= ch <= "\x3f":
            self.sequence += ch
            return
        self.state = self.ground
        if "\x40" <= ch <= "\x7e":
            self.dispatch(self.sequence, ch)
        elif ch == "\x1b":
            self.state, self.sequence = self.escape, ""
        elif ch < " ":
            self.control(ch)

    # ------------------------------------------------------------- actions

    def note(self, what):
        self.unknown[what] = self.unknown.get(what, 0) + 1

    def control(self, ch):
        if ch == "\r":
            self.col, self.wrap_pending = 0, False
        elif ch in "\n\x0b\x0c":
            self.index()
        elif ch == "\x08":
            self.col, self.wrap_pending = max(self.col - 1, 0), False
        elif ch == "\t":
            self.col, self.wrap_pending = min((self.col // 8 + 1) * 8, self.columns - 1), False
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0
        elif ch in "\x07\x00":
            pass

    def blank(self):
        # Erased cells take the current background, as on xterm (bce).
        return (" ", (None, self.pen[1], 0))

    def put(self, ch):
        if self.charsets[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending:
            self.col = 0
            self.index()
            self.wrap_pending = False
        self.cells[self.row][self.col] = (ch, self.pen)
        self.last_char = ch
        if self.col == self.columns - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def index(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self.scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def reverse_index(self):
        self.wrap_pending = False
        if self.row == self.top:
            self.scroll_down(1)
        elif self.row > 0:
            self.row -= 1

    def scroll_up(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.cells[top]
            self.cells.insert(self.bottom, [self.blank()] * self.columns)

    def scroll_down(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(top, [self.blank()] * self.columns)

    def erase_line(self, row, start, end):
        line = self.cells[row]
        for c in range(start, end):
            line[c] = self.blank()

    def dispatch(self, params, final):
        private = params[:1] in ("?", ">", "=", "<")
        body = params[1:] if private else params
        if any(c in body for c in " !\"#$%&'()*+,-./"):
            self.note("CSI " + params + final)
            return
        try:
            args = [int(p) if p else None for p in body.replace(":", ";").split(";")] if body else []
        except ValueError:
            self.note("CSI " + params + final)
            return

        def arg(i, default=1):
            v = args[i] if i < len(args) else None
            return default if v is None or (v == 0 and default == 1) else v

        if private:
            if final in "hl" and params[0] == "?":
                on = final == "h"
                for mode in args:
                    if mode == 1:
                        self.application_cursor = on
                    elif mode in (1049, 47, 1047) and on:
                        self.cells = [[(" ", DEFAULT_PEN)] * self.columns for _ in range(self.rows)]
            return
        self.wrap_pending = False
        if final in "Hf":
            self.row = min(arg(0), self.rows) - 1
            self.col = min(arg(1), self.columns) - 1
        elif final == "A":
            self.row = max(self.row - arg(0), self.top if self.row >= self.top else 0)
        elif final in "Be":
            self.row = min(self.row + arg(0), self.bottom if self.row <= self.bottom else self.rows - 1)
        elif final in "Ca":
            self.col = min(self.col + arg(0), self.columns - 1)
        elif final == "D":
            self.col = max(self.col - arg(0), 0)
        elif final == "E":
            self.row, self.col = min(self.row + arg(0), self.rows - 1), 0
        elif final == "F":
            self.row, self.col = max(self.row - arg(0), 0), 0
        elif final in "G`":
            self.col = min(arg(0), self.columns) - 1
        elif final == "d":
            self.row = min(arg(0), self.rows) - 1
        elif final == "J":
            mode = arg(0, 0)
            if mode == 0:
                self.erase_line(self.row, self.col, self.columns)
                for r in range(self.row + 1, self.rows):
                    self.erase_line(r, 0, self.columns)
            elif mode == 1:
                for r in range(self.row):
                    self.erase_line(r, 0, self.columns)
                self.erase_line(self.row, 0, self.col + 1)
            else:
                for r in range(self.rows):
                    self.erase_line(r, 0, self.columns)
        elif final == "K":
            mode = arg(0, 0)
            if mode == 0:
                self.erase_line(self.row, self.col, self.columns)
            elif mode == 1:
                self.erase_line(self.row, 0, self.col + 1)
            else:
                self.erase_line(self.row, 0, self.columns)
        elif final == "X":
            self.erase_line(self.row, self.col, min(self.col + arg(0), self.columns))
        elif final == "P":
            n = min(arg(0), self.columns - self.col)
            line = self.cells[self.row]
            del line[self.col:self.col + n]
            line.extend([self.blank()] * n)
        elif final == "@":
            n = min(arg(0), self.columns - self.col)
            line = self.cells[self.row]
            for _ in range(n):
                line.insert(self.col, self.blank())
            del line[self.columns:]
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                for _ in range(min(arg(0), self.bottom - self.row + 1)):
                    del self.cells[self.bottom]
                    self.cells.insert(self.row, [self.blank()] * self.columns)
                self.col = 0
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                for _ in range(min(arg(0), self.bottom - self.row + 1)):
                    del self.cells[self.row]
                    self.cells.insert(self.bottom, [self.blank()] * self.columns)
                self.col = 0
        elif final == "S":
            self.scroll_up(arg(0))
        elif final == "T":
            self.scroll_down(arg(0))
        elif final == "r":
            top, bottom = arg(0), arg(1, self.rows)
            if bottom == 0:
                bottom = self.rows
            if top < bottom <= self.rows:
                self.top, self.bottom = top - 1, bottom - 1
                self.row = self.col = 0
        elif final == "m":
            self.sgr(args or [0])
        elif final == "b":
            for _ in range(arg(0)):
                self.put(self.last_char)
        elif final in "hlntcsuqi":
            pass  # modes, reports, window operations: nothing on the screen
        else:
            self.note("CSI " + params + final)

    def sgr(self, args):
        fg, bg, bits = self.pen
        i = 0
        while i < len(args):
            a = args[i] or 0
            if a == 0:
                fg, bg, bits = DEFAULT_PEN
            elif a in SGR_ON:
                bits |= SGR_ON[a]
            elif a in SGR_OFF:
                bits &= ~SGR_OFF[a]
            elif 30 <= a <= 37:
                fg = a - 30
            elif 90 <= a <= 97:
                fg = a - 90 + 8
            elif a == 39:
                fg = None
            elif 40 <= a <= 47:
                bg = a - 40
            elif 100 <= a <= 107:
                bg = a - 100 + 8
            elif a == 49:
                bg = None
            elif a in (38, 48):
                kind = args[i + 1] if i + 1 < len(args) else None
                if kind == 5 and i + 2 < len(args):
                    colour = args[i + 2]
                    i += 2
                elif kind == 2 and i + 4 < len(args):
                    colour = tuple(args[i + 2:i + 5])
                    i += 4
                else:
                    colour = None
                    i += 1
                if a == 38:
                    fg = colour
                else:
                    bg = colour
            i += 1
        self.pen = (fg, bg, bits)
