#!/usr/bin/env bash
# A configure that fails for a missing package names the package and how to
# install it, leaves no half-configured build folder, and the next make
# configure (as make build and make run do) succeeds once the package is
# there. The package is made missing by pointing pkg-config at an empty folder.
# Usage: configure_retry_test.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/empty"
mk() { make -C "$src" --no-print-directory BUILD="$1" CMAKE_FLAGS=-DBUILD_TESTING=OFF configure; }
configures() { cmake --build "$1" --target help > /dev/null 2>&1; }

build="$work/build"
if PKG_CONFIG_LIBDIR="$work/empty" PKG_CONFIG_PATH="$work/empty" mk "$build" > "$work/failed.log" 2>&1; then
  fail "configure succeeded without pkg-config's packages"
fi
grep -q "libpango1.0-dev" "$work/failed.log" || fail "the error names no package: $(cat "$work/failed.log")"
grep -q "make deps" "$work/failed.log" || fail "the error does not say how to install it: $(cat "$work/failed.log")"
[ ! -e "$build/CMakeCache.txt" ] || fail "the failed configure left its cache"
[ ! -e "$build/zr-configured" ] || fail "the failed configure left the stamp"

mk "$build" > "$work/good.log" 2>&1 || { cat "$work/good.log"; fail "configure after the package came back"; }
[ -e "$build/zr-configured" ] || fail "no stamp after a good configure"
configures "$build" || fail "the build folder cannot build after a good configure"

# A folder a failed configure left behind before the stamp existed (cache,
# no stamp, no Makefile) is configured again too.
old="$work/old"
PKG_CONFIG_LIBDIR="$work/empty" PKG_CONFIG_PATH="$work/empty" \
  cmake -S "$src" -B "$old" -DBUILD_TESTING=OFF > /dev/null 2>&1 && fail "cmake succeeded without pkg-config's packages"
[ -e "$old/CMakeCache.txt" ] || fail "cmake left no cache to recover from"
mk "$old" > "$work/old.log" 2>&1 || { cat "$work/old.log"; fail "configure of a folder a failed configure left"; }
configures "$old" || fail "the old build folder cannot build after configuring again"
echo "a failed configure is run again and then builds"
