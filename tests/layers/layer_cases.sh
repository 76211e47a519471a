# Cases for the layer check, sourced by the tests of tests/layers/: each
# runs the check on a copy of src/ with lines added to some of its files.
# Sets `check` and `failures`; the caller passes CHECK_SCRIPT SRC_DIR.
check=$1
source_tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src
failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

# A fresh copy of the tree with each line of the named array added to the end
# of its file (the array's keys are paths below src/).
fresh_tree_with() {
  local -n lines=$1
  rm -rf "$src" && cp -r "$source_tree" "$src"
  local file
  for file in "${!lines[@]}"; do printf '%s\n' "${lines[$file]}" >>"$src/$file"; done
}

# The check fails on the tree and names every file of the array.
expect_refused() {
  local -n cases=$1
  local status=0 file
  "$check" "$src" >"$work/out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "the check passed: $2"
  for file in "${!cases[@]}"; do
    grep -qF "$file:" "$work/out" || fail "not named: ${cases[$file]} in $file"
  done
}

# The check passes on the tree.
expect_passed() {
  "$check" "$src" >"$work/out" 2>&1 || { fail "refused $1:"; cat "$work/out"; }
}
