#!/bin/bash
# The running game under Xvfb, paced at 60 frames a second in a busy match:
# the CPU share of the game process and of the X server, and the game's
# wake-ups a second, at each screen size in each display mode; and the frame
# rate the game holds (from how far a plane flying straight has come between
# two snapshots taken a known time apart).
# Usage: bench/xvfb_pace.sh BUILD_DIR   (make bench runs it)
# Every run has its own folders (under TMPDIR) and its own X server on a
# display it picks itself, so that runs side by side never meet.
set -uo pipefail
BUILD=$(cd "${1:-build}" && pwd)
export KAARTO_RUN_DIR="$BUILD/run" KAARTO_BUILD_DIR="$BUILD"
. "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init xvfb_pace
# A laptop's desktop: the scaled ways get what fits on it.
e2e_start_x 1920x1080x24
HZ=$(getconf CLK_TCK)
MITTAUS_S=${KAARTO_PACE_SECONDS:-8}

cputicks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Times the game's threads have gone to sleep and been woken, all together
# (the voluntary switches; the others are the machine's load taking the core).
herayksia() {
    cat /proc/"$E2E_GAME_PID"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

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
# The busy match just started, $MITTAUS_S seconds: one line of figures,
# labelled $1; the screenshot is kept as busy_$2.
measure_busy() {
    local c0 c1 x0 x1 h0 h1 t0 t1
    for k in Control_R q b KP_Enter; do e2e_hold "$k" 150; done
    sleep 3  # the match's slow fade-in (a full repaint every step) over first
    t0=$(date +%s.%N); c0=$(cputicks "$E2E_GAME_PID"); x0=$(cputicks "$E2E_XVFB_PID"); h0=$(herayksia)
    sleep "$MITTAUS_S"
    t1=$(date +%s.%N); c1=$(cputicks "$E2E_GAME_PID"); x1=$(cputicks "$E2E_XVFB_PID"); h1=$(herayksia)
    e2e_screenshot "busy_$2" >/dev/null
    awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v h0="$h0" -v h1="$h1" -v t0="$t0" -v t1="$t1" \
        -v hz="$HZ" -v nimi="$1" 'BEGIN {
        t = t1 - t0; p = 100 * (c1 - c0) / hz / t; x = 100 * (x1 - x0) / hz / t
        printf "  %-34s game %4.1f %%  X server %4.1f %%  both %4.1f %%  wake-ups %4.0f/s\n", nimi, p, x, p + x, (h1 - h0) / t }'
    e2e_stop_game
}

echo "a busy 4-player match paced at 60 frames a second (fire on, 6 translucent clouds, bomb) on a"
echo "1920x1080 screen, $MITTAUS_S s each; CPU as a share of one core (targets: game at most 3 %, game and"
echo "X server at most 5 %, at most 200 wake-ups a second):"
for m in "vaihto:--naytto=vaihto:mode switch (unscaled)" \
         "ikkuna:--naytto=ikkuna --skaala=2:window at 2x (1x where 2x won't fit)" \
         "tyopoyta:--naytto=tyopoyta:desktop full screen (integer scale)" \
         "kuvasuhde:--naytto=tyopoyta --kuvasuhde:desktop full screen, 4:3 (1440x1080)"; do
    IFS=: read -r nimi args kuvaus <<<"$m"
    echo " $kuvaus:"
    for g in 1 2 3; do
        # shellcheck disable=SC2086
        start_in_match "$(busy $g)" $args
        measure_busy "$(echo 640x480 800x600 1024x768 | cut -d' ' -f$g)" "${nimi}_$g"
    done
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
