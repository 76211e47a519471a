#!/usr/bin/env bash
# Installs what building and testing zr needs on a Debian machine, when missing.
# With --check-build it installs nothing: it names what building the program
# alone (no tests) lacks and fails if anything is missing.
set -euo pipefail
check_build=0
[ "${1-}" = --check-build ] && check_build=1

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The program.
have_cmd g++ || need+=(g++)
have_cmd cmake || need+=(cmake)
have_cmd make || need+=(make)
have_pkg libncurses-dev || need+=(libncurses-dev)
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)  # find_package(nlohmann_json)
have_pkg libutf8proc-dev || need+=(libutf8proc-dev)
have_pkg nettle-dev || need+=(nettle-dev)  # SHA-256 of the drawing module
# Pictures and PDF printouts: Cairo and Pango, PNG rows through libpng, the
# DejaVu fonts found through fontconfig.
have_cmd pkg-config || need+=(pkg-config)  # find_package(PkgConfig), for Cairo, Pango, libpng, libxml2
have_pkg libcairo2-dev || need+=(libcairo2-dev)
have_pkg libpango1.0-dev || need+=(libpango1.0-dev)
have_pkg libpng-dev || need+=(libpng-dev)
have_pkg fonts-dejavu-core || need+=(fonts-dejavu-core)
if [ $check_build = 1 ]; then
  [ ${#need[@]} -eq 0 ] && exit 0
  echo "zr: building zr needs these packages: ${need[*]}" >&2
  echo "zr: \`make deps\` (or \`make run\`) installs them, with apt-get; then try again" >&2
  exit 1
fi
# Every test: none is skipped for something missing.
have_cmd tmux || need+=(tmux)
have_cmd less || need+=(less)
have_cmd python3 || need+=(python3)  # builds and checks the sample datasets
have_cmd groff || need+=(groff-base)  # checks the manual page
have_cmd readelf || need+=(binutils)  # checks that the installed program is stripped
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libxml2-dev || need+=(libxml2-dev)  # reads the pictures' SVG back
have_cmd pdftotext || need+=(poppler-utils)  # reads the PDF pages' text back
have_cmd node || need+=(nodejs)  # runs the reference scheduler the study tests compare against
have_cmd npm || need+=(npm)  # installs that scheduler (ts-fsrs) from the npm registry
have_cmd faketime || need+=(faketime)  # moves the clock of the study sessions in tmux
have_pkg locales || need+=(locales)  # localedef makes a locale with a decimal comma for a test
if [ "${ZR_WITH_CLANG:-0}" = 1 ]; then
  have_cmd clang++ || need+=(clang)
  have_pkg libclang-rt-dev || have_pkg libclang-rt-14-dev || need+=(libclang-rt-dev)
fi
if [ "${ZR_WITH_BENCH:-0}" = 1 ]; then
  have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
  have_cmd strace || need+=(strace)  # counts the system calls of one key
fi

# The reference scheduler, ts-fsrs at the version that
# tests/study/reference/package-lock.json pins, into
# tests/study/reference/node_modules (not part of the repository).
install_reference() {
  local reference
  reference="$(cd "$(dirname "$0")/.." && pwd)/tests/study/reference"
  local installed="$reference/node_modules/ts-fsrs/package.json"
  local wanted
  wanted=$(sed -n 's/.*"ts-fsrs": "\([0-9.]*\)".*/\1/p' "$reference/package.json")
  if [ -f "$installed" ] && grep -q "\"version\": \"$wanted\"" "$installed"; then return 0; fi
  echo "zr: installing ts-fsrs $wanted from the npm registry into $reference/node_modules"
  (cd "$reference" && npm ci --no-audit --no-fund --loglevel=error)
}

if [ ${#need[@]} -eq 0 ]; then
  install_reference
  exit 0
fi

echo "zr: installing missing packages: ${need[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if have_cmd sudo; then sudo="sudo"; else
    echo "zr: need root or sudo to install: ${need[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${need[@]}"
install_reference
