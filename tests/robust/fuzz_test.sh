#!/bin/bash
# Builds the settings-file fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in its own build folder and runs it.
#
# Usage: tests/robust/fuzz_test.sh [SECONDS] [extra libFuzzer options]
#   SECONDS defaults to $KAARTO_FUZZ_SECONDS or 60 (what make test runs).
#   A longer run on demand, from the top of the source tree after a build:
#     KAARTO_RUN_DIR=build/run KAARTO_BUILD_DIR=build tests/robust/fuzz_test.sh 3600
#   or on both cores:   ... tests/robust/fuzz_test.sh 3600 -jobs=2 -workers=2
#   Replay one input:   build/fuzz/asetukset_fuzz FILE   (with KAARTO_RUN_DIR set)
# New inputs found go to $KAARTO_BUILD_DIR/fuzz/corpus (the committed seeds in
# tests/robust/corpus are read, never written); a crash is saved under
# $KAARTO_BUILD_DIR/fuzz/artifacts/ and fails the run.
set -euo pipefail

src=${KAARTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KAARTO_BUILD_DIR:-$src/build}
export KAARTO_RUN_DIR=${KAARTO_RUN_DIR:-$build/run}
secs=${1:-${KAARTO_FUZZ_SECONDS:-60}}
shift || true

for f in sk.dat l.pcx; do
  [[ -f $KAARTO_RUN_DIR/$f ]] || { echo "fuzz: $KAARTO_RUN_DIR/$f missing: build the game first" >&2; exit 1; }
done
command -v clang++ >/dev/null || { echo "fuzz: clang++ not found" >&2; exit 1; }

out=$(cd "$build" && pwd)/fuzz
echo "fuzz: building in $out"
cmake -S "$src/tests/robust/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j 2 >/dev/null

mkdir -p "$out/corpus" "$out/artifacts"
# Leaks of one input are real finds too; Allegro's own start-up allocations live for the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzz: running for $secs s"
"$out/asetukset_fuzz" -max_total_time="$secs" -max_len=4096 -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$@" "$out/corpus" "$src/tests/robust/corpus"
