#!/usr/bin/env bash
# The layer check fails on an include that runs the wrong way, naming the
# file of each, in either spelling ("folder/..." and <folder/...>), for a
# sub-folder that is a layer of its own (toolkit/term) and for a folder it
# does not know; on a folder's library that links one above it, or that is
# missing; and it lets the includes and links that run down pass.
# Usage: tests/layers/wrong_include_test.sh CHECK_SCRIPT SRC_DIR
set -euo pipefail
source "$(dirname "$0")/layer_cases.sh"

# One include each folder may not have, added to one of its files.
declare -A refused=(
  [text/cp437.cpp]='#include "toolkit/cell_grid.h"'
  [toolkit/menu.cpp]='#include "toolkit/term/display.h"'
  [toolkit/window.cpp]='#include <dataset/dataset.h>'
  [toolkit/term/display.cpp]='#include "app/app_context.h"'
  [dataset/dataset.cpp]='#include "text/cp437.h"'
  [interchange/csv_export.cpp]='#include "pictures/paper.h"'
  [printer/pdf_printer.cpp]='#include "pictures/printed_pages_pdf.h"'
  [pictures/drawing.cpp]='#include "drawing/drawing_table.h"'
  [app/log.cpp]='#include "reports/listings.h"'
  [timeline/timeline_viewer.cpp]='#include "study/study_session.h"'
  [reports/listings.cpp]='#include "pictures/picture_layout.h"'
  [study/cards.cpp]='#include "shell/program.h"'
  [shell/program.cpp]='#include "toolkit/term/curses_terminal.h"'
  [shell/command_table.cpp]='#include "program/module_trust.h"'
  [selection/list_items.cpp]='#include <ncurses.h>'
)

fresh_tree_with refused
mkdir "$src/unlisted" && printf '%s\n' '#include "text/cp437.h"' >"$src/unlisted/thing.cpp"
expect_refused refused "includes that run the wrong way"
grep -qF "src/unlisted/" "$work/out" || fail "a folder the order does not know was not named"
[ "$failures" -eq 0 ] || cat "$work/out"

# The libraries: one that links a folder above it, and a folder with none.
fresh_tree_with refused
sed -E 's/^zr_folder_library\(toolkit +LINKS zr_text\)/zr_folder_library(toolkit LINKS zr_text zr_dataset)/;
        /^zr_folder_library\(quiz /d' "$source_tree/../CMakeLists.txt" >"$work/CMakeLists.txt"
expect_refused refused "libraries that link the wrong way"
grep -qF "zr_folder_library(toolkit) links zr_dataset" "$work/out" || fail "a library linking upward was not named"
grep -qF "no zr_folder_library(quiz)" "$work/out" || fail "a folder without a library was not named"
[ "$failures" -eq 0 ] || cat "$work/out"

# Includes that run down, a system header with a folder of its own, and
# the program's backend, pass.
declare -A allowed=(
  [toolkit/term/display.cpp]='#include "toolkit/cell_grid.h"'
  [toolkit/term/glyphs.cpp]='#include <text/cp437.h>'
  [program/main.cpp]='#include "toolkit/term/display.h"'
  [shell/program.cpp]='#include "pictures/paper.h"'
  [pictures/paper.cpp]='#include "printer/printed_text.h"'
  [dataset/dataset.cpp]='#include <sys/stat.h>'
)
fresh_tree_with allowed
cp "$source_tree/../CMakeLists.txt" "$work/CMakeLists.txt"
expect_passed "includes that run down"

[ $failures -eq 0 ] && echo "wrong includes: each caught and named; the ones that run down pass"
exit $failures
