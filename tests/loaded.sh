#!/bin/bash
# The end-to-end and hostile tests on a small busy machine: runs
# `ctest -R 'e2e|robust_hostile'` in BUILD_DIR RUNS times, pinned with taskset
# to two cores while two busy loops (one pinned to each core) keep them both
# loaded. Prints one line per run (the tests that passed and failed) and a
# summary; exit status 1 when any run failed.
#
#   tests/loaded.sh BUILD_DIR [RUNS [CORE1,CORE2]]     (defaults: 5 runs, cores 0,1)
#
# Each run gets a temporary folder of its own (TMPDIR: the tests' scratch and
# screenshot folders), so several of these can run side by side on different
# cores; give each its own copy of the build folder, as ctest keeps its logs
# there. A failed run's ctest output is kept and named in its line.
set -uo pipefail

usage() { echo "usage: $0 BUILD_DIR [RUNS [CORE1,CORE2]]" >&2; exit 2; }
[ $# -ge 1 ] || usage
BUILD=$(cd "$1" 2>/dev/null && pwd) || { echo "no build folder: $1" >&2; exit 2; }
RUNS=${2:-5}
CORES=${3:-0,1}
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || usage
[[ $CORES =~ ^[0-9]+,[0-9]+$ ]] || usage
[ -f "$BUILD/CTestTestfile.cmake" ] || { echo "$BUILD is not a configured build folder" >&2; exit 2; }
command -v taskset >/dev/null || { echo "missing tool: taskset" >&2; exit 2; }

LOADS=()
CTEST=""
stop_all() {
    local p
    [ -n "$CTEST" ] && kill "$CTEST" 2>/dev/null && wait "$CTEST" 2>/dev/null
    for p in "${LOADS[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${LOADS[@]}"; do wait "$p" 2>/dev/null; done
    LOADS=()
}
trap stop_all EXIT
trap 'exit 130' INT TERM

for c in ${CORES/,/ }; do
    taskset -c "$c" bash -c 'while :; do :; done' &
    LOADS+=($!)
done
echo "loaded.sh: $RUNS runs of the e2e and hostile tests in $BUILD on cores $CORES, each core kept busy (pids ${LOADS[*]})"

failed_runs=0
total=0
for run in $(seq 1 "$RUNS"); do
    scratch=$(mktemp -d "/tmp/kaarto-loaded-$run.XXXXXX")
    out="$scratch/ctest.out"
    t0=$(date +%s)
    # In the background, so that an interrupt reaches the trap at once.
    ( cd "$BUILD" && TMPDIR="$scratch" exec taskset -c "$CORES" ctest -R 'e2e|robust_hostile' --output-on-failure ) \
        >"$out" 2>&1 &
    CTEST=$!
    wait "$CTEST"
    rc=$?
    CTEST=""
    took=$(( $(date +%s) - t0 ))
    total=$(( total + took ))
    # ctest's result lines: "  1/12 Test  #5: e2e_fight ......   Passed   83.21 sec"
    passed=$(awk '/Test +#[0-9]+: / && / Passed / {print $4}' "$out" | tr '\n' ' ')
    failed=$(awk '/Test +#[0-9]+: / && !/ Passed / {print $4}' "$out" | tr '\n' ' ')
    if [ "$rc" -eq 0 ] && [ -n "$passed" ] && [ -z "$failed" ]; then
        echo "run $run: PASS in ${took}s; passed: ${passed% }"
        rm -rf "$scratch"
    else
        failed_runs=$(( failed_runs + 1 ))
        echo "run $run: FAIL in ${took}s (ctest status $rc); passed: ${passed% }; failed: ${failed% }; output kept in $out"
    fi
done
echo "summary: $(( RUNS - failed_runs )) of $RUNS runs passed, $failed_runs failed, ${total}s in all, cores $CORES"
[ "$failed_runs" -eq 0 ]
