#!/usr/bin/env bash
# Checks that nothing of C++ crosses between the program and its drawing
# module, so that each may have its own C++ runtime (the program links its
# own in; the module uses the system's libstdc++.so.6):
#   - the module shows exactly one symbol, its C entry;
#   - the program shows no C++ symbol (nothing of its runtime) that the
#     module could bind to;
#   - every C++ runtime symbol the module needs comes from a library it
#     names itself;
#   - the table's header compiles as C.
# Usage: runtime_check.sh PROGRAM MODULE SOURCE_DIR
set -euo pipefail
program=${1:?program}
module=${2:?module}
src=${3:?source folder}
fail() { echo "FAIL: $*" >&2; exit 1; }

shown=$(nm -D --defined-only "$module" | awk '{ print $NF }' | sed 's/@.*//' | sort -u)
[ "$shown" = "zr_drawing_table" ] || fail "the module shows more than its C entry: $(echo "$shown" | tr '\n' ' ')"

cxx=$(nm -D --defined-only "$program" | awk '{ print $NF }' | grep -E '^(_Z|__cxa_|__gxx_|_ZSt|_ZNSt)' || true)
[ -z "$cxx" ] || fail "the program shows C++ symbols the module could bind to: $(echo "$cxx" | head -5 | tr '\n' ' ')"

needs_cxx=$(nm -D --undefined-only "$module" | awk '{ print $NF }' | grep -E '^(_Z|__cxa_|__gxx_)' || true)
if [ -n "$needs_cxx" ]; then
  readelf -d "$module" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' ||
    fail "the module needs C++ runtime symbols but names no libstdc++.so.6"
fi

cc=${CC:-cc}
echo '#include "pictures/drawing_module_abi.h"' | "$cc" -std=c99 -Wall -Werror -fsyntax-only -x c -I "$src/src" - ||
  fail "pictures/drawing_module_abi.h does not compile as C"
echo "only C types cross the drawing module's interface"
