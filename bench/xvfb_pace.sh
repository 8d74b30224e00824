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

start_in_match() {  # settings file contents
    e2e_run_folder "$RUN"
    printf '%b' "$1" > "$RUN/vuoka.rsc"
    e2e_start_game "$RUN"
    e2e_find_window 20 || { echo "no window"; exit 1; }
    e2e_wait_menu pace_menu 20 >/dev/null || true
    e2e_hold Return 150
    sleep 1.5
    e2e_find_window 5
}

RUN="$E2E_TMP/run"
e2e_no_sound
echo "CPU share of the game process in a busy 4-player match (fire on, 6 translucent clouds, bomb):"
for g in 1 2 3; do
    start_in_match "$g\n4\n1\n0\n99\n1\n204\n6\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n"
    for k in Control_R q b KP_Enter; do e2e_hold "$k" 150; done
    t0=$(date +%s.%N); c0=$(cputicks)
    sleep 10
    t1=$(date +%s.%N); c1=$(cputicks)
    e2e_screenshot "busy_$g" >/dev/null
    awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$HZ" -v g="$g" \
        'BEGIN { split("640x480 800x600 1024x768", s); printf "  %-9s %5.1f %% of one core\n", s[g], 100 * (c1 - c0) / hz / (t1 - t0) }'
    e2e_stop_game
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
e2e_finish >/dev/null
