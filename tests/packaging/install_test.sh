#!/usr/bin/env bash
# make install and make uninstall from a release build configured without the
# tests, on a machine where GoogleTest, Google Benchmark and Python cannot be
# found: the program builds and installs stripped, no package manager runs,
# and uninstalling leaves each destination exactly as it was.
# Usage: install_test.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Any package manager that runs leaves a mark.
mkdir "$work/shims"
for tool in apt-get apt aptitude sudo dpkg; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/package-manager-ran"\nexit 1\n' "$tool" "$work" > "$work/shims/$tool"
  chmod +x "$work/shims/$tool"
done
# And the packages that only the tests need look missing, so that anything
# installing what the tests need would reach for one.
real_dpkg_query=$(command -v dpkg-query)
cat > "$work/shims/dpkg-query" <<SHIM
#!/bin/sh
for last; do :; done
case "\$last" in libgtest-dev|libbenchmark-dev) exit 1 ;; esac
exec "$real_dpkg_query" "\$@"
SHIM
chmod +x "$work/shims/dpkg-query"
export PATH="$work/shims:$PATH"

rel="$work/release"
no_test_tools="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"
mk() { make -C "$src" --no-print-directory RELEASE_BUILD="$rel" JOBS=4 CMAKE_FLAGS="$no_test_tools" "$@"; }

# The tree before and after, every entry with its kind.
listing() { (cd "$1" && find . -printf '%y %p\n' | sort); }

# A prefix that already holds things of its own: an empty bin/, a man page
# folder with another page, and a file.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/man/man1"
echo other > "$prefix/share/man/man1/other.1"
echo mine > "$prefix/notes"
before=$(listing "$prefix")

mk install PREFIX="$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "make install"; }
[ ! -e "$work/package-manager-ran" ] || fail "make install ran a package manager: $(cat "$work/package-manager-ran")"

# Configured without tests: no test target, no test.
if cmake --build "$rel" --target help | grep -Eq 'test_|gtest'; then fail "a test target is configured"; fi
ctest --test-dir "$rel" -N | grep -q "Total Tests: 0" || fail "tests are configured"

[ -x "$prefix/bin/zr" ] || fail "no $prefix/bin/zr"
for s in greece rome renaiss science composer; do
  [ -f "$prefix/share/zr/samples/$s.zr1" ] || fail "no sample $s.zr1"
done
[ -f "$prefix/share/man/man1/zr.1" ] || fail "no manual page"
cmp -s "$src/LICENSE" "$prefix/share/doc/zr/LICENSE" || fail "no LICENSE in $prefix/share/doc/zr"
cmp -s "$src/README.md" "$prefix/share/doc/zr/README.md" || fail "no README.md in $prefix/share/doc/zr"
grep -q "$prefix/share/doc/zr/LICENSE" "$prefix/share/man/man1/zr.1" || fail "the manual page names another licence file"
grep -q "$prefix/share/zr/samples" "$prefix/share/man/man1/zr.1" || fail "the manual page names another samples folder"
grep -q "$prefix/lib/zr/zr-drawing.so" "$prefix/share/man/man1/zr.1" || fail "the manual page names another drawing module"
module="$prefix/lib/zr/zr-drawing.so"
[ -f "$module" ] || fail "no drawing module $module"
for f in "$prefix/bin/zr" "$module"; do
  if readelf -S "$f" | grep -Eq '\.symtab|\.debug_'; then fail "the installed $f is not stripped"; fi
done
"$src/tests/packaging/runtime_check.sh" "$prefix/bin/zr" "$module" "$src" || fail "the installed program and module share C++ objects"
"$prefix/bin/zr" --version | grep -Eq '^zr [0-9]' || fail "the installed program does not answer --version"
# The installed program finds its drawing module (and the build folder it
# was made in is not where it looks).
(cd "$work" && "$prefix/bin/zr" --export "$work/installed.pdf" "$prefix/share/zr/samples/rome.zr1" > /dev/null) ||
  fail "the installed program cannot draw"
head -c 5 "$work/installed.pdf" | grep -q '%PDF-' || fail "the installed program drew no PDF"
# Installed with its checksum: the module as installed is the one the
# program expects (stripped before it was recorded); a folder on its path
# that its group can write makes the program refuse it.
chmod g+w "$prefix/lib"
if (cd "$work" && "$prefix/bin/zr" --export "$work/refused.svg" "$prefix/share/zr/samples/rome.zr1" 2> "$work/refused.err"); then
  fail "the installed program loaded its module through a folder its group can write"
fi
grep -q "the drawing module $module is refused: the folder $prefix/lib is writable by its group" "$work/refused.err" ||
  fail "the refusal does not say why: $(cat "$work/refused.err")"
chmod g-w "$prefix/lib"
# A build configured for another prefix is not installed here: its program
# would look for its module elsewhere.
if cmake --install "$rel" --prefix "$work/elsewhere" > "$work/elsewhere.log" 2>&1; then
  fail "a build configured for $prefix installed into $work/elsewhere"
fi
# (CMake folds the message's lines.)
tr -s ' \n' '  ' < "$work/elsewhere.log" | grep -qF "configured for the prefix $prefix, where the program looks" ||
  fail "the refused install does not say why: $(cat "$work/elsewhere.log")"
[ ! -e "$work/elsewhere/bin/zr" ] || fail "the refused install put a program in place"

mk uninstall PREFIX="$prefix" > "$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "make uninstall"; }
after=$(listing "$prefix")
[ "$before" = "$after" ] || fail "uninstall left the prefix changed:
$(diff <(echo "$before") <(echo "$after"))"
[ ! -e "$work/package-manager-ran" ] || fail "make uninstall ran a package manager"

# A second uninstall has nothing to remove and says so.
if mk uninstall PREFIX="$prefix" > "$work/again.log" 2>&1; then fail "a second uninstall succeeded"; fi
grep -q "no install into $prefix is recorded" "$work/again.log" || fail "the second uninstall did not say why"

# Staged for a package: DESTDIR before the prefix; the staging folder, empty
# before, is empty again after.
stage="$work/stage"
mkdir "$stage"
mk install DESTDIR="$stage" PREFIX=/usr/local > "$work/stage.log" 2>&1 || { cat "$work/stage.log"; fail "staged install"; }
[ -x "$stage/usr/local/bin/zr" ] || fail "no staged $stage/usr/local/bin/zr"
grep -q "/usr/local/share/zr/samples" "$stage/usr/local/share/man/man1/zr.1" || fail "the staged page names the staging folder"
mk uninstall DESTDIR="$stage" PREFIX=/usr/local > "$work/unstage.log" 2>&1 || { cat "$work/unstage.log"; fail "staged uninstall"; }
[ -z "$(ls -A "$stage")" ] || fail "the staged uninstall left: $(cd "$stage" && find . | sort | tr '\n' ' ')"
[ ! -e "$work/package-manager-ran" ] || fail "a package manager ran"
echo "install and uninstall leave every destination as it was"
