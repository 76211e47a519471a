#!/usr/bin/env python3
"""The terminal benchmark: runs zr and `less -S -#1` in a pseudo-terminal of
80 x 25 and measures, for each input, the bytes the program writes to the
terminal, the cells that changed on the screen and the CPU time it took.

    term_bench.py --zr build/zr --tool build/zr_bench_tool

Cells are counted by feeding every byte through a model of the terminal
(vt_screen.py) and comparing the screen before and after each input. CPU time
is the program's time on a CPU as the kernel counts it in nanoseconds
(/proc/PID/schedstat), read before the input and once the program is idle
again: no output for a while and the process asleep. Peak memory is
VmHWM of /proc/PID/status just before the program is ended.
"""

import argparse
import fcntl
import os
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt_screen import Screen  # noqa: E402

ROWS, COLUMNS = 25, 80
QUIET_S = 0.025  # no output for this long, and asleep: the program waits
FIRST_OUTPUT_S = 0.3  # an input that changes nothing may write nothing at all
ENV = {
    "TERM": "xterm-256color",
    "LANG": "C.UTF-8",
    "LC_ALL": "C.UTF-8",
    "LESSHISTFILE": "-",
    "LESSSECURE": "1",
    "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
    "HOME": os.environ.get("HOME", "/tmp"),
}


class Program:
    """One program on a pseudo-terminal, with a screen model of its output."""

    def __init__(self, argv, cwd):
        self.started = time.perf_counter()
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.execve(argv[0], argv, ENV)
            finally:
                os._exit(127)
        self.screen = Screen(ROWS, COLUMNS)
        self.total_bytes = 0
        self.last_output = self.started

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return 0
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return 0
        self.screen.feed(data)
        self.total_bytes += len(data)
        self.last_output = time.perf_counter()
        return len(data)

    def sleeping(self):
        with open(f"/proc/{self.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in "SI"

    def settle(self, first_output_s=FIRST_OUTPUT_S, until=None, limit_s=10.0):
        """Reads output until the program waits for input again (and `until`
        holds of the screen, when given): no output for a while and the
        process asleep. An input that changes nothing may write nothing."""
        begin = time.perf_counter()
        got_any = False
        while True:
            wait = QUIET_S if got_any or until else first_output_s
            if self.read_some(wait):
                got_any = True
                continue
            if self.sleeping() and (until is None or until(self.screen)):
                return
            if time.perf_counter() - begin > limit_s:
                raise RuntimeError("the program did not settle; screen:\n" +
                                   "\n".join(self.screen.text(r) for r in range(ROWS)))

    def send(self, data: bytes):
        os.write(self.fd, data)

    def key(self, name):
        # Cursor keys as the terminal sends them in the mode the program chose.
        final = {"Right": "C", "Down": "B", "Left": "D", "Up": "A", "Home": "H"}[name]
        prefix = "\x1bO" if self.screen.application_cursor else "\x1b["
        self.send((prefix + final).encode())

    def step(self, send):
        before = self.screen.snapshot()
        bytes_before = self.total_bytes
        cpu_before = self.cpu_ns()
        send()
        self.settle()
        return {
            "bytes": self.total_bytes - bytes_before,
            "cells": Screen.changed_cells(before, self.screen.cells),
            "cpu_us": (self.cpu_ns() - cpu_before) / 1000.0,
        }

    def end(self):
        peak = self.peak_kib()
        os.kill(self.pid, signal.SIGTERM)
        deadline = time.time() + 2
        while time.time() < deadline:
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                break
            self.read_some(0.05)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)
        return peak


def run_zr(zr, folder, dataset, steps):
    p = Program([os.path.abspath(zr)], folder)
    startup_cpu = None

    def title_complete(screen):
        return screen.contains("Press any key to begin.") and screen.contains("╚═")

    p.settle(until=title_complete)
    result = {
        "startup_wall_ms": (p.last_output - p.started) * 1000.0,
        "startup_bytes": p.total_bytes,
        "startup_cpu_ms": p.cpu_ns() / 1e6,
        "unknown": {},
    }
    del startup_cpu

    def viewer_open(screen):
        return screen.text(ROWS - 1).startswith(" Section: People") and not screen.contains("<F1> for help")

    before, cpu0 = p.total_bytes, p.cpu_ns()
    p.send(b"x")  # leaves the title screen
    p.settle(until=lambda s: not s.contains("Press any key"))
    p.send(b"\r")  # opens the File menu
    p.settle(until=lambda s: s.contains("Open"))
    p.send(b"o")  # Open: the file pick list
    p.settle(until=lambda s: s.contains(dataset))
    p.send(b"\r")  # picks the only dataset; the viewer follows
    p.settle(until=viewer_open, limit_s=15)
    result["open_bytes"] = p.total_bytes - before
    result["open_cpu_ms"] = (p.cpu_ns() - cpu0) / 1e6
    result["Right"] = [p.step(lambda: p.key("Right")) for _ in range(steps)]
    p.step(lambda: p.key("Home"))  # back to the first column, not measured
    result["Down"] = [p.step(lambda: p.key("Down")) for _ in range(steps)]
    result["unknown"] = dict(p.screen.unknown)
    result["peak_kib"] = p.end()
    return result


def run_less(folder, text_file, steps):
    p = Program(["/usr/bin/less", "-S", "-#1", text_file], folder)
    p.settle(until=lambda s: s.text(0).strip() != "")
    result = {
        "startup_wall_ms": (p.last_output - p.started) * 1000.0,
        "startup_bytes": p.total_bytes,
        "startup_cpu_ms": p.cpu_ns() / 1e6,
    }
    result["Right"] = [p.step(lambda: p.key("Right")) for _ in range(steps)]
    p.step(lambda: p.send(b"\x1b{"))  # back to the first column, not measured
    result["Down"] = [p.step(lambda: p.key("Down")) for _ in range(steps)]
    result["unknown"] = dict(p.screen.unknown)
    result["peak_kib"] = p.end()
    return result


def median(values):
    return statistics.median(values) if values else 0.0


def summary(steps):
    moved = [s for s in steps if s["cells"] > 0]
    ratios = [s["bytes"] / s["cells"] for s in moved]
    return {
        "moved": len(moved),
        "bytes": median([s["bytes"] for s in moved]),
        "cells": median([s["cells"] for s in moved]),
        "ratio": median(ratios),
        "worst_ratio": max(ratios) if ratios else 0.0,
        "cpu_us": median([s["cpu_us"] for s in moved]),
        "idle_bytes": sum(s["bytes"] for s in steps if s["cells"] == 0),
    }


def make_files(tool, folder, shape):
    dataset = os.path.join(folder, shape + ".zr1")
    subprocess.run([tool, "dataset", shape, dataset], check=True)
    text = os.path.join(folder, shape + "-people.txt")
    subprocess.run([tool, "chart-text", dataset, "people", text], check=True)
    return os.path.basename(dataset), text


def report(shape, z, l, steps, verdicts):
    print(f"{shape}.zr1 in an {COLUMNS} x {ROWS} pty (TERM=xterm-256color, C.UTF-8): "
          f"medians over the steps that changed the screen")
    print(f"{'':14}{'':>6} {'zr':>7} {'':>6} {'':>7} {'':>6} {'':>7}  | {'less':>5}")
    print(f"{'':14}{'moved':>6} {'bytes':>7} {'cells':>6} {'bytes/':>7} {'worst':>6} {'cpu µs':>7}"
          f"  | {'moved':>5} {'bytes':>7} {'cells':>6} {'cpu µs':>7}  | {'cpu zr/less':>11}")
    for name in ("Right", "Down"):
        a, b = summary(z[name]), summary(l[name])
        label = f"{steps} x {name}"
        if a["moved"] == 0:
            print(f"{label:<14}{0:>6}  (the chart does not move this way: zr wrote {a['idle_bytes']} bytes)")
            continue
        cpu_ratio = a["cpu_us"] / b["cpu_us"] if b["cpu_us"] else float("nan")
        print(f"{label:<14}{a['moved']:>6} {a['bytes']:>7.0f} {a['cells']:>6.0f} {a['ratio']:>7.2f}"
              f" {a['worst_ratio']:>6.2f} {a['cpu_us']:>7.0f}  | {b['moved']:>5} {b['bytes']:>7.0f}"
              f" {b['cells']:>6.0f} {b['cpu_us']:>7.0f}  | {cpu_ratio:>11.2f}")
        if a["idle_bytes"]:
            print(f"{'':14}zr wrote {a['idle_bytes']} bytes in all on the steps that changed nothing")
        if a["moved"] == steps:
            verdicts.append((f"{shape} {name}: cpu per step <= less", a["cpu_us"] <= b["cpu_us"],
                             f"{a['cpu_us']:.0f} µs vs {b['cpu_us']:.0f} µs"))
            verdicts.append((f"{shape} {name}: bytes per step <= 1.5 x changed cells", a["ratio"] <= 1.5,
                             f"{a['ratio']:.2f} (worst step {a['worst_ratio']:.2f})"))
    print(f"start-up to the complete title screen: zr {z['startup_wall_ms']:.1f} ms wall (median), "
          f"{z['startup_cpu_ms']:.1f} ms cpu, {z['startup_bytes']} bytes; less {l['startup_wall_ms']:.1f} ms wall, "
          f"{l['startup_bytes']} bytes")
    print(f"open (menu, file list, reading, layout, two 1 s messages): {z['open_bytes']} bytes, "
          f"{z['open_cpu_ms']:.1f} ms cpu")
    print(f"peak memory (VmHWM): zr {z['peak_kib'] / 1024:.1f} MB, less {l['peak_kib'] / 1024:.1f} MB")
    for who, r in (("zr", z), ("less", l)):
        if r["unknown"]:
            print(f"note: sequences from {who} the screen model does not know: {r['unknown']}")
    verdicts.append((f"{shape}: start-up under 15 ms wall", z["startup_wall_ms"] < 15,
                     f"{z['startup_wall_ms']:.1f} ms"))
    verdicts.append((f"{shape}: peak memory under 10 MB", z["peak_kib"] < 10 * 1024,
                     f"{z['peak_kib'] / 1024:.1f} MB"))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zr", required=True)
    parser.add_argument("--tool", required=True, help="zr_bench_tool, which writes the datasets")
    parser.add_argument("--steps", type=int, default=200)
    parser.add_argument("--shapes", default="scroll-wide,full")
    parser.add_argument("--startups", type=int, default=5, help="extra start-ups for the wall-time median")
    args = parser.parse_args()

    verdicts = []
    for shape in args.shapes.split(","):
        with tempfile.TemporaryDirectory(prefix="zr-term-bench-") as folder:
            dataset, text = make_files(args.tool, folder, shape)
            z = run_zr(args.zr, folder, dataset, args.steps)
            walls = [z["startup_wall_ms"]] + [startup_only(args.zr, folder) for _ in range(args.startups)]
            z["startup_wall_ms"] = median(walls)
            l = run_less(folder, text, args.steps)
            report(shape, z, l, args.steps, verdicts)
    print("terminal targets")
    for what, met, figure in verdicts:
        print(f"  {what:<58} {figure:<26} {'met' if met else 'NOT MET'}")


def startup_only(zr, folder):
    p = Program([os.path.abspath(zr)], folder)
    p.settle(until=lambda s: s.contains("Press any key to begin.") and s.contains("╚═"))
    wall = (p.last_output - p.started) * 1000.0
    p.end()
    return wall


if __name__ == "__main__":
    main()
