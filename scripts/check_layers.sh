#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it (or one beside it).
# The order, bottom first; a folder may include itself and the folders it
# lists. A sub-folder listed on its own (toolkit/term, the terminal backend)
# is a layer of its own; any other sub-folder belongs to its folder.
# program/ (main() and the drawing module's loader) is included by nobody.
# An include is checked whether it is written "folder/..." or <folder/...>.
# Beside src/, CMakeLists.txt must make one library of each folder
# (zr_folder_library; program/ has targets of its own) that links only what
# the folder may include.
# Usage: scripts/check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cmake_lists="$src/../CMakeLists.txt"

declare -A may_include=(
  [text]=""
  [toolkit]="text"
  [toolkit/term]="toolkit text"
  [dataset]=""
  [interchange]="dataset text"
  [printer]="dataset text"
  [pictures]="printer interchange dataset text"
  [drawing]="pictures printer interchange dataset text"
  [app]="dataset toolkit text"
  [timeline]="app dataset toolkit text"
  [selection]="app dataset toolkit text"
  [reports]="printer app dataset toolkit text"
  [entry]="selection app dataset toolkit text"
  [quiz]="timeline app dataset toolkit text"
  [study]="timeline app dataset toolkit text"
  [files]="timeline app dataset toolkit text"
  [shell]="files study quiz entry reports selection timeline interchange pictures printer app dataset toolkit text"
  [program]="shell files study quiz entry reports selection timeline interchange pictures printer app dataset toolkit/term toolkit text"
)

status=0
complain() { echo "$1"; status=1; }

# The layer of a path below src/ (a file, or what an include names): its
# sub-folder where that is a layer of its own, else its first folder.
layer_of() {
  local first=${1%%/*} rest=${1#*/}
  local second=${rest%%/*}
  if [ "$rest" != "$1" ] && [ "$second" != "$rest" ] && [ -n "${may_include[$first/$second]+known}" ]; then
    echo "$first/$second"
  else
    echo "$first"
  fi
}

angle_include='include[[:space:]]*<'
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${may_include[$folder]+known}" ]; then
    complain "src/$folder/: a folder the layer order does not know (add it to scripts/check_layers.sh and ARCHITECTURE.md)"
    continue
  fi
  while IFS=: read -r file line text; do
    name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' <<<"$text")
    # <folder/...> is one of ours only where src/ has that folder.
    if [[ "$text" =~ $angle_include ]] && [ ! -d "$src/${name%%/*}" ]; then continue; fi
    from=$(layer_of "${file#"$src"/}")
    target=$(layer_of "$name")
    allowed=" $from ${may_include[$from]} "
    if [ "$target" = "program" ] && [ "$from" != program ]; then
      complain "${file#"$src"/}:$line: nobody includes program/: $text"
    elif [[ "$allowed" != *" $target "* ]]; then
      complain "${file#"$src"/}:$line: $from/ may not include $target/: $text"
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+/[^"]*"|<[^>]+/[^>]*>)' "$dir" || true)
  # Only the terminal backend talks to ncurses.
  while IFS=: read -r file line text; do
    case "$file" in
      */toolkit/term/*) ;;
      *) complain "${file#"$src"/}:$line: only the terminal backend may include ncurses: $text" ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(n?cursesw?|term|terminfo|ncursesw/[^>]*)\.h>' "$dir" || true)
done

# One library per folder, linking down the same order.
check_libraries() {
  local libraries folder links lib target
  libraries=$(tr '\n' ' ' <"$cmake_lists" | grep -oE 'zr_folder_library\([^)]*\)' |
              sed -E 's/zr_folder_library\(//; s/\)$//; s/[[:space:]]+/ /g' || true)
  for folder in "${!may_include[@]}"; do
    [ "$folder" = program ] && continue
    grep -qE "^$folder( |$)" <<<"$libraries" ||
      complain "CMakeLists.txt: no zr_folder_library($folder) for src/$folder/"
  done
  while read -r folder links; do
    [ -n "$folder" ] || continue
    if [ -z "${may_include[$folder]+known}" ]; then
      complain "CMakeLists.txt: zr_folder_library($folder): a folder the layer order does not know"
      continue
    fi
    for lib in ${links#LINKS}; do
      [[ "$lib" == zr_* ]] || continue
      target=${lib#zr_}
      [ "$target" = toolkit_term ] && target=toolkit/term
      [[ " ${may_include[$folder]} " == *" $target "* ]] ||
        complain "CMakeLists.txt: zr_folder_library($folder) links $lib, which $folder/ may not include"
    done
  done <<<"$libraries"
}
[ -f "$cmake_lists" ] && check_libraries

# One dispatch: the command table (src/shell/) names each command with its own
# parameter, so nothing outside src/shell/ looks at a command code again to
# decide what to do. A command code is a constant of zr::code
# (app/command_codes.h); outside src/shell/ this fails on
#   - a case label naming one:            case code::ReportAll:
#   - a comparison with one:              chosen == code::WriteAs, code::X != c
#   - a using-declaration or alias that would let a bare name stand for one:
#                                         using namespace code; using code::X;
#                                         namespace c = zr::code;
# Naming a code to enable, disable or find a menu item stays allowed.
check_no_second_dispatch() {
  local code='(zr::)?code::[A-Za-z0-9_]+'
  local pattern="case[[:space:]]+${code}|[=!]=[[:space:]]*${code}|${code}[[:space:]]*[=!]="
  pattern+="|using[[:space:]]+namespace[[:space:]]+(zr::)?code\\b|using[[:space:]]+${code}"
  pattern+="|namespace[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*=[[:space:]]*(zr::)?code[[:space:]]*;"
  while IFS=: read -r file line text; do
    case "$file" in
      "$src"/shell/*) ;;
      *) complain "${file#"$src"/}:$line: only shell/ dispatches on a command code (give the command its parameter in its row instead): $text" ;;
    esac
  done < <(grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h' || true)
}
check_no_second_dispatch
[ $status -eq 0 ] && echo "layers: every include and every library link runs down the layer order; only shell/ dispatches on command codes"
exit $status
