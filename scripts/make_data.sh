#!/usr/bin/env bash
# Regenerates the program's data files with the built tabloctl: the four board fonts from
# Debian's console-cyrillic fonts and the start-up picture. The committed files in data/ are what
# the program uses; run this only to remake them.
#   scripts/make_data.sh [TABLOCTL]      (default: build/tabloctl)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
tabloctl="${1:-$root/build/tabloctl}"
psf=/usr/share/console-cyrillic
data="$root/data"

[ -x "$tabloctl" ] || { echo "no tabloctl at $tabloctl: build it first" >&2; exit 1; }
tabloctl="$(cd "$(dirname "$tabloctl")" && pwd)/$(basename "$tabloctl")"  # used from data/ too
[ -d "$psf" ] || { echo "no $psf: install the Debian package console-cyrillic" >&2; exit 1; }

# Font 0 is also the interface font: an exact copy of the 8 x 8 code page 866 font.
"$tabloctl" psf2fon "$psf/866_8x8.psf" "$data/fon0.fon"
"$tabloctl" psf2fon "$psf/alt_8x8.psf" "$data/fon1.fon"
"$tabloctl" psf2fon "$psf/Cyr_a8x8.psf" "$data/fon2.fon"
"$tabloctl" psf2fon "$psf/Alt-pln-8x8.psf" "$data/fon3.fon"

# The splash is drawn in font 0: run from data/ so the fresh fon0.fon is the one used.
(cd "$data" && "$tabloctl" splash zv.pcx)
echo "made fon0.fon .. fon3.fon and zv.pcx in $data"
