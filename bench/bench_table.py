#!/usr/bin/env python3
"""Prints the table of the program's operations from Google Benchmark's JSON
output (run with repetitions): the median of each, and its target."""

import json
import sys

# Name prefix, target in nanoseconds, what the target covers.
TARGETS = [
    ("dataset/", 1_000_000, "read or write a full dataset"),
    ("data/", 5_000_000, "export or import a full dataset as CSV or JSON"),
    ("picture/SVG of", 200_000_000, "export the full dataset as SVG"),
    ("picture/PDF of", 200_000_000, "export the full dataset as PDF"),
    ("printer/PDF", 5_000_000, "the PDF printer, per printed page"),
    ("LayOutCharts", 500_000, "lay out the largest chart"),
    ("viewer frame", 50_000, "paint one viewer frame"),
    ("study/cards,", 30_000_000, "a study session's first card, from 50,000 reviews"),
    ("study/an answer", 5_000_000, "one study answer kept (fsync)"),
]


def pretty(ns):
    if ns >= 1_000_000:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1_000:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.0f} ns"


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    context = data["context"]
    rows = [b for b in data["benchmarks"] if b.get("aggregate_name") == "median"]
    reps = rows[0].get("repetitions", 0) if rows else 0
    print(f"zr operations (Google Benchmark, median of {reps} runs, {context.get('num_cpus')} cpus "
          f"at {context.get('mhz_per_cpu')} MHz, load {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))})")
    print(f"{'operation':<48} {'median':>10} {'cpu':>10}  {'target':>9}")
    for b in rows:
        name = b["run_name"]
        unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        real, cpu = b["real_time"] * unit, b["cpu_time"] * unit
        target = next((t for prefix, t, _ in TARGETS if name.startswith(prefix)), None)
        verdict = ""
        if target:
            verdict = f"< {pretty(target):>7} {'met' if real < target else 'NOT MET'}"
        print(f"{name:<48} {pretty(real):>10} {pretty(cpu):>10}  {verdict}")


if __name__ == "__main__":
    main()
