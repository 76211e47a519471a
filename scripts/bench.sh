#!/usr/bin/env bash
# Runs the benchmarks of a build configured with -DZR_BENCH=ON: first the
# table of the program's operations on full tables, then zr --export as a
# whole process (time and peak memory), then the terminal
# benchmark of zr against `less -S -#1`, then a study session on the full
# dataset with 50,000 reviews (the first card, an answer to the next card).
# Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail
build=${1:-build-bench}
here=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${ZR_BENCH_REPETITIONS:-10}
steps=${ZR_BENCH_STEPS:-200}

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/zr_bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json --benchmark_format=json >/dev/null
python3 "$here/bench/bench_table.py" "$json"
echo
python3 "$here/bench/export_bench.py" --zr "$build/zr" --tool "$build/zr_bench_tool"
echo
python3 "$here/bench/term_bench.py" --zr "$build/zr" --tool "$build/zr_bench_tool" --floor "$build/zr_step_floor" --steps "$steps"
echo
python3 "$here/bench/study_bench.py" --zr "$build/zr" --tool "$build/zr_bench_tool"
