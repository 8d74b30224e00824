#!/bin/bash
# The game in a window at 2x under a real window manager (openbox, started
# here): whenever the window's content is lost - covered by another window
# and uncovered (Expose), unmapped and mapped again, resized and back - the
# screen shows the game's picture again at once: the main menu exactly, and
# in a match the frame that snapshot.pcx saved. And in a match the picture
# moves on by itself: from the fade-in on and after each loss, with no key,
# click or pointer move that would wake the game's event handling.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init window_manager
command -v openbox >/dev/null || { echo "missing tool: openbox (scripts/install-deps.sh)" >&2; exit 1; }
e2e_start_x 1920x1080x24
e2e_no_sound

openbox --config-file /dev/null >"$E2E_TMP/openbox.log" 2>&1 &
e2e_beside $!
for i in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
e2e_check "the window manager runs" xprop -root _NET_SUPPORTING_WM_CHECK

RUN="$E2E_TMP/run"
e2e_run_folder "$RUN"
# 640x480, 2 players, no bonus, sound off, end score 99, no translucency, 204,
# no clouds: the two planes fly level in sight, never together off the field.
e2e_settings "$RUN" 1 2 0 0 99 0 204 0
printf '[naytto]\ntapa = ikkuna\nskaala = 2\n' >"$RUN/kaarto.cfg"
e2e_start_game "$RUN"
E2E_SCALE=2
e2e_open_window menu_start

# The game's own top-level window, inside the frame the window manager made.
TOP=$(xdotool search --class allegro 2>/dev/null | head -1)
managed() { [ -n "$TOP" ] && ! xwininfo -id "$TOP" -tree | grep -q 'Parent window id: .*(the root window)'; }
e2e_check "the window manager framed the game's window" managed

# Another window over the game's for a second, then gone.
cover() {
    xlogo -geometry 900x700+200+150 >/dev/null 2>&1 &
    local c=$!
    sleep 1
    kill "$c"
    wait "$c" 2>/dev/null
}
# The main menu exact again (its wavy help line and cursors aside).
menu_again() { e2e_find_window 5 && e2e_wait_menu "$1" 10; }

cover
e2e_check "covered by another window and uncovered: the menu again" menu_again menu_exposed

xdotool windowunmap --sync "$TOP"
sleep 0.5
xdotool windowmap --sync "$TOP"
e2e_check "unmapped and mapped again: the menu again" menu_again menu_remapped

xdotool windowsize --sync "$TOP" 700 500 2>/dev/null
sleep 0.5
xdotool windowsize --sync "$TOP" 1280 960 2>/dev/null
e2e_check "resized and back: the menu again" menu_again menu_resized

# Pictures of the drawing window a quarter of a second apart, taken without a
# key, a click or a pointer move: each differs from the one before (the
# planes flew on) and is whole, every 2x2 block one colour.
moves_on() {  # name
    local name=$1 i md5 prev="" ppm
    for i in 1 2 3 4 5 6 7 8; do
        ppm="$E2E_TMP/${name}_$i.ppm"
        xwd -silent -id "$E2E_WIN" | convert xwd:- -depth 8 "ppm:$ppm" || return 1
        md5=$(md5sum <"$ppm")
        if [ "$md5" = "$prev" ]; then
            convert "$ppm" "$E2E_SHOTS/${name}_still_$i.png"
            echo "picture $i is picture $((i - 1)) again"
            return 1
        fi
        prev=$md5
        sleep 0.25
    done
    convert "$ppm" "$E2E_SHOTS/$name.png"
    e2e_blocks_whole "$ppm" 0 0 1280 960 2
}

# A match: from its fade-in on the pictures move on; after each loss they
# move on again, and the screen shows, doubled, the very frame that
# snapshot.pcx saved a few frames later.
menu_launch
e2e_check "a match fading in and begun: the picture moves on" moves_on match_start
cover
e2e_check "a match covered and uncovered: the picture moves on" moves_on match_exposed_moving
e2e_check "a match covered and uncovered: the frame the game drew" e2e_frame_matches match_exposed 0 0 1280 960 2
xdotool windowunmap --sync "$TOP"
sleep 0.5
xdotool windowmap --sync "$TOP"
e2e_check "a match unmapped and mapped: the picture moves on" moves_on match_remapped_moving
e2e_check "a match unmapped and mapped: the frame the game drew" e2e_frame_matches match_remapped 0 0 1280 960 2
xdotool windowsize --sync "$TOP" 700 500 2>/dev/null
sleep 0.5
xdotool windowsize --sync "$TOP" 1280 960 2>/dev/null
e2e_check "a match resized and back: the picture moves on" moves_on match_resized_moving
xdotool windowminimize --sync "$TOP" 2>/dev/null
sleep 0.5
xdotool windowactivate --sync "$TOP" 2>/dev/null
for i in $(seq 1 50); do
    xwininfo -id "$E2E_WIN" 2>/dev/null | grep -q 'IsViewable' && break
    sleep 0.1
done
# Back where the whole window is on the screen (a picture of it needs that).
xdotool windowmove --sync "$TOP" 0 0 2>/dev/null
e2e_check "a match minimised and restored: the picture moves on" moves_on match_restored_moving

e2e_finish
