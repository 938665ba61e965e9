#!/usr/bin/env bash
# Installs the Debian packages of one set, only those missing, and says which before apt-get
# runs: as root directly, otherwise through sudo. Needs nothing but bash, dpkg and apt-get.
#   scripts/setup.sh SET              install what SET needs and this machine lacks
#   scripts/setup.sh --list SET       print every package of SET, one a line
#   scripts/setup.sh --dry-run SET    say what would be installed, and how, without doing it
# The sets:
#   run   building and running the two programs (./setup, make run)
#   test  that, and the tests, the sanitizer build and the benchmarks (make test, make bench)
#   fuzz  that of run, and clang's fuzzing runtime (make fuzz)
#   web   the browser's build (make web): emscripten, and cmake and ninja to drive it
#   browser  the browser tests: Chromium, npm for their harness, ImageMagick to read pictures,
#            websockify to bridge the page to a virtual board
set -eu
run=(clang cmake ninja-build make pkg-config libsdl2-dev libpng-dev libgif-dev)
test=(
  "${run[@]}"
  g++  # the sanitizer build
  clang-format  # the code's style
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick
  libgl1-mesa-dri  # the window tests draw through the GL drivers most desktops have
  ser2net  # the board link's tests: a serial device server in front of a board
  groff-base man-db  # the manual pages' tests
  console-cyrillic  # the PC fonts the board fonts were made from, compared by a test
)
fuzz=("${run[@]}" libclang-rt-dev)
web=(cmake ninja-build make emscripten)
browser=(chromium imagemagick websockify)
# A Node.js from elsewhere (NodeSource's) brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || browser+=(npm)

usage() {
  echo "usage: $0 [--list | --dry-run] run|test|fuzz|web|browser" >&2
  exit 2
}
mode=install
case "${1:-}" in
  --list) mode=list; shift ;;
  --dry-run) mode=dry-run; shift ;;
esac
[ $# -eq 1 ] || usage
set_name=$1
case "$set_name" in
  run) packages=("${run[@]}") ;;
  test) packages=("${test[@]}") ;;
  fuzz) packages=("${fuzz[@]}") ;;
  web) packages=("${web[@]}") ;;
  browser) packages=("${browser[@]}") ;;
  *) usage ;;
esac
if [ "$mode" = list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing the Debian packages that '$set_name' needs and this machine lacks:"
echo "  ${missing[*]}"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: not root, and there is no sudo: run this as root (su -c '$0 $set_name')" >&2
    exit 1
  fi
  sudo=(sudo)
fi
act() {
  if [ "$mode" = dry-run ]; then
    echo "would run: $*"
  else
    "$@"
  fi
}
export DEBIAN_FRONTEND=noninteractive
act "${sudo[@]}" apt-get update -qq
act "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
