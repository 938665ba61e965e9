#!/usr/bin/env bash
# Runs the benchmarks and prints their figures (nothing passes or fails here).
#   scripts/bench.sh [BUILD_DIR [WEB_BUILD_DIR]]      (defaults: build, build-web)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
web=${2:-build-web}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cat <<'EOF_NOTE'
The benchmarks take about 3 minutes, most of it two plays of the example message in real time
(55 s each) and the idle editor (18 s); the processor is idle for most of that.
Debian's Google Benchmark library prints "***WARNING*** Library was built as DEBUG. Timings may
be affected.": that is about how Debian built the library, which only counts and prints. The
program measured is built with optimisation (RelWithDebInfo), and its figures stand.
EOF_NOTE
started=$SECONDS
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # A desktop large enough for the window at the largest scale measured.
  xvfb-run -a -s "-screen 0 2048x1536x24" "$b"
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
echo "== the benchmarks took $((SECONDS - started)) s"
