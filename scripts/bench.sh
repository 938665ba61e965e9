#!/usr/bin/env bash
# Runs the benchmarks and prints their figures (nothing passes or fails here).
#   scripts/bench.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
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
echo "== the benchmarks took $((SECONDS - started)) s"
