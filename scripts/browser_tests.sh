#!/usr/bin/env bash
# Runs the browser tests (tests/browser/*.test.mjs): the page of the web build WEB_BUILD in
# headless Chromium, compared with the native program of NATIVE_BUILD. Installs their Debian
# packages and their npm harness first when they are missing.
#   scripts/browser_tests.sh WEB_BUILD NATIVE_BUILD [node --test options...]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 WEB_BUILD NATIVE_BUILD [node --test options...]" >&2; exit 2; }
web="$(cd "$1" && pwd)/web"
native="$(cd "$2" && pwd)"
shift 2
[ -f "$web/tablo.wasm" ] || { echo "browser_tests: no web build in $web (make web)" >&2; exit 2; }
[ -x "$native/tablo" ] || { echo "browser_tests: no native tablo in $native" >&2; exit 2; }
"$root/scripts/setup.sh" browser
cd "$root/tests/browser"
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
export TABLO_WEB_DIR="$web" TABLO_EXE="$native/tablo" TABLO_DATA_DIR_SOURCE="$root/data"
exec node --test --test-concurrency=1 "$@" ./*.test.mjs
