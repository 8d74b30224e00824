#!/bin/bash
# The game in a window at 2x under a real window manager (openbox, started
# here): whenever the window's content is lost - covered by another window
# and uncovered (Expose), unmapped and mapped again, resized and back - the
# screen shows the game's picture again at once: the main menu exactly, and
# in a match the frame that snapshot.pcx saved.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init window_manager
command -v openbox >/dev/null || { echo "missing tool: openbox (scripts/install-deps.sh)" >&2; exit 1; }
e2e_start_x 1920x1080x24
e2e_no_sound

openbox --config-file /dev/null >"$E2E_TMP/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; e2e_cleanup' EXIT
for i in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
e2e_check "the window manager runs" xprop -root _NET_SUPPORTING_WM_CHECK

RUN="$E2E_TMP/run"
e2e_run_folder "$RUN"
# 640x480, 2 players, no bonus, sound off, end score 99, no translucency, 204, 2 clouds.
e2e_settings "$RUN" 1 2 0 0 99 0 204 2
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

# A match: after each loss the screen shows, doubled, the very frame that
# snapshot.pcx saved a few frames later.
menu_launch
sleep 3
cover
e2e_check "a match covered and uncovered: the frame the game drew" e2e_frame_matches match_exposed 0 0 1280 960 2
xdotool windowunmap --sync "$TOP"
sleep 0.5
xdotool windowmap --sync "$TOP"
e2e_check "a match unmapped and mapped: the frame the game drew" e2e_frame_matches match_remapped 0 0 1280 960 2

e2e_finish
