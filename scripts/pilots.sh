#!/bin/bash
# The computer pilots' strength figures: COUNT matches (default 200) of each
# pairing at each screen size, played headless on every core, then summed up.
# Usage: [JOBS=N] scripts/pilots.sh [BUILD_DIR] [COUNT]   (JOBS: parallel matches, default every core)
set -euo pipefail
build=${1:-build}
count=${2:-200}
tool=$build/kaarto_lentajat
run=$build/run
chunk=10
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for size in 640x480 800x600 1024x768; do
  for pairing in 33 3r 31 2222; do
    for ((first = 1; first <= count; first += chunk)); do
      n=$(( count - first + 1 < chunk ? count - first + 1 : chunk ))
      echo "$size $pairing $first $n"
    done
  done
done | xargs -P "$jobs" -L 1 sh -c '"$0" play "$1" "$2" "$3" "$4" "$5"' "$tool" "$run" > "$out"
"$tool" summary < "$out"
