#!/bin/bash
# The 1024x768 mode: chosen on row 3 of the settings menu it waits for a
# confirm, then the screen switches and the 640x480 menus are drawn centred at
# (192, 144) on black; a match then fills the whole 1024x768 screen with its
# painted background (object 102). Esc ends the match and the game leaves
# cleanly from the larger mode. The X screen is larger than every mode, so the
# drawing window is the mode's size wherever Allegro puts it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init mode_1024
e2e_start_x 1280x1024x24

RUN="$E2E_TMP/run"
RSC="$RUN/vuoka.rsc"
SK="$KAARTO_RUN_DIR/sk.dat"
e2e_run_folder "$RUN"
e2e_capture_sound "$E2E_TMP/sound.wav"
e2e_start_game "$RUN"
e2e_open_window menu_start
shot_size() { e2e_tool koko "$1" | tr ' ' x; }

# ---- choose 1024x768: nothing happens before a confirm
e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "row 3 is reached" menu_goto asetukset 3
e2e_check "Right on row 3 shows 800x600, then 1024x768" \
    eval "menu_set asetukset 3 2 && menu_set asetukset 3 3"
ppm=$(e2e_screenshot chosen)
e2e_check "the screen stays 640x480 until a confirm (window $(shot_size "$ppm"))" [ "$(shot_size "$ppm")" = 640x480 ]

# A confirm on row 3 only applies the mode; it is repeated if the tap is missed.
for i in 1 2 3 4 5; do
    e2e_tap Return
    sleep 0.5
    ppm=$(e2e_screenshot settings_1024)
    [ "$(shot_size "$ppm")" = 1024x768 ] && break
done
e2e_check "Return switches the screen to 1024x768 (window $(shot_size "$ppm"))" [ "$(shot_size "$ppm")" = 1024x768 ]
e2e_check "the settings menu (object 4) is drawn at (192, 144) on black" menu_picture_ok asetukset "$ppm"
e2e_check "the menu still shows row 3 selected with 1024x768, and its other values" \
    eval "menu_look && [ \"\$(menu_row asetukset \"\$MENU_LAST\")\" = 3 ] &&
        [ \"\$(menu_value asetukset 3 \"\$MENU_LAST\")\" = 3 ] && [ \"\$(menu_value asetukset 1 \"\$MENU_LAST\")\" = 2 ] &&
        [ \"\$(menu_value asetukset 7 \"\$MENU_LAST\")\" = 9 ]"
e2e_check "row 10 leaves the settings for the main menu" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
ppm=$(e2e_screenshot main_1024)
e2e_check "the main menu (object 109) is drawn at (192, 144) on black" menu_picture_ok main "$ppm"
e2e_check "vuoka.rsc saves mode 3" eval "e2e_wait_file '$RSC' 20 && [ \"\$(head -1 '$RSC')\" = 3 ]"

# ---- a match at 1024x768
e2e_tool piirra "$SK" 68 1024 768 0 "$E2E_TMP/bg102.pcx" 102 0 0
convert "$E2E_TMP/bg102.pcx" "$E2E_SHOTS/bg102_expected.png"
# Object 102 is the whole background; planes, shots, clouds, bars and the score
# line lie over it. A cloud's top row is at most 567 and it is at most 118 rows
# high, so nothing of it reaches row 685; the planes start high, so the lowest
# 83 rows (685..767) show the picture alone early in the match.
match_bg_ok() {
    e2e_tool nakyy "$1" "$SK" 68 102 0 0 0.9 &&
        e2e_tool vertaa "$1" "$E2E_TMP/bg102.pcx" --alue 0 685 1024 83 --ero "$E2E_TMP/ground_diff.ppm"
}
match_shown() {
    local end=$(( $(date +%s) + $1 )) ppm
    while [ "$(date +%s)" -le "$end" ]; do
        ppm=$(e2e_screenshot match) && [ "$(shot_size "$ppm")" = 1024x768 ] && match_bg_ok "$ppm" >/dev/null && return 0
        sleep 0.2
    done
    return 1
}
start_match() {
    menu_launch || return 1
    match_shown 60
}
e2e_check "Return on item 1 starts a match that fills 1024x768 with object 102" start_match
ppm="$E2E_TMP/match.ppm"
e2e_check "the match screen is 1024x768" [ "$(shot_size "$ppm")" = 1024x768 ]
e2e_check "object 102 shows, its sky painted (90% of it visible)" e2e_tool nakyy "$ppm" "$SK" 68 102 0 0 0.9
e2e_check "its lowest 83 rows show the ground of object 102 exactly" \
    e2e_tool vertaa "$ppm" "$E2E_TMP/bg102.pcx" --alue 0 685 1024 83
rm -f "$RUN/snapshot.pcx"
e2e_hold F1 100
if e2e_wait_file "$RUN/snapshot.pcx" 20; then
    sleep 0.2
    cp "$RUN/snapshot.pcx" "$E2E_TMP/snapshot.pcx"
    convert "$E2E_TMP/snapshot.pcx" "$E2E_SHOTS/snapshot.png"
    e2e_check "snapshot.pcx is 1024x768" [ "$(e2e_tool koko "$E2E_TMP/snapshot.pcx")" = "1024 768" ]
    e2e_check "snapshot.pcx shows object 102" e2e_tool nakyy "$E2E_TMP/snapshot.pcx" "$SK" 68 102 0 0 0.9
else
    e2e_fail "F1 writes snapshot.pcx"
fi

# ---- Esc ends the match; the menu comes back centred; Esc leaves the game
e2e_hold Escape 150
e2e_check "Esc ends the match and the main menu comes back at (192, 144)" menu_wait_picture main 60
e2e_check "the game still runs" e2e_running
e2e_leave_with_escape 60
e2e_check "exit status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "the farewell line is all the console shows" \
    e2e_farewell_only
EXPECTED="3 2 1 1 9 0 204 3
30 0 6 3 10 0
30 0 6 3 10 0
30 0 6 3 10 0
30 0 6 3 10 0"
e2e_check "vuoka.rsc holds mode 3 and the defaults" e2e_rsc_is "$RSC" $EXPECTED
e2e_finish
