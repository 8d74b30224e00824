#!/bin/bash
# A gamepad through Allegro's real Linux joystick driver. The test makes the
# device: allegro.cfg beside the binary points joystick_device_0 at a FIFO, a
# preloaded library answers the driver's ioctls for it as a pad with two axes
# and four buttons, and the test writes the kernel's js_event records into it.
# Button 1 confirms Play in the main menu; in the match button 1 latches player
# 1's fire on and button 2 off, as does key W that kaarto.cfg gives player 1
# (shots seen in snapshot.pcx); the stick turns player 1 up, and the device is
# removed with the stick still held: the turn must stop there, so the plane
# flies on straight up into the top edge and its pilot bails out (held on, the
# turn would fly a closed loop clear of the edge).
. "$(dirname "$0")/lib.sh"
e2e_init gamepad
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
SK="$KAARTO_RUN_DIR/sk.dat"
PAD="$E2E_TMP/js0"
SHIM="$KAARTO_BUILD_DIR/tests/e2e/tools/libvaleohjain.so"
[ -e "$SHIM" ] || { echo "missing build product: $SHIM" >&2; exit 1; }
e2e_run_folder "$RUN"
# 640x480, 2 players, no bonus bomb, sound on, end score 9, no clouds.
e2e_settings "$RUN" 1 2 0 1 9 0 204 0
e2e_capture_sound "$E2E_TMP/sound.wav"
printf '[joystick]\njoystick_device_0 = %s\n' "$PAD" >"$RUN/allegro.cfg"
# Player 1's fire-off key of its own choice.
printf '[ohjaimet]\npelaaja1_tuli_pois = W\n' >"$RUN/kaarto.cfg"
mkfifo "$PAD"
# Held open for writing (read-write, so the open does not wait for the game).
exec {PADFD}<>"$PAD"

# One js_event: time (u32), value (s16), type (1 button, 2 axis), number; little-endian.
pad_event() {
    local type=$1 number=$2 value=$3 v
    v=$(( value & 0xffff ))
    printf "$(printf '\\x00\\x00\\x00\\x00\\x%02x\\x%02x\\x%02x\\x%02x' $(( v & 255 )) $(( v >> 8 )) "$type" "$number")" >&"$PADFD"
}
pad_button() { pad_event 1 "$(( $1 - 1 ))" "$2"; }  # button 1.., 1 down / 0 up
pad_stick_x() { pad_event 2 0 "$1"; }              # -32767 left .. 32767 right
pad_tap() { pad_button "$1" 1; sleep 0.15; pad_button "$1" 0; }

KAARTO_VALEOHJAIN="$PAD" LD_PRELOAD="$SHIM" e2e_start_game "$RUN"
e2e_open_window
e2e_check "the menu is shown" e2e_wait_menu menu 60

# ---- button 1 confirms Play: a match frame comes (the tap is repeated if a
# slow menu frame missed it)
started=""
for i in $(seq 1 8); do
    pad_tap 1
    if e2e_snapshot start; then started=1; break; fi
done
if [ -z "$started" ]; then
    e2e_fail "the pad's button 1 starts a match from the main menu"
    cat "$RUN.stderr"
    exit 1
fi
e2e_pass "the pad's button 1 starts a match from the main menu"

# ---- fire: button 2 off (button 1 may have latched it while Play was confirmed), then 1 on
pad_tap 2
e2e_snapshot_clear quiet
QUIET="$E2E_SNAP"
pad_tap 1
sleep 0.3
FIRING=""
e2e_p1_clear firing && FIRING="$E2E_SNAP"
e2e_screenshot firing_screen >/dev/null
e2e_hold w 100
e2e_snapshot_clear ceased
CEASED="$E2E_SNAP"
e2e_check "button 2 switched the fire off: no shot in the sky" e2e_no_shots "$QUIET"
e2e_check "button 1 latched it on: shots stream ahead of player 1" e2e_shots_ahead "$FIRING"
e2e_check "W, player 1's fire-off key in kaarto.cfg, switched it off again" e2e_no_shots "$CEASED"

# ---- the stick turns player 1 up; the device goes with the stick held
# Player 1 flies right at y 100; the climb starts with the plane at x 40..280,
# so that the crash and the parachute stay clear of the side edges.
for k in $(seq 1 30); do
    e2e_snapshot before_climb || continue
    read -r p1x _ < <(e2e_tool etsi "$E2E_SNAP" "$SK" 77 68 0 95 616 105)
    [ "$p1x" -ge 40 ] && [ "$p1x" -le 280 ] && break
done
pad_stick_x -32767
sleep 0.35
rm -f "$PAD"  # unplugged: the device node is gone, the stick still pushed left
# Snapshots until the open canopy has been seen in three; held on, the turn
# would fly a closed loop clear of the edges and none would ever come.
canopy=0
end=$(( $(date +%s) + 60 ))
n=0
while [ "$canopy" -lt 3 ] && [ "$(date +%s)" -lt "$end" ]; do
    n=$((n + 1))
    e2e_snapshot "after_$n" || continue
    read -r _ _ cfit < <(e2e_tool etsi "$E2E_SNAP" "$SK" 9 68 0 0 640 480)
    if awk -v f="$cfit" 'BEGIN{exit !(f >= 0.95)}'; then
        canopy=$((canopy + 1))
        [ "$canopy" = 1 ] && e2e_screenshot canopy_screen >/dev/null
    fi
done
e2e_check "the stick turned player 1 up and the removed pad let go: its pilot came down under the canopy ($canopy of $n frames)" \
    [ "$canopy" -ge 3 ]
e2e_check "the game runs on without the pad" e2e_running

e2e_hold Escape 300
e2e_check "Esc ends the match: the menu comes back" e2e_wait_menu menu_after 60
e2e_leave_with_escape 60
e2e_check "the game exits cleanly (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "nothing in kaarto.cfg was reported" bash -c "! grep kaarto.cfg \"$RUN.stderr\""
exec {PADFD}>&-
e2e_finish
