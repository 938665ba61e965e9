#!/usr/bin/env bash
# Checks the direction of every dependency in src/: a file includes only headers of its own
# folder and of the folders below it, in the order of TABLO_LAYERS in CMakeLists.txt; and only
# platform/ includes SDL, the browser's emscripten headers or the headers that reach the process
# and the file system.
# Prints each offending line and fails when there is one.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
read -r -a layers <<<"$(sed -n 's/^set(TABLO_LAYERS \(.*\))$/\1/p' "$root/CMakeLists.txt")"
[ ${#layers[@]} -gt 0 ] || { echo "check_layers: no TABLO_LAYERS in CMakeLists.txt" >&2; exit 2; }

rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

# Headers that touch the process or the file system: the platform layer's alone.
system_only='SDL|emscripten|filesystem|csignal|signal\.h|unistd\.h|dirent\.h|sys/[a-z_]+\.h|fcntl\.h|termios\.h'

status=0
cd "$root/src"
for dir in */; do
  dir="${dir%/}"
  own=$(rank "$dir")
  if [ "$own" -lt 0 ]; then
    echo "src/$dir: a folder that is not a layer (add it to TABLO_LAYERS)"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    if [[ "$text" =~ \#include\ *\"([a-z_]+)/ ]]; then
      to="${BASH_REMATCH[1]}"
      if [ "$(rank "$to")" -gt "$own" ]; then
        echo "src/$file:$line: $dir/ includes $to/, a layer above it: $text"
        status=1
      fi
    elif [ "$dir" != platform ] && [[ "$text" =~ \#include\ *\<($system_only) ]]; then
      echo "src/$file:$line: only platform/ may include this: $text"
      status=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include' -r "$dir" --include='*.h' --include='*.cpp')
done
[ $status -eq 0 ] && echo "layers: ${layers[*]}: every include goes down"
exit $status
