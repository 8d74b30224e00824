#!/bin/bash
# The whole game, played: from a clean run folder set 4 players, end score 1
# and no bonus bomb in the settings, give player 2 the lowest endurance, then
# play a 4-player match at each screen size (640x480, 800x600, 1024x768, the
# mode switched in the settings menu between matches) with every player's keys,
# until player 1 wins: his banner shows, the victory sounds play, and the match
# ends by itself. Then out through the credits.
#
# The win does not hang on key timing: player 1 holds his turn key and circles
# near his start with his fire on, spraying shots around; player 2 flies
# straight through the circle at every pass across the screen, until he is shot
# down. The others switch their fire off early and hold both turn keys at once,
# which keeps a heading of 0 (each frame turns one way and back: 0 -> 255 -> 0).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init full_game
e2e_start_x 1280x1024x24

RUN="$E2E_TMP/run"
RSC="$RUN/vuoka.rsc"
SK="$KAARTO_RUN_DIR/sk.dat"
WAV="$E2E_TMP/sound.wav"
e2e_run_folder "$RUN"
e2e_capture_sound "$WAV"
e2e_start_game "$RUN"
e2e_open_window menu_start
T0=$(date +%s)

# Sound level of the capture between two marks (file sizes taken while the game runs).
level() { e2e_sound_level "$WAV" "$1" "$2"; }
# "peak rms" with a label, for the log
say_level() { local n p r; read -r n p r < <(level "$2" "$3"); echo "      sound $1: $n samples, peak $p, rms $r" >&2; echo "$p $r"; }

# ---- the menu music
m0=$(e2e_file_size "$WAV")
sleep 1.5
m1=$(e2e_file_size "$WAV")
read -r peak rms < <(say_level "in the main menu" "$m0" "$m1")
e2e_check "the menu music is heard in the main menu" [ "${peak:-0}" -ge 1000 ]

# ---- settings: 4 players, end score 1, bonus bomb off; player 2 endurance 5
e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "4 players" menu_set asetukset 1 4
e2e_check "end score 1" eval "menu_goto asetukset 7 && menu_set asetukset 7 1"
e2e_check "bonus bomb off" eval "menu_goto asetukset 8 && menu_set asetukset 8 0"
e2e_check "the player settings open" eval "menu_goto asetukset 9 && menu_confirm asetukset 9 peliaset 1"
e2e_check "player 2's endurance 5 (shown as 1)" \
    eval "menu_set peliaset 1 2 && menu_goto peliaset 2 && menu_set peliaset 2 5"
e2e_screenshot player_settings >/dev/null
e2e_check "back to the settings" eval "menu_goto peliaset 6 && menu_confirm peliaset 6 asetukset 9"
e2e_screenshot settings_for_4 >/dev/null
# Leaves the settings by row 10.
settings_out() { menu_goto asetukset 10 && menu_confirm asetukset 10 main 2; }
e2e_check "out of the settings" settings_out

# The background a match draws every frame, by screen width: object and place.
declare -A GROUND=([640]="100 0 431" [800]="101 0 568" [1024]="102 0 0")
declare -A MODE=([640]=1 [800]=2 [1024]=3)

shot_size() { e2e_tool koko "$1" | tr ' ' x; }

# The match at its size, in full colour: its background picture is on screen.
match_shown() {
    local w=$1 h=$2 end=$(( $(date +%s) + $3 )) ppm
    while [ "$(date +%s)" -le "$end" ]; do
        if ppm=$(e2e_screenshot "match_$w") && [ "$(shot_size "$ppm")" = "${w}x$h" ] &&
            e2e_tool nakyy "$ppm" "$SK" 68 ${GROUND[$w]} 0.9 >/dev/null; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Player 1's banner: plane picture 77, label 28 and object 122 round the centre.
banner_in() {
    local f=$1 w=$2 h=$3
    e2e_tool nakyy "$f" "$SK" 68 28 $(( w / 2 - 150 )) $(( h / 2 )) 0.98 &&
        e2e_tool nakyy "$f" "$SK" 68 122 $(( w / 2 + 10 )) $(( h / 2 )) 0.98 &&
        e2e_tool nakyy "$f" "$SK" 68 77 $(( w / 2 - 170 )) $(( h / 2 + 5 )) 0.9
}
no_other_banner() {
    local f=$1 w=$2 h=$3 o
    for o in 29 30 31; do
        e2e_tool nakyy "$f" "$SK" 68 "$o" $(( w / 2 - 150 )) $(( h / 2 )) 0.98 >/dev/null && return 1
    done
    return 0
}

# A tap of Return on item 1, repeated while the menu stays in full colour.
start_match() {
    menu_launch || return 1
    match_shown "$1" "$2" 60
}

PLAYER_TURNS=(a z j k KP_Add KP_Subtract)  # players 2..4, both keys of each together
FIRE_ON=(Control_R q b Return)  # Return is the main Enter key, player 4's fire
FIRE_OFF_2_4=(1 v Delete)

play_match() {
    local w=$1 h=$2 t s0 s1 s2 s3 s3b s4 s5 ppm won="" peak rms peak1 rms1 peak2 rms2 peak3 rms3
    e2e_check "$w: Return on item 1 starts a match" start_match "$w" "$h"
    t=$(date +%s)
    ppm="$E2E_TMP/match_$w.ppm"
    cp "$E2E_SHOTS/match_$w.png" "$E2E_SHOTS/match_${w}_start.png"
    e2e_check "$w: the screen is ${w}x$h with the match's background (object ${GROUND[$w]%% *})" \
        e2e_tool nakyy "$ppm" "$SK" 68 ${GROUND[$w]} 0.9
    s0=$(e2e_file_size "$WAV")
    sleep 0.6
    s1=$(e2e_file_size "$WAV")
    # Fire on for all four, off again for players 2..4; player 1 circles.
    e2e_press "${FIRE_ON[@]}"
    sleep 0.1
    e2e_release "${FIRE_ON[@]}"
    e2e_press Right
    sleep 0.3
    e2e_press "${FIRE_OFF_2_4[@]}"
    sleep 0.1
    e2e_release "${FIRE_OFF_2_4[@]}"
    # xdotool waits 12 ms between keys unless told not to: a frame between
    # the two keys of a player would turn him for good.
    e2e_press --delay 0 "${PLAYER_TURNS[@]}"
    sleep 0.3
    e2e_release --delay 0 "${PLAYER_TURNS[@]}"
    s2=$(e2e_file_size "$WAV")
    e2e_screenshot "match_${w}_firing" >/dev/null
    # Player 1 wins once player 2 has flown through his circle often enough.
    while [ $(( $(date +%s) - t )) -lt 150 ]; do
        ppm=$(e2e_screenshot "match_${w}_wait") || break
        if banner_in "$ppm" "$w" "$h" >/dev/null; then won=1; break; fi
        sleep 0.3
    done
    s3=$(e2e_file_size "$WAV")
    # Player 1's other keys, once the match is decided: turn back, fire off.
    # Then only the engines and the victory sounds are left to hear.
    e2e_release Right
    e2e_hold Left 200
    e2e_hold Shift_R 100
    sleep 0.3
    s3b=$(e2e_file_size "$WAV")
    echo "      $w: banner after $(( $(date +%s) - t )) s"
    e2e_check "$w: player 1's winner banner shows (objects 77, 28, 122 at the centre)" [ -n "$won" ]
    cp "$E2E_SHOTS/match_${w}_wait.png" "$E2E_SHOTS/match_${w}_banner.png"
    e2e_check "$w: no other player's banner" no_other_banner "$ppm" "$w" "$h"
    rm -f "$RUN/snapshot.pcx"
    e2e_hold F1 100
    if e2e_wait_file "$RUN/snapshot.pcx" 20; then
        sleep 0.2
        cp "$RUN/snapshot.pcx" "$E2E_TMP/snapshot_$w.pcx"
        convert "$E2E_TMP/snapshot_$w.pcx" "$E2E_SHOTS/snapshot_$w.png"
        e2e_check "$w: snapshot.pcx is ${w}x$h" [ "$(e2e_tool koko "$E2E_TMP/snapshot_$w.pcx")" = "$w $h" ]
        e2e_check "$w: snapshot.pcx carries palette 68" e2e_tool paletti-sama "$E2E_TMP/snapshot_$w.pcx" "$SK" 68
        e2e_check "$w: snapshot.pcx shows the banner" banner_in "$E2E_TMP/snapshot_$w.pcx" "$w" "$h"
        e2e_check "$w: snapshot.pcx shows the match background" \
            e2e_tool nakyy "$E2E_TMP/snapshot_$w.pcx" "$SK" 68 ${GROUND[$w]} 0.9
    else
        e2e_fail "$w: F1 writes snapshot.pcx"
    fi
    sleep 1.5
    s4=$(e2e_file_size "$WAV")
    # The match ends 350 frames after the win and the menu fades in again.
    t=$(date +%s.%N)
    e2e_check "$w: the match ends by itself and the main menu comes back centred" menu_wait_picture main 60
    echo "      $w: menu back $(awk -v a="$t" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b - a}') s after the snapshot"
    s5=$(e2e_file_size "$WAV")
    e2e_check "$w: the game still runs" e2e_running
    read -r peak rms < <(say_level "$w before firing (engines)" "$s0" "$s1")
    read -r peak1 rms1 < <(say_level "$w while all four fire" "$s1" "$s2")
    read -r peak2 rms2 < <(say_level "$w while player 1 fires, before the win" "$s2" "$s3")
    read -r peak3 rms3 < <(say_level "$w after the win, fire off" "$s3b" "$s4")
    e2e_check "$w: the engine loops are heard before anyone fires" [ "${peak:-0}" -ge 1000 ]
    # The shot sounds play at full volume, well over the engines' loop.
    e2e_check "$w: the shots are heard over the engines (peaks $peak, $peak1)" \
        awk -v a="$peak" -v b="$peak1" 'BEGIN{exit !(b > a * 1.5)}'
    # Nothing fires any more: the victory sounds over the engines alone.
    e2e_check "$w: the victory sounds are heard over the engines (rms $rms, $rms3)" \
        awk -v a="$rms" -v b="$rms3" 'BEGIN{exit !(b > a * 1.2)}'
}

# ---- 640x480
play_match 640 480

# ---- 800x600 and 1024x768, switched on row 3 and confirmed there
for size in 800x600 1024x768; do
    w=${size%x*}; h=${size#*x}
    e2e_check "$w: the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
    e2e_check "$w: row 3 shows ${size}" eval "menu_goto asetukset 3 && menu_set asetukset 3 ${MODE[$w]}"
    # A confirm on row 3 only applies the mode; it is repeated if the tap is missed.
    for i in 1 2 3 4 5; do
        e2e_tap Return
        sleep 0.5
        ppm=$(e2e_screenshot "settings_$w")
        got=$(shot_size "$ppm")
        [ "$got" = "$size" ] && break
    done
    e2e_check "$w: Return switches the screen to $size (window $got)" [ "$got" = "$size" ]
    e2e_check "$w: the settings menu is drawn centred" menu_picture_ok asetukset "$ppm"
    e2e_check "$w: out of the settings" settings_out
    play_match "$w" "$h"
done

# ---- out through the credits
e2e_check "item 3 is selected" menu_goto main 3
e2e_tap Return
# The credits come after the fade and the switch back to 640x480: looked for
# until they show.
end=$(( $(date +%s) + 60 ))
while c1=$(e2e_screenshot credits_1) && read -r y1 fit1 < <(e2e_tool etsi-pysty "$c1" "$SK" 44 68 0 -1679 480) &&
    ! awk -v a="${fit1:-0}" 'BEGIN{exit !(a >= 0.95)}'; do
    [ "$(date +%s)" -le "$end" ] && e2e_running || break
    # The menu reads the keys once a frame, and a busy machine can let a tap
    # fall between two frames: tapped again while the menu still shows row 3.
    menu_look && [ "$(menu_row main "$MENU_LAST")" = 3 ] && e2e_tap Return
    sleep 0.3
done
got=$(shot_size "$c1")
sleep 2
c2=$(e2e_screenshot credits_2) && read -r y2 fit2 < <(e2e_tool etsi-pysty "$c2" "$SK" 44 68 0 -1679 480)
echo "      credits picture at y=$y1 (fit $fit1), 2 s later at y=$y2 (fit $fit2), window $got"
e2e_check "the credits show object 44 in a 640x480 window" \
    awk -v a="$fit1" -v b="$fit2" -v s="$got" 'BEGIN{exit !(a >= 0.95 && b >= 0.95 && s == "640x480")}'
e2e_check "the credits scroll upward from their start at y 480" [ "${y2:-0}" -lt "${y1:-0}" -a "${y1:-481}" -le 480 ]
e2e_leave_with_escape 60
e2e_check "exit status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "the farewell line is all the console shows" \
    e2e_farewell_only

EXPECTED="3 4 0 1 1 0 204 3
30 0 6 3 10 0
5 0 6 3 10 0
30 0 6 3 10 0
30 0 6 3 10 0"
echo "      vuoka.rsc: $(tr '\n' ' ' <"$RSC" 2>/dev/null)"
e2e_check "vuoka.rsc holds the last settings: 1024x768, 4 players, no bomb, end score 1, player 2 endurance 5" \
    e2e_rsc_is "$RSC" $EXPECTED
echo "      whole run: $(( $(date +%s) - T0 )) s"
e2e_finish
