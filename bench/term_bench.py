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

The steps go to zr, less and the floor in turn (a key to each, one after
the other), so that the three meet the same state of the machine. The floor
(zr_step_floor) is a program that only reads the key and writes as many
bytes as zr wrote for that step: the kernel's share of a step (waking the
program, the read, the write), which neither zr nor less can go below.

Bytes are also given as the time they take over a 9600-baud line (960 bytes
a second: a serial console, a slow link), for a step, the title screen and
opening a dataset.

Wake-ups are the times the kernel ran the program (the third figure of
/proc/PID/schedstat) while it waits in its menu, or less on its first page,
touching nothing. The system calls of one arrow key are counted by strace
attached to the program for a series of keys that move the chart (Right on
scroll-wide, Down on full).
"""

import argparse
import fcntl
import os
import re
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
BAUD_BYTES_PER_S = 960  # 9600 baud: ten bits a byte on a serial line
QUIET_S = 0.025  # no output for this long, and asleep: the program waits
FIRST_OUTPUT_S = 0.3  # an input that changes nothing may write nothing at all
IDLE_S = 10.0  # waiting time over which wake-ups are counted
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

    def run_count(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[2])

    def wakeups_while_idle(self, seconds):
        """How often the program ran in `seconds` of waiting for input."""
        self.settle()
        before = self.run_count()
        time.sleep(seconds)
        if self.read_some(0):
            raise RuntimeError("the program wrote while nothing happened")
        return self.run_count() - before

    def syscalls_per_key(self, send, keys):
        """System calls per key, counted by strace over `keys` keys: a dict of
        read, write and poll (any poll, ppoll, select or pselect6)."""
        with tempfile.NamedTemporaryFile(prefix="zr-strace-", suffix=".txt", delete=False) as out:
            path = out.name
        tracer = subprocess.Popen(["strace", "-f", "-c", "-o", path, "-e",
                                   "trace=read,write,readv,writev,poll,ppoll,select,pselect6,epoll_wait",
                                   "-p", str(self.pid)], stderr=subprocess.DEVNULL)
        deadline = time.time() + 5
        while time.time() < deadline and not self.traced():
            time.sleep(0.01)
        time.sleep(0.05)
        for _ in range(keys):
            send()
            self.settle()
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=10)
        calls = {"read": 0, "write": 0, "poll": 0}
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 5 and fields[-1] != "total" and fields[3].isdigit():
                    name, count = fields[-1], int(fields[3])
                    kind = ("read" if name in ("read", "readv") else
                            "write" if name in ("write", "writev") else "poll")
                    calls[kind] += count
        os.unlink(path)
        return {k: v / keys for k, v in calls.items()}

    def traced(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("TracerPid:"):
                    return int(line.split()[1]) != 0
        return False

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
        # The time the output arrived, before this script's own screen model
        # reads it (parsing a full screen of colour changes takes it about
        # 3 ms, which is no time of the program's).
        arrived = time.perf_counter()
        self.screen.feed(data)
        self.total_bytes += len(data)
        self.last_output = arrived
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


def open_zr(zr, folder, dataset, idle_s):
    """zr from its start to the viewer on `dataset`: the program and its
    start-up and opening figures."""
    p = Program([os.path.abspath(zr)], folder)

    def title_complete(screen):
        return screen.contains("Press any key to begin.") and screen.contains("╚═")

    p.settle(until=title_complete)
    result = {
        "startup_wall_ms": (p.last_output - p.started) * 1000.0,
        "startup_bytes": p.total_bytes,
        "startup_cpu_ms": p.cpu_ns() / 1e6,
        "unknown": {},
    }

    def viewer_open(screen):
        return screen.text(ROWS - 1).startswith(" Section: People") and not screen.contains("<F1> for help")

    before, cpu0 = p.total_bytes, p.cpu_ns()
    p.send(b"x")  # leaves the title screen
    p.settle(until=lambda s: not s.contains("Press any key"))
    if idle_s:
        cpu_idle = p.cpu_ns()
        result["idle_wakeups"] = p.wakeups_while_idle(idle_s)
        result["idle_s"] = idle_s
        cpu0 += p.cpu_ns() - cpu_idle
    p.send(b"\r")  # opens the File menu
    p.settle(until=lambda s: s.contains("Open"))
    p.send(b"o")  # Open: the file pick list
    p.settle(until=lambda s: s.contains(dataset))
    p.send(b"\r")  # picks the only dataset; the viewer follows
    p.settle(until=viewer_open, limit_s=15)
    result["open_bytes"] = p.total_bytes - before
    result["open_cpu_ms"] = (p.cpu_ns() - cpu0) / 1e6
    return p, result


def open_less(folder, text_file, idle_s):
    p = Program(["/usr/bin/less", "-S", "-#1", text_file], folder)
    p.settle(until=lambda s: s.text(0).strip() != "")
    result = {
        "startup_wall_ms": (p.last_output - p.started) * 1000.0,
        "startup_bytes": p.total_bytes,
        "startup_cpu_ms": p.cpu_ns() / 1e6,
    }
    if idle_s:
        result["idle_wakeups"] = p.wakeups_while_idle(idle_s)
    return p, result


def open_floor(floor, folder):
    p = Program([os.path.abspath(floor)], folder)
    p.settle(until=lambda s: s.contains("step floor ready"))
    return p


def steps_side_by_side(z, l, f, name, steps, results):
    """`steps` presses of `name`, to zr, less and the floor in turn, so that
    all three meet the same state of the machine; the floor writes for each
    step as many bytes as zr wrote for it."""
    for key in ("zr", "less", "floor"):
        results[key][name] = []
    for _ in range(steps):
        zs = z.step(lambda: z.key(name))
        results["zr"][name].append(zs)
        results["less"][name].append(l.step(lambda: l.key(name)))
        if f and zs["cells"]:
            results["floor"][name].append(f.step(lambda: f.send(b"%04d" % zs["bytes"])))
    z.step(lambda: z.key("Home"))  # back to the first column, not measured
    l.step(lambda: l.send(b"g\x1b{"))  # back to the first line and column, not measured


def median(values):
    return statistics.median(values) if values else 0.0


def at_9600(nbytes):
    """Milliseconds that many bytes take over a 9600-baud line."""
    return nbytes * 1000.0 / BAUD_BYTES_PER_S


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


def report(shape, z, l, floor, steps, verdicts):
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
        print(f"{'':14}at 9600 baud: zr {at_9600(a['bytes']):.0f} ms a step, less {at_9600(b['bytes']):.0f} ms")
        if floor.get(name):
            bottom = median([s["cpu_us"] for s in floor[name]])
            print(f"{'':14}the floor (a program that only reads the key and writes zr's bytes): {bottom:.0f} µs; "
                  f"above it zr {a['cpu_us'] - bottom:.0f} µs, less {b['cpu_us'] - bottom:.0f} µs")
        verdicts.append((f"{shape} {name}: cpu per step <= 0.7 x less's", a["cpu_us"] <= 0.7 * b["cpu_us"],
                         f"{a['cpu_us']:.0f} µs vs {b['cpu_us']:.0f} µs ({cpu_ratio:.2f} x)"))
        if name == "Down":
            verdicts.append((f"{shape} {name}: bytes per step <= less's", a["bytes"] <= b["bytes"],
                             f"{a['bytes']:.0f} vs {b['bytes']:.0f}"))
        if a["moved"] == steps:
            verdicts.append((f"{shape} {name}: bytes per step <= 1.5 x changed cells", a["ratio"] <= 1.5,
                             f"{a['ratio']:.2f} (worst step {a['worst_ratio']:.2f})"))
    print(f"start-up to the complete title screen: zr {z['startup_wall_ms']:.1f} ms wall (median), "
          f"{z['startup_cpu_ms']:.1f} ms cpu, {z['startup_bytes']} bytes in {z['startup_writes']} write(s) "
          f"({at_9600(z['startup_bytes']) / 1000:.2f} s at 9600 baud); "
          f"less {l['startup_wall_ms']:.1f} ms wall (median), {l['startup_bytes']} bytes "
          f"({at_9600(l['startup_bytes']) / 1000:.2f} s)")
    verdicts.append((f"{shape}: title screen <= 2,000 bytes", z["startup_bytes"] <= 2000,
                     f"{z['startup_bytes']} bytes, {at_9600(z['startup_bytes']) / 1000:.2f} s at 9600"))
    if "idle_wakeups" in z:
        print(f"waiting {z['idle_s']:.0f} s (zr in its menu, less on its first page): zr woke {z['idle_wakeups']} times, "
              f"less {l['idle_wakeups']} times")
        verdicts.append((f"waiting {z['idle_s']:.0f} s in the menu: 0 wake-ups", z["idle_wakeups"] == 0,
                         f"{z['idle_wakeups']} (less {l['idle_wakeups']})"))
    zs, ls, key = z["syscalls"], l["syscalls"], z["syscall_key"]
    print(f"system calls per {key} key: zr {zs['read']:.1f} read, {zs['write']:.1f} write, {zs['poll']:.1f} poll; "
          f"less {ls['read']:.1f} read, {ls['write']:.1f} write, {ls['poll']:.1f} poll")
    verdicts.append((f"{shape} {key}: <= 1 read, 1 write, 1 poll per key",
                     zs["read"] <= 1 and zs["write"] <= 1 and zs["poll"] <= 1,
                     f"{zs['read']:.1f} / {zs['write']:.1f} / {zs['poll']:.1f}"))
    print(f"open (menu, file list, reading, layout, two 1 s messages): {z['open_bytes']} bytes "
          f"({at_9600(z['open_bytes']) / 1000:.2f} s at 9600 baud), {z['open_cpu_ms']:.1f} ms cpu")
    verdicts.append((f"{shape}: opening the dataset <= 5,000 bytes", z["open_bytes"] <= 5000,
                     f"{z['open_bytes']} bytes, {at_9600(z['open_bytes']) / 1000:.2f} s at 9600"))
    print(f"peak memory (VmHWM): zr {z['peak_kib'] / 1024:.1f} MB, less {l['peak_kib'] / 1024:.1f} MB")
    for who, r in (("zr", z), ("less", l)):
        if r["unknown"]:
            print(f"note: sequences from {who} the screen model does not know: {r['unknown']}")
    verdicts.append((f"{shape}: start-up wall <= less's", z["startup_wall_ms"] <= l["startup_wall_ms"],
                     f"{z['startup_wall_ms']:.1f} ms vs {l['startup_wall_ms']:.1f} ms"))
    verdicts.append((f"{shape}: peak memory under 10 MB", z["peak_kib"] < 10 * 1024,
                     f"{z['peak_kib'] / 1024:.1f} MB"))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zr", required=True)
    parser.add_argument("--tool", required=True, help="zr_bench_tool, which writes the datasets")
    parser.add_argument("--floor", help="zr_step_floor, the least a step costs (left out when not given)")
    parser.add_argument("--steps", type=int, default=200)
    parser.add_argument("--shapes", default="scroll-wide,full")
    parser.add_argument("--startups", type=int, default=5, help="extra start-ups for the wall-time median")
    parser.add_argument("--idle", type=float, default=IDLE_S, help="seconds of waiting for the wake-up count")
    args = parser.parse_args()

    verdicts = []
    for index, shape in enumerate(args.shapes.split(",")):
        idle_s = args.idle if index == 0 else 0  # measured once
        with tempfile.TemporaryDirectory(prefix="zr-term-bench-") as folder:
            dataset, text = make_files(args.tool, folder, shape)
            key = "Right" if shape == "scroll-wide" else "Down"  # a key that moves the chart
            zp, z = open_zr(args.zr, folder, dataset, idle_s)
            lp, l = open_less(folder, text, idle_s)
            fp = open_floor(args.floor, folder) if args.floor else None
            results = {"zr": z, "less": l, "floor": {}}
            for name in ("Right", "Down"):
                steps_side_by_side(zp, lp, fp, name, args.steps, results)
            for who, p, r in (("zr", zp, z), ("less", lp, l)):
                r["syscalls"] = p.syscalls_per_key(lambda: p.key(key), 20)
                r["unknown"] = dict(p.screen.unknown)
                r["peak_kib"] = p.end()
            if fp:
                fp.end()
            z["syscall_key"] = key
            starts = [startup_only(args.zr, folder) for _ in range(args.startups)]
            z["startup_wall_ms"] = median([z["startup_wall_ms"]] + starts)
            z["startup_writes"] = startup_writes(args.zr, folder)
            l["startup_wall_ms"] = median([l["startup_wall_ms"]] +
                                          [startup_only_less(folder, text) for _ in range(args.startups)])
            report(shape, z, l, results["floor"], args.steps, verdicts)
    print("terminal targets")
    for what, met, figure in verdicts:
        print(f"  {what:<58} {figure:<26} {'met' if met else 'NOT MET'}")


def startup_only(zr, folder):
    """The wall time to the complete title screen."""
    p = Program([os.path.abspath(zr)], folder)
    p.settle(until=lambda s: s.contains("Press any key to begin.") and s.contains("╚═"))
    wall = (p.last_output - p.started) * 1000.0
    p.end()
    return wall


def startup_writes(zr, folder):
    """The writes to the terminal until the title screen is complete, counted
    by strace in a start-up of their own."""
    with tempfile.NamedTemporaryFile(prefix="zr-strace-", suffix=".txt", delete=False) as out:
        path = out.name
    p = Program(["/usr/bin/strace", "-qq", "-e", "trace=write,writev", "-o", path, os.path.abspath(zr)], folder)
    p.settle(until=lambda s: s.contains("Press any key to begin.") and s.contains("╚═"))
    p.end()
    with open(path) as f:
        writes = sum(1 for line in f if re.match(r"(write|writev)\(1,", line))
    os.unlink(path)
    return writes


def startup_only_less(folder, text_file):
    p = Program(["/usr/bin/less", "-S", "-#1", text_file], folder)
    p.settle(until=lambda s: s.text(0).strip() != "")
    wall = (p.last_output - p.started) * 1000.0
    p.end()
    return wall


if __name__ == "__main__":
    main()
