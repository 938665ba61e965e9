#!/usr/bin/env bash
# Runs every fuzz target of a TABLO_FUZZ build for SECONDS each, starting from its committed
# corpus. New inputs go to BUILD/fuzz-corpus/NAME/, crashes to BUILD/fuzz-crashes/; copy a crash
# into fuzz/corpus/NAME/ once it is mended, so that the tests keep running it.
#   usage: scripts/fuzz.sh BUILD SECONDS
set -u
build=$(cd "${1:?usage: fuzz.sh BUILD SECONDS}" && pwd)
seconds=${2:?usage: fuzz.sh BUILD SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/fuzz-crashes"
failed=()
for target in "$build"/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$build/fuzz-corpus/$name"
  echo "== $name: $seconds s"
  # Inputs up to the size of the four fonts together, more than a message file can hold.
  "$target" "$build/fuzz-corpus/$name" "$root/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -max_len=8192 -close_fd_mask=3 \
    -artifact_prefix="$build/fuzz-crashes/$name-" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: found a fault in: ${failed[*]} (inputs in $build/fuzz-crashes/)"
  exit 1
fi
echo "fuzz: no fault found"
