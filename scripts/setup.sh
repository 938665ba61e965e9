#!/usr/bin/env bash
# Installs the Debian packages of one set, only those missing, and says which before apt-get
# runs.
#   run   building and running the two programs (make run)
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
)
fuzz=("${run[@]}" libclang-rt-dev)
web=(cmake ninja-build make emscripten)
browser=(chromium imagemagick websockify)
# A Node.js from elsewhere (NodeSource's) brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || browser+=(npm)
set_name=${1:-}
case "$set_name" in
  run) packages=("${run[@]}") ;;
  test) packages=("${test[@]}") ;;
  fuzz) packages=("${fuzz[@]}") ;;
  web) packages=("${web[@]}") ;;
  browser) packages=("${browser[@]}") ;;
  *) echo "usage: $0 run|test|fuzz|web|browser" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup.sh: installing the Debian packages that '$set_name' needs and this machine lacks:"
echo "  ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
