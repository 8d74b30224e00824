#!/bin/bash
# The display modes on a 1920x1080 screen. A window at 2x, chosen in
# kaarto.cfg: a 1280x960 window whose every 2x2 block is one pixel of the
# game's 640x480 picture - the main menu, and a match frame equal to the
# snapshot.pcx of that same frame; the settings menu's mode choice resizes it
# (800x600 does not fit twice, so 1x) and back. The desktop full screen, chosen
# on the command line: the whole screen, the picture doubled at (320, 60) and
# black around it, and at 1x for 800x600 chosen in the settings menu; the
# 4:3 fit fills 1440x1080. In a Wayland session with
# nothing chosen, the desktop full screen. An option overrides the file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init display_modes
e2e_start_x 1920x1080x24
e2e_no_sound

RUN="$E2E_TMP/run"
SNAP="$RUN/snapshot.pcx"
# 640x480, 2 players, no bonus, sound off, end score 9, no translucency, 204, 2 clouds.
SETTINGS=(1 2 0 0 9 0 204 2)
CFG=$'# the window at 2x\n[naytto]\ntapa = ikkuna\nskaala = 2\n'

start() {  # game arguments
    e2e_run_folder "$RUN"
    e2e_settings "$RUN" "${SETTINGS[@]}"
    printf '%s' "$CFG" >"$RUN/kaarto.cfg"
    e2e_start_game "$RUN" "$@"
}

# Nothing but black outside X Y W H.
black_around() {
    local max
    max=$(convert "$1" -fill black -draw "rectangle $2,$3,$(( $2 + $4 - 1 )),$(( $3 + $5 - 1 ))" \
        -format '%[max]' info:)
    echo "brightest value outside the picture: $max"
    [ "$max" = 0 ]
}


# A match from the main menu, one of its frames compared with its
# snapshot.pcx, then Esc back to the menu. NAME WHERE X Y W H K; with black
# bars around the picture they are checked too.
match_round() {
    local name=$1 where=$2 x=$3 y=$4 w=$5 h=$6 k=$7
    e2e_check "Return on PELAA starts a match" menu_launch
    e2e_check "the match fades in" match_shown "$x" "$y" "$w" "$h" "$k"
    sleep 2
    e2e_check "a match frame $where: snapshot.pcx of the same frame, doubled" \
        e2e_frame_matches "$name" "$x" "$y" "$w" "$h" "$k"
    [ "$x$y" = 00 ] || e2e_check "black around it" black_around "$E2E_TMP/$name.ppm" "$x" "$y" "$w" "$h"
    e2e_hold Escape 150
    e2e_check "Esc ends the match; the main menu comes back" e2e_wait_menu "${name}_menu_again" 20
}

# The match has faded in: a frame saved and shown alike, with colour in it.
match_shown() {  # x y w h k
    local end=$(( $(date +%s) + 20 ))
    while [ "$(date +%s)" -le "$end" ]; do
        e2e_frame_matches match_start "$@" >/dev/null &&
            [ "$(convert "$FRAME_PPM" -format '%[max]' info:)" != 0 ] && return 0
        sleep 0.3
    done
    return 1
}

window_is() {  # WxH
    local i
    for i in $(seq 1 25); do
        e2e_find_window 5 && [ "${E2E_WIN_W}x$E2E_WIN_H" = "$1" ] && return 0
        sleep 0.2
    done
    echo "drawing window ${E2E_WIN_W}x$E2E_WIN_H"
    return 1
}

# Row 3 of the settings menu set to MODE and confirmed until the window is WxH.
choose_mode() {  # mode WxH
    local i
    menu_goto asetukset 3 && menu_set asetukset 3 "$1" || return 1
    for i in 1 2 3 4 5; do
        e2e_tap Return
        sleep 0.5
        window_is "$2" >/dev/null && return 0
    done
    window_is "$2"
}

# ---- the window at 2x, from kaarto.cfg
start
e2e_open_window
e2e_check "kaarto.cfg's window at 2x: a 1280x960 window" window_is 1280x960
E2E_SCALE=2
e2e_check "the main menu fills it, each pixel doubled" e2e_wait_menu window_menu 20
ppm=$(e2e_screenshot window_menu_whole)
e2e_check "every 2x2 block of the menu is one colour" e2e_blocks_whole "$ppm" 0 0 1280 960 2
match_round window_match "fills the window" 0 0 1280 960 2

e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "800x600 confirmed in the settings menu: the window becomes 800x600 (twice would not fit)" \
    choose_mode 2 800x600
E2E_SCALE=1
e2e_check "the settings menu is drawn centred in it at 1x" menu_wait_picture asetukset 10
e2e_check "640x480 confirmed: the window is 1280x960 again" choose_mode 1 1280x960
E2E_SCALE=2
e2e_check "the settings menu fills it doubled" \
    eval 'ppm=$(e2e_menu_shot settings_back) && menu_picture_ok asetukset "$ppm"'
e2e_screenshot window_settings >/dev/null
e2e_check "row 10 leads back to the main menu" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
e2e_leave_with_escape 20
e2e_check "Esc leaves the game with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "vuoka.rsc holds the settings as chosen" \
    e2e_rsc_is "$RUN/vuoka.rsc" "${SETTINGS[@]}" $(for k in 1 2 3 4; do echo 30 0 6 3 10 0; done)
e2e_check "kaarto.cfg is as it was written" eval 'diff <(printf "%s" "$CFG") "$RUN/kaarto.cfg"'

# ---- the desktop full screen, from the command line over kaarto.cfg
start --naytto tyopoyta
e2e_open_window
e2e_check "--naytto tyopoyta: the drawing window is the whole 1920x1080 screen" window_is 1920x1080
e2e_check "the main menu is drawn doubled, centred" e2e_wait_menu desktop_menu 20
ppm=$(e2e_screenshot desktop_menu_whole)
e2e_check "black around the 1280x960 picture at (320, 60)" black_around "$ppm" 320 60 1280 960
e2e_check "every 2x2 block of the menu is one colour" e2e_blocks_whole "$ppm" 320 60 1280 960 2
match_round desktop_match "at (320, 60)" 320 60 1280 960 2

# 800x600 in the settings menu: the same screen, the game's picture at 1x
# (1080 rows hold 600 once) with the 640x480 menu in its centre.
desktop_at_1x() {
    local i
    for i in 1 2 3 4 5; do
        e2e_tap Return
        sleep 0.5
        E2E_SCALE=1 menu_wait_picture asetukset 3 >/dev/null && return 0
    done
    E2E_SCALE=1 menu_wait_picture asetukset 3
}
e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "800x600 chosen on row 3" eval "menu_goto asetukset 3 && menu_set asetukset 3 2"
e2e_check "confirmed: the settings menu is drawn at 1x in the centre of the screen, black around" desktop_at_1x
e2e_check "the drawing window is still the whole screen" window_is 1920x1080
E2E_SCALE=1
e2e_check "row 10 leads back to the main menu" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
E2E_SCALE=2
e2e_leave_with_escape 20
e2e_check "Esc leaves the game with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

# ---- the 4:3 fit: 1440x1080 at (240, 0), 2.25 screen pixels to a game pixel
start --naytto=tyopoyta --kuvasuhde
e2e_open_window
E2E_SCALE=2.25
e2e_check "--kuvasuhde: the main menu fills 1440x1080, each screen pixel the game pixel it falls on" \
    e2e_wait_menu fit_menu 20
ppm=$(e2e_screenshot fit_menu_whole)
e2e_check "black around 1440x1080 at (240, 0)" black_around "$ppm" 240 0 1440 1080
e2e_stop_game
E2E_SCALE=1

# ---- a Wayland session with nothing chosen: the desktop full screen, as a
# window that asks the window manager for full screen (there is none here: it
# lies over the whole screen as it is)
managed_top_level() {
    local id
    id=$(xwininfo -root -tree | awk '/"kaarto": \("allegro" "Allegro"\)  1920x1080\+0\+0/ {print $1; exit}')
    [ -n "$id" ] || { echo "no 1920x1080 window of the game"; return 1; }
    xwininfo -id "$id" | grep 'Override Redirect State'
    xwininfo -id "$id" | grep -q 'Override Redirect State: no'
}
e2e_run_folder "$RUN"
e2e_settings "$RUN" "${SETTINGS[@]}"
export WAYLAND_DISPLAY=kaarto-e2e-none
e2e_start_game "$RUN"
unset WAYLAND_DISPLAY
e2e_open_window
E2E_SCALE=2
e2e_check "WAYLAND_DISPLAY set, nothing chosen: the drawing window is the whole 1920x1080 screen" window_is 1920x1080
e2e_check "inside the game's own top-level window, not one that bypasses the window manager" managed_top_level
e2e_check "the main menu is drawn doubled, centred" e2e_wait_menu wayland_menu 20
ppm=$(e2e_screenshot wayland_menu_whole)
e2e_check "black around the 1280x960 picture at (320, 60)" black_around "$ppm" 320 60 1280 960
e2e_stop_game
E2E_SCALE=1

# ---- an option over the file: the mode switch
start --naytto=vaihto
e2e_check "--naytto=vaihto over kaarto.cfg's window: the 640x480 mode switch" \
    eval 'e2e_find_window 20 && [ "${E2E_WIN_W}x$E2E_WIN_H" = 640x480 ] && e2e_wait_menu switch_menu 20 >/dev/null'
e2e_stop_game
e2e_finish
