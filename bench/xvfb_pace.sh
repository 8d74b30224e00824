#!/bin/bash
# The running game under Xvfb: the CPU share of the game process in a busy
# match at each screen size, and the frame rate it holds (from how far a plane
# flying straight has come between two snapshots taken a known time apart).
# Usage: bench/xvfb_pace.sh BUILD_DIR   (make bench runs it)
set -uo pipefail
BUILD=$(cd "${1:-build}" && pwd)
export KAARTO_RUN_DIR="$BUILD/run" KAARTO_BUILD_DIR="$BUILD"
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init xvfb_pace
e2e_start_x 1280x1024x24
HZ=$(getconf CLK_TCK)

cputicks() { awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat"; }

start_in_match() {  # settings file contents, then the game's arguments
    e2e_run_folder "$RUN"
    printf '%b' "$1" > "$RUN/vuoka.rsc"
    shift
    e2e_start_game "$RUN" "$@"
    e2e_find_window 20 || { echo "no window"; exit 1; }
    e2e_wait_menu pace_menu 20 >/dev/null || true
    e2e_hold Return 150
    sleep 1.5
    e2e_find_window 5
}

RUN="$E2E_TMP/run"
e2e_no_sound
busy() { echo "$1\n4\n1\n0\n99\n1\n204\n6\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n"; }
# Prints the CPU share of 10 s of the busy match just started, labelled $1.
measure_busy() {
    local c0 c1 t0 t1
    for k in Control_R q b KP_Enter; do e2e_hold "$k" 150; done
    t0=$(date +%s.%N); c0=$(cputicks)
    sleep 10
    t1=$(date +%s.%N); c1=$(cputicks)
    e2e_screenshot "busy_$2" >/dev/null
    BUSY_SHARE=$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$HZ" \
        'BEGIN { printf "%.1f", 100 * (c1 - c0) / hz / (t1 - t0) }')
    printf '  %-36s %5s %% of one core\n' "$1" "$BUSY_SHARE"
    e2e_stop_game
}
echo "CPU share of the game process in a busy 4-player match (fire on, 6 translucent clouds, bomb):"
for g in 1 2 3; do
    start_in_match "$(busy $g)"
    measure_busy "$(echo 640x480 800x600 1024x768 | cut -d' ' -f$g)" "$g"
done

echo "frame rate (a plane flying straight at 3 px per frame, snapshots timed by the clock):"
start_in_match "1\n2\n0\n0\n99\n0\n204\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n"
xs=(); ts=()
for i in 1 2 3 4 5 6 7 8; do
    e2e_press F1; sleep 0.05; e2e_release F1
    ts+=("$(date +%s.%N)")
    sleep 0.1
    # Player 1 flies level at y 100: the leftmost non-sky pixel of rows 100..109.
    xs+=("$(convert "$RUN/snapshot.pcx" -crop 640x10+0+100 +repage -trim -format '%X' info: 2>/dev/null | tr -d '+')")
    sleep 0.55
done
e2e_stop_game
for i in $(seq 1 7); do
    echo "${xs[$((i-1))]} ${ts[$((i-1))]} ${xs[$i]} ${ts[$i]}"
done | awk '
    { x0 = $1; t0 = $2; x1 = $3; t1 = $4
      if (x0 < 5 || x1 < 5 || x0 > 600 || x1 > 600) next       # plane at an edge: skip the pair
      d = x1 - x0; if (d < 0) d += 661                          # one wrap: 649 -> -10 is 3 px short of 661
      n++; fps += d / 3 / (t1 - t0) }
    END { if (n) printf "  %.1f frames per second (mean of %d intervals)\n", fps / n, n; else print "  no valid interval" }'

# The display modes on a 1920x1080 screen, the game at 640x480: the scaled
# ways against the unscaled mode switch (target: at most 1.5 times its share).
kill "$E2E_XVFB_PID" 2>/dev/null
wait "$E2E_XVFB_PID" 2>/dev/null
E2E_XVFB_PID=""
e2e_start_x 1920x1080x24
echo "the same match at 640x480 on a 1920x1080 screen, by display mode:"
start_in_match "$(busy 1)" --naytto=vaihto
measure_busy "mode switch (unscaled)" vaihto
perus=$BUSY_SHARE
for m in "ikkuna:--naytto=ikkuna --skaala=2:window at 2x (1280x960)" \
         "tyopoyta:--naytto=tyopoyta:desktop full screen (2x, centred)" \
         "kuvasuhde:--naytto=tyopoyta --kuvasuhde:desktop full screen, 4:3 (1440x1080)"; do
    IFS=: read -r nimi args kuvaus <<<"$m"
    # shellcheck disable=SC2086
    start_in_match "$(busy 1)" $args
    measure_busy "$kuvaus" "$nimi"
    awk -v a="$BUSY_SHARE" -v b="$perus" 'BEGIN { if (b > 0) printf "  %-36s %5.2f times the mode switch\n", "", a / b }'
done
e2e_finish >/dev/null
