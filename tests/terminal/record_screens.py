#!/usr/bin/env python3
"""Records the program's main screens in tmux, as a terminal shows them
(characters, colours and attributes: capture-pane -e), under several terminal
types and locales, so that two builds can be compared screen by screen.

    record_screens.py ZR_BINARY OUT_DIR     writes OUT_DIR/<case>/<screen>.txt
    diff -r BEFORE_DIR AFTER_DIR            shows what changed

Cases: 16 colours (xterm-256color), 8 colours (xterm), monochrome
(xterm-mono), and LANG=C (no UTF-8: the line-drawing set). Screens: the
title, the menu bar, the File menu, the file pick list, the viewer, its help,
the People menu, the person form, a marking list and the Display menu.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

CASES = [
    ("colors16", "xterm-256color", "C.UTF-8"),
    ("colors8", "xterm", "C.UTF-8"),
    ("mono", "xterm-mono", "C.UTF-8"),
    ("lang-c", "xterm-256color", "C"),
]

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "..", "samples")


class Pane:
    def __init__(self, socket, binary, term, locale, folder):
        self.socket = socket
        # TERM is set in the command: tmux gives a new pane its own terminal
        # type (default-terminal), whatever the session's environment says.
        cmd = f"cd {folder} && TERM={term} LANG={locale} LC_ALL={locale} exec {binary}"
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", cmd)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True, text=True).stdout

    def keys(self, *names):
        for name in names:
            self.tmux("send-keys", name)
            time.sleep(0.05)

    def text(self):
        return self.tmux("capture-pane", "-p")

    def wait(self, text, limit=10.0):
        end = time.time() + limit
        while time.time() < end:
            if text in self.text():
                time.sleep(0.3)  # let the rest of the frame arrive
                return
            time.sleep(0.05)
        raise RuntimeError(f"waited for {text!r}; the screen is:\n{self.text()}")

    def save(self, path):
        with open(path, "w") as f:
            f.write(self.tmux("capture-pane", "-p", "-e"))

    def end(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def record(binary, out, name, term, locale):
    folder = tempfile.mkdtemp(prefix="zr-screens-")
    for f in sorted(os.listdir(SAMPLES)):
        if f.endswith(".zr1"):
            shutil.copy(os.path.join(SAMPLES, f), folder)
    os.makedirs(os.path.join(out, name), exist_ok=True)
    pane = Pane(f"zr-screens-{os.getpid()}-{name}", binary, term, locale, folder)
    shot = lambda screen: pane.save(os.path.join(out, name, screen + ".txt"))
    try:
        pane.wait("Press any key to begin.")
        shot("01-title")
        pane.keys("x")
        pane.wait("Load, create or store files")
        shot("02-menu-bar")
        pane.keys("Enter")
        pane.wait("Open an existing file")
        shot("03-file-menu")
        pane.keys("Enter")
        pane.wait("science.zr1")
        shot("04-pick-list")
        pane.keys("Down", "Enter")
        pane.wait("Section: People")
        shot("05-viewer")
        pane.keys("F1")
        pane.wait("Keyboard Controls")
        shot("06-viewer-help")
        pane.keys("Escape")
        time.sleep(0.3)
        pane.keys("Escape")
        pane.wait("Load, create or store files")
        pane.keys("Right", "Enter")
        pane.wait("Add a new person")
        shot("07-people-menu")
        pane.keys("Enter")
        pane.wait("Starting year")
        shot("08-person-form")
        pane.keys("Escape")
        time.sleep(0.5)
        pane.keys("Escape")
        time.sleep(0.5)
        pane.keys("Right", "Enter")  # Event
        time.sleep(0.5)
        pane.keys("Down", "Enter")  # its second item: a list of events
        time.sleep(1.0)
        shot("09-event-item")
        pane.keys("Escape")
        time.sleep(0.5)
        pane.keys("Escape")
        time.sleep(0.5)
        pane.keys("Right", "Enter")  # Display
        time.sleep(0.5)
        shot("10-display-menu")
    finally:
        pane.end()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    for name, term, locale in CASES:
        record(binary, out, name, term, locale)
        print(f"recorded {name}")


if __name__ == "__main__":
    main()
