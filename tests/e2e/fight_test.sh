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

e2e_open_window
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
START="$E2E_SNAP"
e2e_check "snapshot.pcx is the 640x480 match frame" [ "$(e2e_tool koko "$START")" = "640 480" ]
e2e_check "snapshot.pcx carries palette object 68" e2e_tool paletti-sama "$START" "$SK" 68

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
FIRING=""
FIRING2=""
if e2e_p1_clear firing_1; then
    FIRING="$E2E_SNAP"
    e2e_screenshot firing_screen >/dev/null
    e2e_p1_clear firing_2 && FIRING2="$E2E_SNAP"
fi

# ---- fire off again with right Shift; the last shots run out of range
e2e_hold Shift_R 100
sleep 0.8
read -r off_t0 off_b0 off_t1 off_b1 < <(sound_stretch 1.2)
e2e_snapshot ceased
CEASED="$E2E_SNAP"

# ---- player 2 (y 150, heading right) turns up with A and climbs into the top edge.
# Held A alone would fly a closed loop about 80 px across (turn 3, speed 3 px per
# frame), so it is released after about a quarter turn.
# The climb starts once player 2 is at x 40..280, so that the crash and the
# parachute that hangs where it happened stay clear of the side edges.
for k in $(seq 1 30); do
    e2e_snapshot before_climb || continue
    read -r p2x _ < <(e2e_tool etsi "$E2E_SNAP" "$SK" 115 68 0 145 616 155)
    [ "$p2x" -ge 40 ] && [ "$p2x" -le 280 ] && break
done
t_climb=$(date +%s.%N)
e2e_hold a 350
snaps=()
times=()
end=$(( $(date +%s) + 12 ))
n=0
while [ "$(date +%s)" -lt "$end" ]; do
    n=$((n + 1))
    name=$(printf 'climb_%02d' "$n")
    if e2e_snapshot "$name"; then
        snaps+=("$E2E_SNAP")
        times+=("$(awk -v a="$t_climb" -v b="$E2E_SNAP_T" 'BEGIN{printf "%.2f", b - a}')")
    fi
    case $n in 3|5|9|20) e2e_screenshot "screen_$name" >/dev/null ;; esac
done
wav_end=$(e2e_file_size "$WAV")
e2e_hold Escape 300
e2e_check "Esc ends the match: the menu comes back" e2e_wait_menu menu_after 15
e2e_leave_with_escape 20
e2e_check "the game exits cleanly (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

e2e_check "before the fire switch no shot is in the sky" e2e_no_shots "$START"
e2e_check "with the switch on, shots stream ahead of player 1" e2e_shots_ahead "$FIRING"
e2e_check "... and still a moment later" e2e_shots_ahead "$FIRING2"
e2e_check "right Shift switched it off: no shot left in the sky" e2e_no_shots "$CEASED"

# ---- sound: every shot is a sharp rise over the looped engine sound. The capture
# runs faster than play, so its bytes per second of play are measured per stretch.
rate() { awk -v t0="$1" -v b0="$2" -v t1="$3" -v b1="$4" 'BEGIN{printf "%d", (b1 - b0) / (t1 - t0)}'; }
onsets() {  # t0 b0 t1 b1 threshold
    e2e_tool aani-iskut "$WAV" "$(rate "$1" "$2" "$3" "$4")" --u16 --alku "$2" --loppu "$4" --kynnys "$5"
}
read -r _ _ _ quiet_peak _ < <(onsets "$qa_t0" "$qa_b0" "$qa_t1" "$qa_b1" 1)
threshold=$(awk -v p="$quiet_peak" 'BEGIN{printf "%d", p * 1.3}')
read -r _ _ _ on_peak _ on_n _ on_median _ on_mean _ on_s < <(onsets "$on_t0" "$on_b0" "$on_t1" "$on_b1" "$threshold")
read -r _ _ _ off_peak _ off_n _ < <(onsets "$off_t0" "$off_b0" "$off_t1" "$off_b1" "$threshold")
echo "      block peaks: fire off $quiet_peak, on $on_peak, off again $off_peak (threshold $threshold)"
echo "      fire on: $on_n shots heard in ${on_s}s, median gap $on_median ms, mean gap $on_mean ms"
e2e_check "shots are heard while the fire switch is on" [ "${on_n:-0}" -ge 10 ]
# 3 frames at 60 per second: 50 ms; a record still in flight now and then costs a
# fourth frame, so the mean is a little more (about 18 shots a second).
e2e_check "the shots come every 3 frames (median gap 40..60 ms, mean 45..70 ms)" \
    awk -v m="${on_median:-0}" -v a="${on_mean:-0}" 'BEGIN{exit !(m >= 40 && m <= 60 && a >= 45 && a <= 70)}'
e2e_check "no shot is heard once the switch is off again" [ "${off_n:-1}" = 0 ]

# ---- the climb, from the snapshots taken after A
canopy=()  # "t x y" of each sighting of the open canopy (object 9, drawn unturned)
flying=()  # "t x y" of player 2's plane flying right (object 115)
for i in "${!snaps[@]}"; do
    read -r cx cy cfit < <(e2e_tool etsi "${snaps[$i]}" "$SK" 9 68 0 0 640 480)
    read -r fx fy ffit < <(e2e_tool etsi "${snaps[$i]}" "$SK" 115 68 0 25 640 290)
    awk -v f="$cfit" 'BEGIN{exit !(f >= 0.95)}' && canopy+=("${times[$i]} $cx $cy $i")
    awk -v f="$ffit" 'BEGIN{exit !(f >= 0.95)}' && flying+=("${times[$i]} $fx $fy $i")
done
echo "      canopy seen: ${#canopy[@]} times (${canopy[0]:-} .. ${canopy[${#canopy[@]}-1]:-}); player 2 flying right: ${flying[*]:0:4}"
read -r c0_t c0_x c0_y c0_i <<<"${canopy[0]:-}"
read -r c1_t c1_x c1_y c1_i <<<"${canopy[${#canopy[@]}-1]:-}"
e2e_check "the pilot of player 2 comes down under the canopy for a while (${#canopy[@]} sightings)" \
    awk -v n="${#canopy[@]}" -v a="${c0_t:-0}" -v b="${c1_t:-0}" 'BEGIN{exit !(n >= 8 && b - a >= 3)}'
same_x() { local c; for c in "${canopy[@]}"; do set -- $c; [ "$2" = "$c0_x" ] || return 1; done; }
e2e_check "the parachutist keeps his x" same_x
speed=$(awk -v t0="${c0_t:-0}" -v y0="${c0_y:-0}" -v t1="${c1_t:-1}" -v y1="${c1_y:-0}" 'BEGIN{printf "%.1f", (y1 - y0) / (t1 - t0)}')
e2e_check "under the open canopy he sinks 1 px a frame (${speed} px/s, 60 expected)" \
    awk -v v="$speed" 'BEGIN{exit !(v >= 50 && v <= 70)}'
# The canopy opens 30 px below the bail-out point, the top edge, eight frames
# after the crash; counted back at 1 px a frame that lies soon after A.
opened=$(awk -v t="${c0_t:-0}" -v y="${c0_y:-0}" 'BEGIN{printf "%.2f", t - (y - 30) / 60 - 8 / 60}')
e2e_check "the crash into the top edge came ${opened}s after A (0.3..2.0)" \
    awk -v t="$opened" 'BEGIN{exit !(t >= 0.3 && t <= 2.0)}'
flying_while_down() {
    local c f
    for f in "${flying[@]}"; do
        set -- $f
        awk -v t="$1" -v a="$c0_t" -v b="$c1_t" 'BEGIN{exit !(t >= a && t <= b)}' && { echo "flying at $f"; return 1; }
    done
    return 0
}
e2e_check "player 2 does not fly while its pilot hangs under the canopy" flying_while_down
back=""
for f in "${flying[@]}"; do
    set -- $f
    awk -v t="$1" -v b="${c1_t:-99}" 'BEGIN{exit !(t > b)}' && { back=$f; break; }
done
read -r b_t b_x b_y b_i <<<"$back"
echo "      first sighting of player 2 back in the air: ${back:-none}"
e2e_check "player 2 is back, flying right from the left edge, after the parachutist has gone" \
    awk -v x="${b_x:-999}" -v y="${b_y:-0}" 'BEGIN{exit !(x <= 100 && y >= 30 && y <= 279)}'
gone=$(awk -v t="${c1_t:-0}" -v y="${c1_y:-0}" 'BEGIN{printf "%.2f", t + (480 - y) / 60}')
e2e_check "... soon after the canopy left the screen (at about ${gone}s, back seen at ${b_t:-?}s)" \
    awk -v g="$gone" -v b="${b_t:-99}" 'BEGIN{exit !(b >= g - 0.3 && b <= g + 1.5)}'

# ---- score line and bar of player 2: the crash cost no point below 0
e2e_tool piirra "$SK" 68 640 480 0 "$E2E_TMP/scores_expected.pcx" \
    72 1 1 58 38 3 58 45 3 58 60 3 67 67 3 73 170 1 58 207 3 58 214 3 58 229 3 67 236 3
scores_00() { e2e_tool vertaa "$1" "$E2E_TMP/scores_expected.pcx" --alue 0 0 640 16 --paitsi-vari 0; }
fill_columns() {  # snapshot: columns of colour 212 in player 2's bar, rows 17..24
    local n
    n=$(e2e_tool etsi-vari "$1" 212 --alue 170 17 73 8 | head -1)
    echo "$((n / 8)) columns filled"
    [ "$((n / 8))" = "$2" ] && [ "$((n % 8))" = 0 ]
}
if [ -n "$c0_i" ]; then
    mid="${snaps[$(( (c0_i + c1_i) / 2 ))]}"
    e2e_check "while the pilot is down the scores read 00 of 09 for both" scores_00 "$mid"
    e2e_check "... and player 2's bar shows no energy (only its first column)" fill_columns "$mid" 1
fi
if [ -n "$b_i" ]; then
    e2e_check "back in the air, player 2 still has 00 of 09" scores_00 "${snaps[$b_i]}"
    e2e_check "... and a full bar (x 170..241)" fill_columns "${snaps[$b_i]}" 72
fi

# ---- pictures to look at
for f in "$START" "$FIRING" "$FIRING2" "$CEASED" "${snaps[@]}"; do
    [ -n "$f" ] && convert "$f" "$E2E_SHOTS/$(basename "${f%.pcx}").png"
done
echo "      snapshot times after A: ${times[*]}"
e2e_finish
