#!/usr/bin/env bash
# Says once why each test of the last ctest run in BUILD_DIR was skipped: the tests that share a
# reason on one line. Prints nothing when none was.
#   scripts/skipped.sh [BUILD_DIR]      (default: build)
set -eu
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# GoogleTest prints "FILE:LINE: Skipped", the reason on the lines after it, then
# "[  SKIPPED ] NAME (N ms)".
awk '
  / Skipped$/ { reason = ""; reading = 1; next }
  reading && /^\[  SKIPPED \] [^ ]+ \(/ {
    name = $4
    if (reason == "") reason = "no reason given"
    if (!(reason in names)) order[++n] = reason
    names[reason] = names[reason] (names[reason] == "" ? "" : ", ") name
    reading = 0
    next
  }
  reading { reason = reason (reason == "" ? "" : " ") $0 }
  END {
    for (i = 1; i <= n; ++i) printf "skipped (%s): %s\n", order[i], names[order[i]]
  }
' "$log"
