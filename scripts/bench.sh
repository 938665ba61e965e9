#!/usr/bin/env bash
# Runs the benchmarks and prints their figures (nothing passes or fails here).
#   scripts/bench.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$b"
done
echo "== idle editor in a window"
scripts/bench_idle.sh "$build"
