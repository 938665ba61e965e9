#!/usr/bin/env bash
# The layer check on a small tree of its own: every line marked "bad" must be reported with its
# file and line, and nothing else; the platform's own file may use the system.
set -eu
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/platform" "$tree/src/editor" "$tree/src/app"
echo 'set(TABLO_LAYERS platform editor app)' >"$tree/CMakeLists.txt"
printf '#include <unistd.h>\nFILE* f = std::fopen("x", "r");\n' >"$tree/src/platform/files.cpp"
echo 'int app();' >"$tree/src/app/app.h"

# One case a line: "bad" or "ok", then the code.
cases=(
  'bad|std::FILE* f = std::fopen("x", "r");'
  'bad|const char* home = std::getenv("HOME");'
  'bad|int fd = ::open(path, 0);'
  'bad|if (open(path, 0) < 0) return;'
  'bad|std::ifstream in(path);'
  'bad|std::fprintf(log, "%d", 1);'
  'bad|const int s = socket(1, 2, 3);'
  'bad|struct termios settings;'
  'bad|SDL_Init(0);'
  'bad|std::signal(2, nullptr);'
  'bad|std::puts(program_invocation_short_name);'
  'bad|#include <unistd.h>'
  'bad|#include <fstream>'
  'bad|#include "app/app.h"'
  'ok|// std::fopen and getenv in a comment'
  'ok|std::puts("fopen( getenv and SDL in a string");'
  'ok|std::fprintf(stderr, "%s\n", "x");'
  'ok|std::fprintf(stdout, "x");'
  'ok|gif.open(path, 1, 1);'
  'ok|list->open();'
  'ok|bool open();'
  'ok|bool FileList::open() { return true; }'
  'ok|const char quote = '"'\"'"', other = '"'('"';'
  'ok|#include "platform/files.h"'
  'ok|/* a block comment: fopen(FILE) */ int x = 1;'
)
want=()
: >"$tree/src/editor/code.cpp"
for i in "${!cases[@]}"; do
  printf '%s\n' "${cases[$i]#*|}" >>"$tree/src/editor/code.cpp"
  [ "${cases[$i]%%|*}" = bad ] && want+=("src/editor/code.cpp:$((i + 1))")
done

status=0
out=$("$check" "$tree") && status=0 || status=$?
got=$(grep -o '^src/[^:]*:[0-9]*' <<<"$out" | sort -u)
expected=$(printf '%s\n' "${want[@]}" | sort -u)
if [ "$status" -ne 1 ] || [ "$got" != "$expected" ]; then
  echo "check_layers.sh exited with $status; it reported:"
  echo "$out"
  echo "--- the reports wanted:"
  echo "$expected"
  exit 1
fi
echo "check_layers: every bad line reported, nothing else"
