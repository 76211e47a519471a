#!/usr/bin/env bash
# The layer check fails on a command code looked at again outside src/shell/
# (a case label, a comparison, a using-declaration), naming each such line,
# and lets shell/ do it.
# Usage: tests/layers/second_dispatch_test.sh CHECK_SCRIPT SRC_DIR
set -euo pipefail
source "$(dirname "$0")/layer_cases.sh"

# Lines a command may have only in shell/, each added to a file elsewhere.
declare -A refused=(
  [reports/listings.cpp]='void F1(int c) { switch (c) { case code::ReportAll: break; } }'
  [selection/select_commands.cpp]='bool F2(int c) { return c == zr::code::SelectAll; }'
  [timeline/color_schemes.cpp]='bool F3(int c) { return code::ColorGroup != c; }'
  [entry/category_editor.cpp]='using namespace zr::code;'
  [files/file_commands.cpp]='using zr::code::WriteAs;'
  [reports/print_report.h]='namespace c = zr::code;'
)
fresh_tree_with refused
expect_refused refused "a second dispatch outside shell/"
[ "$failures" -eq 0 ] || cat "$work/out"

# The same in shell/, and a code named to disable an item, pass.
declare -A allowed=(
  [shell/program.cpp]='void F(int c) { switch (c) { case code::Quit: break; } }'
  [app/menu_ops.cpp]='void F(AppContext& ctx) { DisableItem(ctx, code::Save); }'
)
fresh_tree_with allowed
expect_passed "what shell/ may do"

[ $failures -eq 0 ] && echo "second dispatch: caught outside shell/, allowed inside"
exit $failures
