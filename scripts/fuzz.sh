#!/usr/bin/env bash
# Runs each fuzz target for a number of seconds: the dataset reader and the
# export-import round trip, seeded with the sample datasets and the test
# fixtures; the key decoder, seeded with terminal input; the CSV and JSON
# imports, seeded with small tables of both forms; the study file's line
# reader, seeded with a few lines. Usage: scripts/fuzz.sh BUILD SECONDS [TARGET]
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
only=${3:-}
passed=0
failed=0

# run NAME CORPUS MAX_LEN SEEDS...
run() {
  local name=$1 corpus=$2 max_len=$3
  shift 3
  [ -z "$only" ] || [ "$only" = "$name" ] || return 0
  mkdir -p "$corpus"
  for f in "$@"; do
    [ -f "$f" ] && cp -n "$f" "$corpus/" 2>/dev/null || true
  done
  echo "fuzz: running $name for ${seconds}s"
  if "$build/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
       -artifact_prefix="$build/$name-" "$corpus" > "$build/$name.log" 2>&1; then
    tail -n 1 "$build/$name.log"
    passed=$((passed + 1))
  else
    tail -n 40 "$build/$name.log"
    echo "fuzz: $name failed (the failing input is in $build/)"
    failed=$((failed + 1))
  fi
}

run fuzz_reader "$build/fuzz-corpus" 131072 samples/*.zr1 tests/dataset/fixtures/*
run fuzz_key_decoder "$build/fuzz-corpus-keys" 4096 tests/fuzz/key_decoder_seeds/*
run fuzz_round_trip "$build/fuzz-corpus-round-trip" 131072 samples/*.zr1 tests/dataset/fixtures/*
run fuzz_csv_import "$build/fuzz-corpus-csv" 65536 tests/fuzz/import_seeds/*.csv
run fuzz_json_import "$build/fuzz-corpus-json" 65536 tests/fuzz/import_seeds/*.json
run fuzz_study_line "$build/fuzz-corpus-study" 512 tests/fuzz/study_line_seeds/*
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
