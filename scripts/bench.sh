#!/usr/bin/env bash
# Runs the benchmarks and prints their figures (nothing passes or fails here).
#   scripts/bench.sh [BUILD_DIR [WEB_BUILD_DIR]]      (defaults: build, build-web)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
web=${2:-build-web}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$b"
done
echo "== idle editor in a window"
scripts/bench_idle.sh "$build"
if [ -f "$web/web/tablo.wasm" ]; then
  echo "== the play in Chromium"
  scripts/setup.sh browser
  [ -d tests/browser/node_modules/puppeteer-core ] ||
    (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
  TABLO_WEB_DIR="$PWD/$web/web" TABLO_EXE="$PWD/$build/tablo" node bench/web_play.mjs
fi
