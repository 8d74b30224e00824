#!/bin/bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in their own build folder and runs one: the
# settings file (asetukset, the default), the match recording (tallenne), the
# extras file kaarto.cfg read, written and read again (lisat), the command
# line (komentorivi), the settings, seats and match state a network host
# sends a joining machine (tilannekuva) or the network message reader
# (viestit: no game data, and a build folder of its own, fuzz_viestit, so it
# runs beside the others, which take turns in theirs).
#
# Usage: tests/robust/fuzz_test.sh [--kohde NAME] [SECONDS] [extra libFuzzer options]
#        tests/robust/fuzz_test.sh [--kohde NAME] --runs N
#   SECONDS defaults to $KAARTO_FUZZ_SECONDS or 60: a random run of that long.
#   --runs N is what make test runs: seed 1, exactly N inputs, starting from the
#   committed seeds only and keeping nothing it finds, so every run of it does
#   the same work and CI cannot fail at random.
#   A longer run on demand, from the top of the source tree after a build:
#     KAARTO_RUN_DIR=build/run KAARTO_BUILD_DIR=build tests/robust/fuzz_test.sh 3600
#   or on four cores:   ... tests/robust/fuzz_test.sh 3600 -jobs=4 -workers=4
#   Replay one input:   build/fuzz/asetukset_fuzz FILE   (with KAARTO_RUN_DIR set)
#                       build/fuzz/NAME_fuzz FILE, build/fuzz_viestit/viestit_fuzz FILE
# New inputs found by a random run go to $KAARTO_BUILD_DIR/fuzz/corpus (or
# corpus-NAME, or fuzz_viestit/viestit_corpus; the committed seeds in
# tests/robust/corpus, tests/robust/corpus-NAME and tests/robust/viestit_corpus
# are read, never written); a crash is saved under the build folder's
# artifacts/ (named after the fuzzer) and fails the run.
set -euo pipefail

src=${KAARTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KAARTO_BUILD_DIR:-$src/build}
run_dir=${KAARTO_RUN_DIR:-$build/run}
kohde=asetukset
if [ "${1:-}" = --kohde ]; then
  kohde=${2:?--kohde needs asetukset, tallenne, lisat, komentorivi, tilannekuva or viestit}
  shift 2
fi
peli=1 out=fuzz target=()
case $kohde in
  asetukset) seeds=corpus found=corpus max_len=4096 ;;
  tallenne) seeds=corpus-tallenne found=corpus-tallenne max_len=16384 ;;
  lisat|komentorivi) seeds=corpus-$kohde found=corpus-$kohde max_len=4096 ;;
  tilannekuva) seeds=corpus-$kohde found=corpus-$kohde max_len=8192 ;;
  viestit) seeds=viestit_corpus found=viestit_corpus max_len=1024 peli="" out=fuzz_viestit target=(--target viestit_fuzz) ;;
  *) echo "fuzz: unknown target $kohde (asetukset, tallenne, lisat, komentorivi, tilannekuva or viestit)" >&2; exit 2 ;;
esac
# The fuzzer works in a scratch folder of its own: folders given relative to
# where this was started must be made absolute first.
src=$(cd "$src" && pwd)
seeds=$src/tests/robust/$seeds
if [ -n "$peli" ]; then
  build=$(cd "$build" && pwd) || { echo "fuzz: no build folder $build: build the game first" >&2; exit 1; }
  run_dir=$(cd "$run_dir" && pwd) || { echo "fuzz: no run folder $run_dir: build the game first" >&2; exit 1; }
  export KAARTO_RUN_DIR=$run_dir
else
  mkdir -p "$build"
  build=$(cd "$build" && pwd)
fi
runs=""
if [ "${1:-}" = --runs ]; then
  runs=${2:?--runs needs a number}
  shift 2
else
  secs=${1:-${KAARTO_FUZZ_SECONDS:-60}}
  shift || true
fi

if [ -n "$peli" ]; then
  for f in sk.dat l.pcx; do
    [[ -f $KAARTO_RUN_DIR/$f ]] || { echo "fuzz: $KAARTO_RUN_DIR/$f missing: build the game first" >&2; exit 1; }
  done
fi
command -v clang++ >/dev/null || { echo "fuzz: clang++ not found" >&2; exit 1; }

out=$build/$out
echo "fuzz: building in $out"
cmake -S "$src/tests/robust/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j 2 "${target[@]}" >/dev/null

mkdir -p "$out/$found" "$out/artifacts"
# Leaks of one input are real finds too; Allegro's own start-up allocations live for the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -n "$runs" ]; then
  # New inputs go to a folder thrown away afterwards, so the next run starts
  # from the same seeds.
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-fuzz-corpus.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  # Addresses reach the fuzzer's comparison hints; without address
  # randomisation the same inputs come out of every run.
  fixed=()
  setarch "$(uname -m)" -R true 2>/dev/null && fixed=(setarch "$(uname -m)" -R)
  echo "fuzz: $kohde: $runs inputs from seed 1 over the committed corpus"
  "${fixed[@]}" "$out/${kohde}_fuzz" -seed=1 -runs="$runs" -max_len=$max_len -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$kohde-" "$@" "$scratch" "$seeds"
else
  echo "fuzz: $kohde: running for $secs s"
  "$out/${kohde}_fuzz" -max_total_time="$secs" -max_len=$max_len -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$kohde-" "$@" "$out/$found" "$seeds"
fi
