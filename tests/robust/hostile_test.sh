#!/bin/bash
# The real binary under Xvfb in conditions a player can cause:
#  - a run folder where nothing can be written: leaving the settings menu
#    cannot save (vuoka.rsc.uusi, which the save writes before renaming it
#    over vuoka.rsc, is a directory; that also stops root, which ignores
#    permissions) and the snapshot cannot be written (snapshot.pcx is a
#    directory). The old vuoka.rsc stays as it was and the game plays on.
#  - every game key held at once for a few seconds in the main menu, the
#    settings menu, the player settings menu and a match: the game stays
#    alive and drawing, and leaves with status 0.
set -uo pipefail
. "${KAARTO_SOURCE_DIR:?run through ctest}/tests/e2e/lib.sh"

e2e_init hostile
e2e_start_x 1024x768x24
e2e_no_sound

# Every key the game reads but the two that leave (Esc, 0): the players' keys,
# the menus' arrows and confirms, the snapshot key.
ALL_KEYS=(Left Right Control_R Shift_R a z q 1 j k b v KP_Add KP_Subtract Return Delete Up Down space F1)
MENU_KEYS=(Left Right Control_R Shift_R a z q 1 j k b KP_Add KP_Subtract Delete Up Down F1)

# A short tap is seen by at most one menu frame (they are about 110 ms apart),
# so each tap moves a cursor by one row or not at all; the cursor's place is
# then read from the screen.
tap() { local k; for k in "$@"; do e2e_hold "$k" 70; sleep 0.12; done; }
hold_all() {
    local secs=$1; shift
    e2e_press "$@"; sleep "$secs"; e2e_release "$@"
    sleep 0.4
}

# Backgrounds of the three menus, in palette 68.
menu_bg() {
    local obj=$1 f="$E2E_TMP/bg$1.pcx"
    [ -s "$f" ] || e2e_tool piirra "$KAARTO_RUN_DIR/sk.dat" 68 640 480 0 "$f" "$obj" 0 0 >/dev/null
    echo "$f"
}
# True when the left cursor plane (object 111, 24 x 10, spun about its
# centre) is drawn at (X, Y): the middle of its box is not the background.
cursor_at() {
    local bg x=$2 y=$3 shot
    bg=$(menu_bg "$1")
    shot=$(e2e_screenshot cursor) || return 1
    ! e2e_tool vertaa "$shot" "$bg" --alue $(( x + 10 )) $(( y + 3 )) 4 4 >/dev/null 2>&1
}
# Taps KEY until the cursor of menu BG is at (X, Y), at most TRIES times.
move_to() {
    local bg=$1 key=$2 x=$3 y=$4 i
    for i in $(seq "${5:-40}"); do
        cursor_at "$bg" "$x" "$y" && return 0
        tap "$key"
    done
    echo "      the cursor did not reach ($x, $y)"
    return 1
}
# To a row next to an end of menu BG: taps KEY1 to the end row (X1, Y1), where
# the cursor stops, then KEY2 to (X2, Y2). A tap that a slow machine lets two
# menu frames see moves two rows; then the way is taken again from the end.
move_from_end() {
    local bg=$1 k1=$2 x1=$3 y1=$4 k2=$5 x2=$6 y2=$7 a
    for a in 1 2 3; do
        move_to "$bg" "$k1" "$x1" "$y1" && move_to "$bg" "$k2" "$x2" "$y2" 4 && return 0
    done
    return 1
}
# True when the title of menu BG is on the screen.
on_menu() {
    local shot
    shot=$(e2e_screenshot title) || return 1
    e2e_tool vertaa "$shot" "$(menu_bg "$1")" --alue 170 30 300 40 >/dev/null 2>&1
}
# Taps Return on menu FROM until menu TO shows (TO "!": until FROM is gone).
# Return is tapped again only while FROM is still seen after a few seconds:
# once FROM has gone, the fades may take long on a busy machine, and a second
# Return reaching the next menu would act there.
confirm() {
    local from=$1 to=$2 i j
    for i in $(seq 10); do
        on_menu "$from" || break
        tap Return
        for j in $(seq 10); do
            on_menu "$from" || break
            sleep 0.3
        done
    done
    if on_menu "$from"; then echo "      Return did not leave the menu"; return 1; fi
    [ "$to" = "!" ] && return 0
    for i in $(seq 100); do
        on_menu "$to" && return 0
        e2e_running || { echo "      the game has left"; return 1; }
        sleep 0.3
    done
    echo "      Return did not lead where it should"
    return 1
}
MAIN=109 SETTINGS=4 PLAYERS=5
# True while the match runs at its full palette: player 1's score label
# (object 72 at (1, 1), drawn over everything) is exact. Not so in the fades
# and the menu.
match_on() {
    local shot
    shot=$(e2e_screenshot match_on) || return 1
    e2e_tool nakyy "$shot" "$KAARTO_RUN_DIR/sk.dat" 68 72 1 1 >"$E2E_TMP/match_on.txt" 2>&1
}
# Waits through the fade-in until the match runs.
match_running() {
    local i
    for i in $(seq 100); do
        match_on && return 0
        e2e_running || break
        sleep 0.3
    done
    echo "      the match is not seen running; the label: $(cat "$E2E_TMP/match_on.txt" 2>/dev/null)"
    return 1
}
main_settings() { move_from_end $MAIN Up 180 150 Down 200 190 && confirm $MAIN $SETTINGS; }
main_play() { move_to $MAIN Up 180 150 && confirm $MAIN ! && match_running; }
settings_players() { move_from_end $SETTINGS Down 240 410 Up 160 380 && confirm $SETTINGS $PLAYERS; }
settings_back() { move_to $SETTINGS Down 240 410 && confirm $SETTINGS $MAIN; }
players_back() { move_to $PLAYERS Down 240 335 && confirm $PLAYERS $SETTINGS; }
# A match ends on Esc: one short tap (match frames are 60 a second), so that
# the menu after the fade-out does not see it too and quit. Esc is tapped
# again only while the match is still seen running; once it is not, the fades
# may take long on a busy machine, and a second Esc reaching the menu would
# leave the game.
match_end() {
    local i
    match_running || return 1
    for i in $(seq 5); do
        match_on || break
        e2e_hold Escape 150
        sleep 2
    done
    echo "      Esc tapped $(( i - 1 )) times; the label: $(cat "$E2E_TMP/match_on.txt" 2>/dev/null)"
    for i in $(seq 100); do
        on_menu $MAIN && return 0
        e2e_running || { echo "      the game has left"; return 1; }
        sleep 0.3
    done
    return 1
}

# Esc on the network screen, tapped again only while the main menu has not
# come back for a good while: the screen reads its keys once a frame, and on a
# busy machine one short tap can fall between two frames, while a second Esc
# reaching the main menu would leave the game.
# The network screen keeps the main menu's title above its panel, so the
# title alone does not tell them apart: the panel must be gone from a patch
# of the background left of the menu's box, below its flying planes.
network_gone() {
    local shot
    shot=$(e2e_screenshot panel) || return 1
    e2e_tool vertaa "$shot" "$(menu_bg $MAIN)" --alue 60 240 40 20 >/dev/null 2>&1
}
leave_network() {
    local i k
    for i in $(seq 4); do
        tap Escape
        for k in $(seq 50); do
            on_menu $MAIN && network_gone && return 0
            e2e_running || return 1
            sleep 0.3
        done
    done
    return 1
}

# ---- nothing can be written
run="$E2E_TMP/readonly"
e2e_run_folder "$run"
printf '%s\n' 1 3 0 0 7 0 204 2 25 1 7 4 9 0 30 0 6 3 10 0 30 0 6 3 10 0 30 0 6 3 10 0 >"$run/vuoka.rsc"
cp "$run/vuoka.rsc" "$E2E_TMP/readonly.orig"
mkdir "$run/vuoka.rsc.uusi" "$run/snapshot.pcx"
chmod a-w "$run"
e2e_start_game "$run"
e2e_check "read-only: the game reaches the menu" e2e_wait_menu ro_menu 60
# Settings menu (second item), straight to its last row and back: the save fails.
e2e_check "read-only: into the settings menu" main_settings
e2e_check "read-only: out of it by its last row" settings_back
e2e_check "read-only: back in the main menu after the failed save" e2e_wait_menu ro_menu2 60
e2e_check "read-only: vuoka.rsc is left as it was" cmp "$E2E_TMP/readonly.orig" "$run/vuoka.rsc"
e2e_check "read-only: no stray file beside it" bash -c "[ \$(ls -A '$run' | wc -l) = 7 ]"
# A match with the snapshot key held: the snapshot cannot be written either.
e2e_check "read-only: a match starts" main_play
e2e_hold F1 800
e2e_check "read-only: the match goes on after a failed snapshot" e2e_running
e2e_check "read-only: Esc ends the match" match_end
e2e_check "read-only: the match ends to the menu" e2e_wait_menu ro_menu3 60
e2e_leave_with_escape 60
e2e_check "read-only: leaves with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "read-only: vuoka.rsc still as it was" cmp "$E2E_TMP/readonly.orig" "$run/vuoka.rsc"
chmod u+w "$run"

# ---- every key at once
run="$E2E_TMP/allkeys"
e2e_run_folder "$run"
e2e_start_game "$run"
e2e_check "all keys: the game reaches the menu" e2e_wait_menu keys_menu 60

# Main menu: everything but the confirms and V (they would start a modal screen).
hold_all 3 "${MENU_KEYS[@]}"
e2e_check "all keys: alive after the main menu" e2e_running
e2e_check "all keys: the main menu still draws" e2e_wait_menu keys_menu2 60

# The network screen (V): everything but the confirms, then Esc back.
tap v
hold_all 3 "${MENU_KEYS[@]}" v
e2e_check "all keys: alive after the network screen" e2e_running
e2e_screenshot keys_verkko >/dev/null
e2e_check "all keys: Esc leaves the network screen" leave_network
e2e_check "all keys: Esc leaves the network screen to the main menu" e2e_wait_menu keys_menu_verkko 60

# Settings menu: everything, confirms too.
e2e_check "all keys: into the settings menu" main_settings
hold_all 3 "${ALL_KEYS[@]}"
e2e_check "all keys: alive after the settings menu" e2e_running
e2e_check "all keys: into the player settings" settings_players
hold_all 3 "${ALL_KEYS[@]}"
e2e_check "all keys: alive after the player settings menu" e2e_running
e2e_screenshot keys_peliaset >/dev/null
e2e_check "all keys: back to the settings menu" players_back
e2e_check "all keys: back to the main menu" settings_back
e2e_check "all keys: back in the main menu" e2e_wait_menu keys_menu3 60

# A match: everything for four seconds, the snapshot key included.
e2e_check "all keys: a match starts" main_play
hold_all 4 "${ALL_KEYS[@]}"
e2e_check "all keys: alive after the match" e2e_running
e2e_check "all keys: the held F1 wrote snapshot.pcx" e2e_wait_file "$run/snapshot.pcx" 20
e2e_screenshot keys_match >/dev/null
e2e_check "all keys: Esc ends the match" match_end
e2e_check "all keys: the match ends to the menu" e2e_wait_menu keys_menu4 60
e2e_leave_with_escape 60
e2e_check "all keys: leaves with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "all keys: the farewell line is printed" grep -q KIITOS "$run.stdout"

e2e_finish
