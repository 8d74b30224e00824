#!/bin/bash
# Flying and fighting in a real two-player match: player 1 latches its fire on
# with a short press of right Control and its shots stream out ahead of it,
# heard as a rapid rattle; right Shift switches it off again. Player 2 climbs
# into the top edge with A: it loses a point it does not have, its pilot bails
# out and comes down under the canopy, and only then is the plane back at the
# left edge. Frames are read from snapshot.pcx (F1), sound from an ALSA capture.
. "$(dirname "$0")/lib.sh"
e2e_init fight
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
SK="$KAARTO_RUN_DIR/sk.dat"
WAV="$E2E_TMP/sound.wav"
e2e_run_folder "$RUN"
# 640x480, 2 players, no bonus bomb, sound on, end score 9, no clouds.
e2e_settings "$RUN" 1 2 0 1 9 0 204 0
e2e_capture_sound "$WAV"
e2e_start_game "$RUN"

if ! e2e_find_window 20; then
    e2e_fail "the game opens its drawing window"
    cat "$RUN.stdout" "$RUN.stderr"
    exit 1
fi
e2e_check "the menu is shown" e2e_wait_menu menu 15

# ---- into the match: the first snapshot comes once its frames run
e2e_hold Return 300
started=""
for i in $(seq 1 40); do
    if e2e_snapshot start; then started=1; break; fi
done
if [ -z "$started" ]; then
    e2e_fail "F1 saves snapshot.pcx once the match runs"
    exit 1
fi
e2e_check "snapshot.pcx is the 640x480 match frame" [ "$(e2e_tool koko "$E2E_SNAP")" = "640 480" ]

# Byte offset in the capture and the time, for measuring a stretch of sound.
mark() { echo "$(date +%s.%N) $(e2e_file_size "$WAV")"; }
sound_stretch() {  # seconds: prints "t0 b0 t1 b1"
    local a b
    a=$(mark)
    sleep "$1"
    b=$(mark)
    echo "$a $b"
}

# ---- fire off: the looped engine sound alone
read -r qa_t0 qa_b0 qa_t1 qa_b1 < <(sound_stretch 1.2)

# ---- fire on: one short press latches it
e2e_hold Control_R 100
sleep 0.3
read -r on_t0 on_b0 on_t1 on_b1 < <(sound_stretch 1.5)
e2e_snapshot firing
FIRING="$E2E_SNAP"
e2e_screenshot firing_screen >/dev/null
e2e_snapshot firing_later
FIRING2="$E2E_SNAP"

# ---- fire off again with right Shift; the last shots run out of range
e2e_hold Shift_R 100
sleep 0.8
read -r off_t0 off_b0 off_t1 off_b1 < <(sound_stretch 1.2)
e2e_snapshot ceased
CEASED="$E2E_SNAP"

# ---- player 2 (y 150, heading right) turns up with A and climbs into the top edge.
# Held A alone would fly a closed loop about 40 px across (turn 3, speed 3 px per
# frame), so it is released after about a quarter turn.
t_climb=$(date +%s.%N)
e2e_hold a 350
snaps=()
times=()
end=$(( $(date +%s) + 13 ))
n=0
while [ "$(date +%s)" -lt "$end" ]; do
    n=$((n + 1))
    name=$(printf 'after_climb_%02d' "$n")
    if e2e_snapshot "$name"; then
        snaps+=("$E2E_SNAP")
        times+=("$(awk -v a="$t_climb" -v b="$E2E_SNAP_T" 'BEGIN{printf "%.2f", b - a}')")
    fi
    case $n in 2|4|8|16|30) e2e_screenshot "screen_$name" >/dev/null ;; esac
    sleep 0.1
done
e2e_hold Escape 300
e2e_wait_menu menu_after 15 >/dev/null
e2e_leave_with_escape 20

for f in "$FIRING" "$FIRING2" "$CEASED"; do
    [ -n "$f" ] && convert "$f" "$E2E_SHOTS/$(basename "${f%.pcx}").png"
done
echo "quiet $qa_t0 $qa_b0 $qa_t1 $qa_b1"; echo "on $on_t0 $on_b0 $on_t1 $on_b1"; echo "off $off_t0 $off_b0 $off_t1 $off_b1"
echo "${times[*]}"
e2e_finish
