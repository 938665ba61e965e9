#!/usr/bin/env bash
# Fails, naming each file and line, when clang-format (with the repository's .clang-format)
# would change a source file of src/, tests/, bench/ or fuzz/.
#   scripts/check_format.sh [CLANG_FORMAT]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
tool=${1:-clang-format}
command -v "$tool" >/dev/null || { echo "check_format: $tool is not installed" >&2; exit 2; }
cd "$root"
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# One run over every file: it says where each change would be, as compiler warnings do.
if ! report=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1); then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning)' <<<"$report" || echo "$report"
  echo "format: clang-format would change the files above (clang-format -i FILE)"
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"
