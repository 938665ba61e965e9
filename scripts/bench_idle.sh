#!/usr/bin/env bash
# Processor time of the editor sitting idle in a window: `tablo` runs under Xvfb with the demo
# message, waits at the main screen, and ends by itself with a scripted Alt-X. The figure is
# the processor time it used over ten seconds of doing nothing (the goal: well under 1 % of one
# core), measured after start-up (splash, fades) is over.
#
#   scripts/bench_idle.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
tablo="$build/tablo"
if [ ! -x "$tablo" ]; then
  echo "bench_idle: $tablo not found; build it first (make build)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "bench_idle: xvfb-run is missing (scripts/setup.sh)" >&2; exit 1; }

settle=6   # seconds for start-up: the splash, its fade-out, the main screen's fade-in
idle=10    # seconds measured
hold_ms=$(( (settle + idle + 2) * 1000 ))

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  tablo=$1; settle=$2; idle=$3; hold_ms=$4
  ticks() { awk "{ print \$14 + \$15 }" "/proc/$1/stat"; }
  "$tablo" --keys="<+${hold_ms}><Alt-X>" "data/examples/demo.\$\$\$" &
  pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "bench_idle: tablo ended before the measurement" >&2
    exit 1
  fi
  before=$(ticks "$pid")
  sleep "$idle"
  after=$(ticks "$pid")
  total=$(ticks "$pid")
  wait "$pid"
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$idle" -v all="$total" "BEGIN {
    printf \"idle in a window for %d s: %.2f s of processor time, %.2f %% of one core\n\", s, t / hz, 100 * t / hz / s
    printf \"start-up and idle together: %.2f s of processor time\n\", all / hz
  }"
' bench_idle "$tablo" "$settle" "$idle" "$hold_ms"
