#!/bin/bash
# The computer pilots' strength figures: COUNT matches (default 200, half in
# each seat order) of each pairing at each screen size, played headless on
# JOBS cores, then summed up with every measured bar. Pairings: every two
# levels (4 the adaptive one), and every level against each of the
# developers' scripted players (see kaarto_lentajat's usage).
# Usage: [JOBS=N] [PAIRINGS="33 3u"] [SIZES="800x600"] scripts/pilots.sh [BUILD_DIR] [COUNT]
set -euo pipefail
build=${1:-build}
count=${2:-200}
tool=$build/kaarto_lentajat
run=$build/run
chunk=${CHUNK:-10}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
pairings=${PAIRINGS:-"11 21 31 41 22 32 42 33 43 44 1n 1s 1k 1r 1y 1u 1h 2n 2s 2k 2r 2y 2u 3n 3s 3k 3r 3y 3u 3h 4n 4s 4k 4r 4y 4u 4h"}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for size in ${SIZES:-640x480 800x600 1024x768}; do
  for pairing in $pairings; do
    for ((first = 1; first <= count; first += chunk)); do
      n=$(( count - first + 1 < chunk ? count - first + 1 : chunk ))
      echo "$size $pairing $first $n"
    done
  done
done | xargs -P "$jobs" -L 1 sh -c '"$0" play "$1" "$2" "$3" "$4" "$5"' "$tool" "$run" > "$out"
"$tool" summary < "$out"
