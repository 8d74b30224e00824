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
e2e_check "the menu is shown" e2e_wait_menu menu 60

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

# Player 1 flies level to the right at y 100, 3 px a frame, and wraps from
# past x 649 to -10: 660 px, 220 frames a round. Its place in a snapshot is
# the match's own clock, whatever the machine's load: the frames between two
# snapshots less than a round apart. The game never runs more than 60 frames
# a second (it drops frames when late), so snapshots under 3.5 s apart are.
p1_x() {  # snapshot: prints player 1's x when it is seen level at y 100
    local x y f
    read -r x y f < <(e2e_tool etsi "$1" "$SK" 77 68 0 95 616 105)
    awk -v f="$f" -v y="$y" 'BEGIN{exit !(f >= 0.95 && y == 100)}' && echo "$x"
}
CLOCK_F="" CLOCK_X="" CLOCK_T=""
clock_start() { CLOCK_F=0; CLOCK_X=$1; CLOCK_T=$2; }  # x, snapshot time
# Advances the clock to a snapshot with player 1 at X taken at time T:
# CLOCK_F is its frame (empty, and the clock stopped, when it cannot tell).
# Its first wrap may come from any x: the frames to past 649, then from -10.
clock_at() {
    local x=$1 t=$2 d
    [ -n "$CLOCK_F" ] || return 1
    if [ "$x" -ge "$CLOCK_X" ]; then
        d=$(( x - CLOCK_X ))
    else
        d=$(( (650 - CLOCK_X + 2) / 3 * 3 + x + 10 ))
    fi
    if [ $(( d % 3 )) != 0 ] || ! awk -v a="$CLOCK_T" -v b="$t" 'BEGIN{exit !(b - a < 3.5)}'; then
        echo "      the clock stops: player 1 from x $CLOCK_X to $x in $(awk -v a="$CLOCK_T" -v b="$t" 'BEGIN{printf "%.1f", b - a}') s" >&2
        CLOCK_F=""
        return 1
    fi
    CLOCK_F=$(( CLOCK_F + d / 3 )) CLOCK_X=$x CLOCK_T=$t
}

# ---- fire off: the looped engine sound alone
read -r qa_t0 qa_b0 qa_t1 qa_b1 < <(sound_stretch 1.2)

# ---- fire on: one short press latches it
e2e_hold Control_R 100
sleep 0.3
# Snapshots for about 5 s keep the clock; the capture's size is marked right
# after the first reading and right before the last, so every shot heard
# between the marks was fired between those two frames.
on_f0="" on_f1="" on_b0="" on_b1="" on_t0="" on_t1=""
CLOCK_F=""
end=$(( $(date +%s) + 60 ))
k=0
while [ "$(date +%s)" -lt "$end" ]; do
    k=$((k + 1))
    before=$(mark)
    e2e_snapshot "on_$k" || continue
    x=$(p1_x "$E2E_SNAP") || continue
    if [ -z "$CLOCK_F" ]; then
        clock_start "$x" "$E2E_SNAP_T"
        read -r on_t0 on_b0 < <(mark)
        on_f0=0
        continue
    fi
    clock_at "$x" "$E2E_SNAP_T" || { on_f0=""; break; }
    read -r on_t1 on_b1 <<<"$before"
    on_f1=$CLOCK_F
    [ "$CLOCK_F" -ge 320 ] && break
done
FIRING=""
FIRING2=""
if e2e_p1_clear firing_1; then
    FIRING="$E2E_SNAP"
    e2e_screenshot firing_screen >/dev/null
    e2e_p1_clear firing_2 && FIRING2="$E2E_SNAP"
fi

# ---- fire off again with right Shift; the last shots run out of range
e2e_hold Shift_R 100
e2e_snapshot_clear ceased
CEASED="$E2E_SNAP"
read -r off_t0 off_b0 off_t1 off_b1 < <(sound_stretch 1.2)

# ---- player 2 (y 150, heading right) turns up with A and climbs into the top edge.
# Held A alone would fly a closed loop about 80 px across (turn 3, speed 3 px per
# frame), so it is released after about a quarter turn.
# The climb starts once player 2 is at x 40..280, so that the crash and the
# parachute that hangs where it happened stay clear of the side edges.
# The frames are counted from that last snapshot before A (frame 0).
CLOCK_F=""
for k in $(seq 1 40); do
    e2e_snapshot before_climb || continue
    read -r p2x _ < <(e2e_tool etsi "$E2E_SNAP" "$SK" 115 68 0 145 616 155)
    x=$(p1_x "$E2E_SNAP") || continue
    if [ "$p2x" -ge 40 ] && [ "$p2x" -le 280 ]; then clock_start "$x" "$E2E_SNAP_T"; break; fi
done
e2e_hold a 350
# Snapshots until 800 frames have passed: the climb, the parachutist's whole
# way down (about 460 frames) and player 2's return.
snaps=()
frames=()  # the frame of each snapshot, "-" where player 1 was not seen
end=$(( $(date +%s) + 180 ))
n=0
while [ -n "$CLOCK_F" ] && [ "$CLOCK_F" -lt 800 ] && [ "$(date +%s)" -lt "$end" ]; do
    n=$((n + 1))
    name=$(printf 'climb_%02d' "$n")
    if e2e_snapshot "$name"; then
        snaps+=("$E2E_SNAP")
        f=-
        x=$(p1_x "$E2E_SNAP") && clock_at "$x" "$E2E_SNAP_T" && f=$CLOCK_F
        frames+=("$f")
    fi
    case $n in 3|5|9|20) e2e_screenshot "screen_$name" >/dev/null ;; esac
done
echo "      $n snapshots after A, the last at frame ${frames[${#frames[@]}-1]:-?}"
wav_end=$(e2e_file_size "$WAV")
e2e_hold Escape 300
e2e_check "Esc ends the match: the menu comes back" e2e_wait_menu menu_after 60
e2e_leave_with_escape 60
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
on_frames=$(( ${on_f1:-0} - ${on_f0:-0} ))
echo "      block peaks: fire off $quiet_peak, on $on_peak, off again $off_peak (threshold $threshold)"
echo "      fire on: $on_n shots heard over $on_frames frames of the match (${on_s}s of capture, median gap $on_median ms, mean $on_mean ms)"
e2e_check "shots are heard while the fire switch is on" [ "${on_n:-0}" -ge 10 ]
# A shot every 3 frames, now and then 4 (a record still in flight): over F
# frames F/3 shots at most, F/4 at the least, less the frames the two
# snapshots took at the ends (under 1.5 s on a busy machine, 90 frames).
e2e_check "every shot is heard: ${on_n:-0} over $on_frames frames, (F - 90) / 4 .. F / 3 + 3" \
    awk -v n="${on_n:-0}" -v f="$on_frames" -v ok="${on_f0:+1}" \
        'BEGIN{exit !(ok && f >= 300 && n >= (f - 90) / 4 && n <= f / 3 + 3)}'
e2e_check "no shot is heard once the switch is off again" [ "${off_n:-1}" = 0 ]

# ---- the climb, from the snapshots taken after A, in frames of the match
canopy=()  # "i x y f" of each sighting of the open canopy (object 9, drawn unturned); f "-" unknown
flying=()  # "i x y f" of player 2's plane flying right (object 115)
for i in "${!snaps[@]}"; do
    read -r cx cy cfit < <(e2e_tool etsi "${snaps[$i]}" "$SK" 9 68 0 0 640 480)
    read -r fx fy ffit < <(e2e_tool etsi "${snaps[$i]}" "$SK" 115 68 0 25 640 290)
    awk -v f="$cfit" 'BEGIN{exit !(f >= 0.95)}' && canopy+=("$i $cx $cy ${frames[$i]}")
    awk -v f="$ffit" 'BEGIN{exit !(f >= 0.95)}' && flying+=("$i $fx $fy ${frames[$i]}")
done
echo "      canopy (snapshot x y frame): ${canopy[*]}"
echo "      player 2 flying right: ${flying[*]}"
read -r c0_i c0_x c0_y c0_f <<<"${canopy[0]:-}"
read -r c1_i c1_x c1_y c1_f <<<"${canopy[${#canopy[@]}-1]:-}"
# The first and last sightings whose frame is known.
timed=()
for c in "${canopy[@]}"; do set -- $c; [ "$4" != - ] && timed+=("$c"); done
read -r _ _ t0_y t0_f <<<"${timed[0]:-}"
read -r _ _ t1_y t1_f <<<"${timed[${#timed[@]}-1]:-}"
e2e_check "the pilot of player 2 comes down under the canopy for a while (${#canopy[@]} sightings over $(( ${t1_f:-0} - ${t0_f:-0} )) frames)" \
    awk -v n="${#timed[@]}" -v a="${t0_f:-0}" -v b="${t1_f:-0}" 'BEGIN{exit !(n >= 4 && b - a >= 180)}'
same_x() { local c; for c in "${canopy[@]}"; do set -- $c; [ "$2" = "$c0_x" ] || return 1; done; }
e2e_check "the parachutist keeps his x" same_x
# Under the open canopy he sinks 1 px a frame: his y less the frame is the same in every snapshot.
sinks() {
    local c off=() bad=0
    for c in "${timed[@]}"; do set -- $c; off+=("$(( $3 - $4 ))"); [ "$(( $3 - $4 ))" = "${off[0]}" ] || bad=1; done
    echo "y - frame: ${off[*]}"
    [ "${#off[@]}" -ge 3 ] && [ "$bad" = 0 ]
}
e2e_check "under the open canopy he sinks 1 px a frame" sinks
# The canopy opens 30 px below the bail-out point, the top edge, eight frames
# after the crash. Counted back, the crash comes after the climb's first
# frames (150 px up at 3 px a frame take 50) and soon after A.
crash=$(( ${t0_f:-0} - (${t0_y:-0} - 30) - 8 ))
e2e_check "the crash into the top edge came $crash frames after the snapshot before A (40..300)" \
    [ -n "${t0_f:-}" -a "$crash" -ge 40 -a "$crash" -le 300 ]
flying_while_down() {
    local f
    for f in "${flying[@]}"; do
        set -- $f
        [ "$1" -ge "${c0_i:-0}" ] && [ "$1" -le "${c1_i:-0}" ] && { echo "flying in snapshot $f"; return 1; }
    done
    return 0
}
e2e_check "player 2 does not fly while its pilot hangs under the canopy" flying_while_down
back=""
for f in "${flying[@]}"; do
    set -- $f
    [ "$1" -gt "${c1_i:-999}" ] && { back=$f; break; }
done
read -r b_i b_x b_y b_f <<<"$back"
echo "      first sighting of player 2 back in the air: ${back:-none}"
e2e_check "player 2 is back, flying right from the left edge, after the parachutist has gone" \
    awk -v x="${b_x:-999}" -v y="${b_y:-0}" 'BEGIN{exit !(x <= 100 && y >= 30 && y <= 279)}'
# The canopy leaves the screen once below y 480, 1 px a frame from its last
# sighting; the new plane starts at x 0 and flies 3 px a frame.
gone=$(( ${t1_f:-0} + 480 - ${t1_y:-0} ))
if [[ ${b_f:--} =~ ^[0-9]+$ ]]; then respawn=$(( b_f - b_x / 3 )); else respawn=""; fi
e2e_check "... as soon as the canopy left the screen (at frame $gone; back at frame ${respawn:-?})" \
    awk -v g="$gone" -v r="${respawn:-x}" 'BEGIN{exit !(r != "x" && r >= g - 6 && r <= g + 30)}'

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
echo "      snapshot frames after A: ${frames[*]}"
e2e_finish
