#!/usr/bin/env bash
# Runs the dataset reader's fuzz target for a number of seconds, seeded with
# the sample datasets and the test fixtures. Usage: scripts/fuzz.sh BUILD SECONDS
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
for f in samples/*.zr1 tests/dataset/fixtures/*; do
  [ -f "$f" ] && cp -n "$f" "$corpus/" 2>/dev/null || true
done
echo "fuzz: running the dataset reader for ${seconds}s"
if "$build/fuzz_reader" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
     -artifact_prefix="$build/" "$corpus" > "$build/fuzz.log" 2>&1; then
  tail -n 1 "$build/fuzz.log"
  echo "fuzz: 1 passed, 0 failed"
else
  tail -n 40 "$build/fuzz.log"
  echo "fuzz: 0 passed, 1 failed (the failing input is in $build/)"
  exit 1
fi
