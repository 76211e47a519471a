#!/usr/bin/env python3
"""The study session benchmark: runs `zr --study` on the full dataset (600
people and 600 events, every text at its bound) with a study history of
50,000 reviews, in a pseudo-terminal of 80 x 25, and measures

  - the first card: from the key that leaves the title screen to the first
    card on the screen, less the one second the "Reading file" message is
    shown for (a fixed delay); and the CPU time the program took meanwhile;
  - an answer: from the key that settles an answer's grade (Enter) to the
    next card on the screen, which includes appending the review to the
    study file and flushing it to the disk (fsync).

    study_bench.py --zr build-bench/zr --tool build-bench/zr_bench_tool

Times are taken when the program's output arrives (term_bench.Program).
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from term_bench import Program  # noqa: E402

REVIEWS = 50000
MESSAGE_S = 1.0  # "Reading file: ..." stays this long before the file is read
FIRST_CARD_LIMIT_MS = 30.0
ANSWER_LIMIT_MS = 5.0


def question_shown(screen):
    return screen.contains("Due left") and not screen.contains("Enter keeps it") \
        and not screen.contains("Reading file")


def answer_shown(screen):
    return screen.contains("Enter keeps it")


def done_count(screen):
    for row in range(3):
        text = screen.text(row)
        at = text.find("Done ")
        if at >= 0:
            return int(text[at + 5:].split()[0])
    return -1


def run(zr, tool, answers):
    with tempfile.TemporaryDirectory(prefix="zr-study-bench-") as folder:
        dataset = os.path.join(folder, "full.zr1")
        history = os.path.join(folder, "full.study")
        os.spawnv(os.P_WAIT, tool, [tool, "dataset", "full", dataset])
        if os.spawnv(os.P_WAIT, tool, [tool, "study-file", dataset, history, str(REVIEWS)]) != 0:
            raise RuntimeError("zr_bench_tool could not write the study history")
        cards_line_count = sum(1 for _ in open(history, "rb")) - 1
        p = Program([os.path.abspath(zr), "--study", "--study-file", history, dataset], folder)
        p.settle(until=lambda s: s.contains("Press any key to begin.") and s.contains("╚═"))
        cpu0 = p.cpu_ns()
        sent = time.perf_counter()
        p.send(b" ")
        p.settle(until=question_shown, limit_s=15)
        first_card_ms = (p.last_output - sent - MESSAGE_S) * 1000.0
        first_card_cpu_ms = (p.cpu_ns() - cpu0) / 1e6

        steps = []
        for _ in range(answers):
            done = done_count(p.screen)
            # Any answer does: "1" answers a choice card at once, and is a
            # year on a typed-year card, which Enter then answers.
            p.send(b"1")
            p.settle()
            if not answer_shown(p.screen):
                p.send(b"\r")
                p.settle(until=answer_shown)
            cpu_before = p.cpu_ns()
            sent = time.perf_counter()
            p.send(b"\r")  # keeps the grade: the review is written, the next card shown
            p.settle(until=lambda s: question_shown(s) and done_count(s) == done + 1)
            steps.append(((p.last_output - sent) * 1000.0, (p.cpu_ns() - cpu_before) / 1000.0))
        p.end()
        written = sum(1 for _ in open(history, "rb")) - 1 - cards_line_count
    return first_card_ms, first_card_cpu_ms, steps, written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zr", required=True)
    parser.add_argument("--tool", required=True, help="zr_bench_tool, which writes the dataset and the history")
    parser.add_argument("--runs", type=int, default=5, help="sessions started, for the first card's median")
    parser.add_argument("--answers", type=int, default=30, help="answers given in each session")
    args = parser.parse_args()

    firsts, cpus, steps, written = [], [], [], 0
    for _ in range(args.runs):
        first, cpu, s, w = run(args.zr, args.tool, args.answers)
        firsts.append(first)
        cpus.append(cpu)
        steps += s
        written += w
    if written != args.runs * args.answers:
        raise RuntimeError(f"{written} reviews written for {args.runs * args.answers} answers")
    walls = sorted(w for w, _ in steps)
    first = statistics.median(firsts)
    answer = statistics.median(walls)
    slowest = walls[-1]
    p90 = walls[int(0.9 * (len(walls) - 1))]
    print(f"study session, full dataset and {REVIEWS} reviews ({args.runs} sessions, "
          f"{len(steps)} answers written and fsync'ed):")
    print(f"  first card on the screen after the title: {first:.1f} ms wall (median; "
          f"min {min(firsts):.1f}, max {max(firsts):.1f}), {statistics.median(cpus):.1f} ms cpu")
    print(f"  answer to the next card, fsync included: {answer:.2f} ms wall (median; 90% within "
          f"{p90:.2f}, slowest {slowest:.2f}), {statistics.median(c for _, c in steps):.0f} µs cpu")
    verdicts = [
        ("first card <= 30 ms", first <= FIRST_CARD_LIMIT_MS, f"{first:.1f} ms"),
        ("answer to next card <= 5 ms", answer <= ANSWER_LIMIT_MS, f"{answer:.2f} ms"),
    ]
    for name, met, value in verdicts:
        print(f"  {name}: {'met' if met else 'NOT MET'} ({value})")


if __name__ == "__main__":
    main()
