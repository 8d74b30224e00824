#!/bin/bash
# Builds the network message fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into a build folder of its own and runs it.
#
# Usage: tests/robust/viestit_fuzz_test.sh [SECONDS] [extra libFuzzer options]
#        tests/robust/viestit_fuzz_test.sh --runs N
#   SECONDS defaults to $KAARTO_FUZZ_SECONDS or 60: a random run of that long.
#   --runs N is what make test runs: seed 1, exactly N inputs, from the
#   committed seeds (tests/robust/viestit_corpus) only, keeping nothing found.
#   Replay one input:   build/fuzz_viestit/viestit_fuzz FILE
# New inputs of a random run go to $KAARTO_BUILD_DIR/fuzz_viestit/viestit_corpus; a
# crash is saved under $KAARTO_BUILD_DIR/fuzz_viestit/artifacts/ and fails the run.
set -euo pipefail

src=${KAARTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KAARTO_BUILD_DIR:-$src/build}
src=$(cd "$src" && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
runs=""
if [ "${1:-}" = --runs ]; then
  runs=${2:?--runs needs a number}
  shift 2
else
  secs=${1:-${KAARTO_FUZZ_SECONDS:-60}}
  shift || true
fi
command -v clang++ >/dev/null || { echo "viestit_fuzz: clang++ not found" >&2; exit 1; }

# A folder of its own: the settings fuzzer may be building in build/fuzz at the same time.
out=$build/fuzz_viestit
echo "viestit_fuzz: building in $out"
cmake -S "$src/tests/robust/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j 2 --target viestit_fuzz >/dev/null

mkdir -p "$out/viestit_corpus" "$out/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
seeds=$src/tests/robust/viestit_corpus
if [ -n "$runs" ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-viestit-fuzz.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  # Without address randomisation the same inputs come out of every run.
  fixed=()
  setarch "$(uname -m)" -R true 2>/dev/null && fixed=(setarch "$(uname -m)" -R)
  echo "viestit_fuzz: $runs inputs from seed 1 over the committed seeds"
  "${fixed[@]}" "$out/viestit_fuzz" -seed=1 -runs="$runs" -max_len=1024 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/" "$@" "$scratch" "$seeds"
else
  echo "viestit_fuzz: running for $secs s"
  "$out/viestit_fuzz" -max_total_time="$secs" -max_len=1024 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/" "$@" "$out/viestit_corpus" "$seeds"
fi
