#!/bin/bash
# The settings menus as a player uses them, from a clean run folder: open the
# settings from the main menu, set 3 players and end score 12, move two points
# of player 2's speed into his turn rate in the player settings, leave, and
# find exactly those settings in vuoka.rsc. A second run reads the file back:
# the menus show the saved values, and leaving again writes the same file.
# Every key is a tap shorter than a menu frame, repeated until the screen
# shows its effect.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init settings_menu
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
RSC="$RUN/vuoka.rsc"
e2e_run_folder "$RUN"
e2e_capture_sound "$E2E_TMP/sound.wav"

start() {
    e2e_start_game "$RUN"
    e2e_open_window "$1"
}

# Checks the values a menu shows: "ROW VALUE" pairs, on one screenshot.
shows() {
    local menu=$1 ppm pair got bad=""
    shift
    ppm=$(e2e_menu_shot "shows_$menu") || return 1
    for pair in "$@"; do
        got=$(menu_value "$menu" "${pair% *}" "$ppm") || got="?"
        [ "$got" = "${pair#* }" ] || bad+=" row ${pair% *} shows $got, not ${pair#* };"
    done
    [ -z "$bad" ] || { echo "$bad"; return 1; }
}

leave_game() {
    e2e_leave_with_escape 60
    e2e_check "$1: exit status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
    e2e_check "$1: the farewell line is all the console shows" \
        e2e_farewell_only
}

# ---- first run: no settings file, the defaults
start menu_1
e2e_check "Down selects the main menu's second item" menu_goto main 2
e2e_check "Return on it opens the settings menu on row 1" menu_confirm main 2 asetukset 1
ppm=$(e2e_screenshot settings_open)
e2e_check "the settings menu shows object 4 centred" menu_picture_ok asetukset "$ppm"
# 2 players, sound on, 640x480, 3 clouds, translucency off, solidity 7, end score 9, bonus on
e2e_check "the settings menu shows the defaults" \
    shows asetukset "1 2" "2 1" "3 1" "4 3" "5 0" "6 204" "7 9" "8 1"

e2e_check "Right on row 1 gives 3 players" menu_set asetukset 1 3
e2e_check "row 7 is reached with Down" menu_goto asetukset 7
e2e_check "Right on row 7 gives end score 12 (two digits)" menu_set asetukset 7 12
e2e_screenshot settings_changed >/dev/null
e2e_check "the other rows keep their values" shows asetukset "1 3" "2 1" "3 1" "4 3" "5 0" "6 204" "8 1"
e2e_check "vuoka.rsc is not written while the settings menu runs" [ ! -e "$RSC" ]

e2e_check "row 9 is reached with Down" menu_goto asetukset 9
e2e_check "Return on row 9 opens the player settings on row 1" menu_confirm asetukset 9 peliaset 1
ppm=$(e2e_screenshot player_settings_open)
e2e_check "the player settings show object 5 centred" menu_picture_ok peliaset "$ppm"
# player, plane model, endurance 30 (shown 6), turn rate, speed, range, free points
e2e_check "player 1 is shown at the defaults" \
    shows peliaset "1 1" "kone 0" "2 30" "3 3" "4 6" "5 10" "vapaat 0"
e2e_check "Right on row 1 selects player 2" menu_set peliaset 1 2
e2e_check "player 2 is shown at the defaults" \
    shows peliaset "1 2" "kone 0" "2 30" "3 3" "4 6" "5 10" "vapaat 0"
e2e_check "row 3 (turn rate) with no free points: Right buys nothing" \
    eval "menu_goto peliaset 3 && e2e_tap Right && e2e_tap Right && shows peliaset '3 3' 'vapaat 0'"
e2e_check "row 4 is reached with Down" menu_goto peliaset 4
e2e_check "Left on row 4 sells speed 6 down to 4" menu_set peliaset 4 4
e2e_check "selling two points of speed leaves 2 free points" shows peliaset "4 4" "vapaat 2" "3 3"
e2e_check "row 3 is reached with Up" menu_goto peliaset 3
e2e_check "Right on row 3 buys turn rate 3 up to 5" menu_set peliaset 3 5
e2e_screenshot player_settings_changed >/dev/null
e2e_check "the two points are spent; speed stays 4" shows peliaset "3 5" "4 4" "vapaat 0" "5 10" "2 30"
e2e_check "a third Right buys nothing without free points" \
    eval "e2e_tap Right && e2e_tap Right && shows peliaset '3 5' 'vapaat 0'"
e2e_check "row 6 is reached with Down" menu_goto peliaset 6
e2e_check "Return on row 6 goes back to the settings menu, row 9" menu_confirm peliaset 6 asetukset 9
e2e_check "vuoka.rsc is not written by leaving the player settings" [ ! -e "$RSC" ]
e2e_check "row 10 is reached with Down" menu_goto asetukset 10
e2e_check "Return on row 10 goes back to the main menu" menu_confirm asetukset 10 main 2
e2e_check "vuoka.rsc is written when the settings menu is left" e2e_wait_file "$RSC" 20

# game-wide settings: mode, players, bonus, sound (captured: on), end score,
# translucency, solidity, clouds; then per player endurance, model, speed,
# turn rate, range, free points
EXPECTED="1 3 1 1 12 0 204 3
30 0 6 3 10 0
30 0 4 5 10 0
30 0 6 3 10 0
30 0 6 3 10 0"
if [ -s "$RSC" ]; then
    echo "      vuoka.rsc: $(tr '\n' ' ' <"$RSC")"
    e2e_check "vuoka.rsc holds 32 lines" [ "$(wc -l <"$RSC")" = 32 ]
    e2e_check "vuoka.rsc holds the settings chosen, one decimal per line" \
        e2e_rsc_is "$RSC" $EXPECTED
    cp "$RSC" "$E2E_TMP/vuoka_first.rsc"
fi
e2e_check "the main menu is shown after the settings" menu_wait_picture main 60
leave_game "first run"

# ---- second run: the saved settings are read back
start menu_2
e2e_check "second run: Return on item 2 opens the settings" \
    eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "second run: the settings menu shows the saved values" \
    shows asetukset "1 3" "2 1" "3 1" "4 3" "5 0" "6 204" "7 12" "8 1"
e2e_check "second run: the player settings open" \
    eval "menu_goto asetukset 9 && menu_confirm asetukset 9 peliaset 1"
e2e_check "second run: player 1 keeps the defaults" \
    shows peliaset "1 1" "kone 0" "2 30" "3 3" "4 6" "5 10" "vapaat 0"
e2e_check "second run: player 2 shows turn rate 5, speed 4, no free points" \
    eval "menu_set peliaset 1 2 && shows peliaset '1 2' 'kone 0' '2 30' '3 5' '4 4' '5 10' 'vapaat 0'"
e2e_screenshot player_settings_reloaded >/dev/null
e2e_check "second run: back to the settings and out by row 10" \
    eval "menu_goto peliaset 6 && menu_confirm peliaset 6 asetukset 9 &&
        menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
sleep 0.3
e2e_check "second run: leaving unchanged writes the same file again" cmp "$E2E_TMP/vuoka_first.rsc" "$RSC"
leave_game "second run"

# ---- without a sound device: sound is off and row 2 cannot switch it on
RUN="$E2E_TMP/run_nosound"
RSC="$RUN/vuoka.rsc"
e2e_run_folder "$RUN"
e2e_no_sound
e2e_start_game "$RUN"
if e2e_find_window 60 && e2e_wait_menu menu_3 60 >/dev/null; then
    e2e_check "no sound: the settings menu shows sound OFF" \
        eval "menu_goto main 2 && menu_confirm main 2 asetukset 1 && shows asetukset '1 2' '2 0'"
    e2e_check "no sound: Right and Left on row 2 leave it OFF" \
        eval "menu_goto asetukset 2 && e2e_tap Right && e2e_tap Right && e2e_tap Left && shows asetukset '2 0'"
    e2e_screenshot settings_no_sound >/dev/null
    e2e_check "no sound: out by row 10" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
    EXPECTED="1 2 1 0 9 0 204 3
30 0 6 3 10 0
30 0 6 3 10 0
30 0 6 3 10 0
30 0 6 3 10 0"
    e2e_check "no sound: vuoka.rsc holds the defaults with sound 0 on line 4" \
        eval "e2e_wait_file '$RSC' 20 && e2e_rsc_is '$RSC' \$EXPECTED"
    e2e_leave_with_escape 60
    e2e_check "no sound: exit status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
else
    e2e_fail "no sound: the game reaches its main menu"
fi

e2e_finish
