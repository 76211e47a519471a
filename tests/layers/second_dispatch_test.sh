#!/usr/bin/env bash
# The layer check fails on a command code looked at again outside src/shell/
# (a case label, a comparison, a using-declaration), naming each such line,
# and lets shell/ do it.
# Usage: tests/layers/second_dispatch_test.sh CHECK_SCRIPT SRC_DIR
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$2" "$work/src"
src=$work/src

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

# Lines a command may have only in shell/, each added to a file elsewhere.
declare -A refused=(
  [reports/listings.cpp]='void F1(int c) { switch (c) { case code::ReportAll: break; } }'
  [selection/select_commands.cpp]='bool F2(int c) { return c == zr::code::SelectAll; }'
  [timeline/color_schemes.cpp]='bool F3(int c) { return code::ColorGroup != c; }'
  [entry/category_editor.cpp]='using namespace zr::code;'
  [files/file_commands.cpp]='using zr::code::WriteAs;'
  [reports/print_report.h]='namespace c = zr::code;'
)
for file in "${!refused[@]}"; do printf '%s\n' "${refused[$file]}" >>"$src/$file"; done
status=0
"$check" "$src" >"$work/out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the check passed with a second dispatch outside shell/"
for file in "${!refused[@]}"; do
  grep -qF "$file:" "$work/out" || fail "not named: ${refused[$file]} in $file"
done
[ "$failures" -eq 0 ] || cat "$work/out"

# The same in shell/, and a code named to disable an item, pass.
rm -rf "$src" && cp -r "$2" "$src"
printf '%s\n' 'void F(int c) { switch (c) { case code::Quit: break; } }' >>"$src/shell/program.cpp"
printf '%s\n' 'void F(AppContext& ctx) { DisableItem(ctx, code::Save); }' >>"$src/app/menu_ops.cpp"
"$check" "$src" >"$work/out" 2>&1 || { fail "refused what shell/ may do:"; cat "$work/out"; }

[ $failures -eq 0 ] && echo "second dispatch: caught outside shell/, allowed inside"
exit $failures
