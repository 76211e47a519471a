#!/usr/bin/env bash
# Installs zr from a release build, or removes exactly what such an install
# put there. Runs no package manager.
#
#   scripts/install.sh install   BUILD_DIR DESTDIR PREFIX
#   scripts/install.sh uninstall BUILD_DIR DESTDIR PREFIX
#
# An install records, in BUILD_DIR/installed/, the files it wrote (CMake's
# install manifest, which leaves DESTDIR out, with DESTDIR put before each)
# and the folders it had to create, one record per destination (DESTDIR +
# PREFIX); uninstall removes those files, then those folders when they are
# empty, then the record.
set -euo pipefail

action=${1:?install or uninstall}
build=${2:?build folder}
destdir=${3-}
prefix=${4:?prefix}
case "$prefix" in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac
dest="$destdir$prefix"
records="$build/installed"
key=$(printf '%s' "$dest" | sed 's|%|%25|g; s|/|%2F|g')
files="$records/$key.files"
dirs="$records/$key.dirs"

# The lines of a file, the last one even without its line end.
lines() { awk '{ print }' "$1"; }

# The folders above `path` that do not exist yet, deepest last.
missing_folders() {
  local d
  d=$(dirname "$1")
  local chain=()
  while [ ! -d "$d" ]; do
    chain=("$d" "${chain[@]}")
    d=$(dirname "$d")
  done
  [ ${#chain[@]} -eq 0 ] || printf '%s\n' "${chain[@]}"
}

install_zr() {
  mkdir -p "$records"
  # A first install into an empty staging folder tells which files the real
  # one will write, hence which folders it will create.
  local stage
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' RETURN
  DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  local new_dirs=()
  while IFS= read -r file; do
    while IFS= read -r d; do new_dirs+=("$d"); done < <(missing_folders "$destdir$file")
  done < <(lines "$build/install_manifest.txt")

  DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --strip
  awk -v destdir="$destdir" '{ print destdir $0 }' "$build/install_manifest.txt" > "$files"
  { [ ! -f "$dirs" ] || cat "$dirs"; [ ${#new_dirs[@]} -eq 0 ] || printf '%s\n' "${new_dirs[@]}"; } |
    sort -u > "$dirs.tmp"
  mv "$dirs.tmp" "$dirs"
  echo "zr: installed in $dest (make uninstall PREFIX=$prefix${destdir:+ DESTDIR=$destdir} removes it)"
}

uninstall_zr() {
  if [ ! -f "$files" ]; then
    echo "zr: no install into $dest is recorded in $records" >&2
    exit 1
  fi
  while IFS= read -r f; do
    if [ -e "$f" ] || [ -L "$f" ]; then
      rm -f -- "$f"
      echo "zr: removed $f"
    fi
  done < "$files"
  if [ -f "$dirs" ]; then
    # Deepest first, and only when empty: what else is there stays.
    awk '{ print length($0) "\t" $0 }' "$dirs" | sort -rn | cut -f2- | while IFS= read -r d; do
      if [ -d "$d" ] && rmdir -- "$d" 2>/dev/null; then echo "zr: removed $d/"; fi
    done
  fi
  rm -f -- "$files" "$dirs"
}

case "$action" in
  install) install_zr ;;
  uninstall) uninstall_zr ;;
  *) echo "usage: $0 install|uninstall BUILD_DIR DESTDIR PREFIX" >&2; exit 2 ;;
esac
