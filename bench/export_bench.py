#!/usr/bin/env python3
"""Times `zr --export OUT FILE.zr1` as a whole process, with its peak memory:
the full benchmark dataset and 600 + 600 records over the whole 16-bit range,
to SVG and PDF (and PNG at 30 dpi, for the record)."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

TIME_TARGET_MS = 200
MEMORY_TARGET_MB = 100


def run_once(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {child.stderr.read().decode(errors='replace')}")
    return elapsed, usage.ru_maxrss / 1024  # kilobytes to megabytes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zr", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        print(f"zr --export, whole process (median of {args.runs} runs; peak resident memory)")
        print(f"{'export':<44} {'median':>10} {'max':>10} {'memory':>9}  targets")
        for shape in ("full", "whole-range"):
            dataset = os.path.join(folder, f"{shape}.zr1")
            subprocess.run([args.tool, "dataset", shape, dataset], check=True)
            for extension in ("svg", "pdf", "png"):
                out = os.path.join(folder, f"{shape}.{extension}")
                command = [args.zr, "--force", "--export", out, dataset]
                if extension == "png":
                    command[1:1] = ["--dpi", "30"]
                times, memory = [], 0.0
                for _ in range(args.runs):
                    elapsed, peak = run_once(command)
                    times.append(elapsed)
                    memory = max(memory, peak)
                median = statistics.median(times)
                verdict = ""
                if extension != "png":
                    time_met = "met" if median < TIME_TARGET_MS else "NOT MET"
                    memory_met = "met" if memory < MEMORY_TARGET_MB else "NOT MET"
                    verdict = f"< {TIME_TARGET_MS} ms {time_met}, < {MEMORY_TARGET_MB} MB {memory_met}"
                name = f"{shape}.zr1 to .{extension}"
                print(f"{name:<44} {median:>7.1f} ms {max(times):>7.1f} ms {memory:>6.1f} MB  {verdict}")


if __name__ == "__main__":
    main()
