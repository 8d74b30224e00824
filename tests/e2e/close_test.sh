#!/bin/bash
# Closing the game from outside: the window manager's delete-window message
# (what its close button sends; here from a few lines of X client code) and
# SIGTERM/SIGINT end the game from the main menu, the settings menus and a
# match with status 0 and the farewell line, without the credits (they last
# 36 seconds of frames, paced by the clock, so an end sooner than that had
# none), no signal message and no core. Closed inside the settings menus, the settings are
# saved as leaving those menus saves them; elsewhere vuoka.rsc stays as it was.
# The screen is a desktop's 1920x1080; the specified full-screen mode and the
# window mode at 2x (where the close button matters most) are both closed.
# A SIGTERM that comes while Allegro itself starts up ends the game as cleanly;
# the X server gone under it ends it at once instead of leaving it hung.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init close
e2e_start_x 1920x1080x24
e2e_capture_sound "$E2E_TMP/sound.wav"  # a sound device, so the console shows only the farewell
CLOSE="$KAARTO_BUILD_DIR/tests/e2e/tools/sulje_ikkuna"
[ -x "$CLOSE" ] || { echo "missing build product: $CLOSE" >&2; exit 1; }
[ -e "$KAARTO_BUILD_DIR/tests/e2e/tools/libalkusignaali.so" ] || { echo "missing build product: libalkusignaali.so" >&2; exit 1; }

# 640x480, 2 players, bonus on, sound off, end score 9, no translucency, solidity 204, 3 clouds.
SETTINGS=(1 2 1 0 9 0 204 3)

# start NAME [GAME ARGS...]
start() {
    local name=$1
    shift
    RUN="$E2E_TMP/$name"
    e2e_run_folder "$RUN"
    e2e_settings "$RUN" "${SETTINGS[@]}"
    cp "$RUN/vuoka.rsc" "$E2E_TMP/$name.before"
    e2e_start_game "$RUN" "$@"
    e2e_open_window "${name}_menu"
}

# Sends the close (WINDOW, TERM or INT) and checks how the game ended.
close_and_check() {
    local what=$1 how=$2
    case $how in
    WINDOW) e2e_check "$what: the delete-window message reaches a window of the game" "$CLOSE" ;;
    *) kill -"$how" "$E2E_GAME_PID" ;;
    esac
    local t0=$(date +%s.%N) took
    if ! e2e_wait_exit 90; then
        e2e_fail "$what: the game ends after the close"
        return
    fi
    took=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b - a}')
    # A busy machine only makes the end later; the credits alone would take 36 s.
    e2e_check "$what: the game ends without the credits (${took}s after the close)" \
        awk -v t="$took" 'BEGIN{exit !(t < 33)}'
    e2e_check "$what: exit status 0 (got $E2E_STATUS)" [ "$E2E_STATUS" = 0 ]
    e2e_check "$what: the farewell line is all the console shows" e2e_farewell_only
    e2e_check "$what: no signal message from the library" \
        eval "! grep -E 'Shutting down|Aborted|core' '$E2E_GAME_DIR.stderr'"
}

# F1 is read in the match's frames only (after the fade-in): a snapshot shows
# that they run.
match_runs() {
    local i
    for i in $(seq 1 10); do
        e2e_snapshot "$1" 300 && return 0
    done
    return 1
}

rsc_unchanged() { cmp "$E2E_TMP/$1.before" "$E2E_TMP/$1/vuoka.rsc"; }

# ---- main menu, closed from the window
start main
close_and_check "main menu, window closed" WINDOW
e2e_check "main menu: vuoka.rsc untouched" rsc_unchanged main

# In the settings menu of a game started with NAME and ARGS: 3 players set,
# then the window closed; the 3 players must be saved. LABEL heads the checks;
# SIZE is the window's expected size, or - for the mode switch's.
close_in_settings() {
    local label=$1 size=$2 name=$3
    shift 3
    start "$name" "$@"
    [ "$size" = - ] ||
        e2e_check "${label}the window is $size (got ${E2E_WIN_W}x$E2E_WIN_H)" [ "${E2E_WIN_W}x$E2E_WIN_H" = "$size" ]
    e2e_check "${label}the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
    e2e_check "${label}Right on row 1 gives 3 players" menu_set asetukset 1 3
    e2e_screenshot "${name}_before_close" >/dev/null
    close_and_check "${label}settings menu, window closed" WINDOW
    e2e_check "${label}vuoka.rsc holds the 3 players" \
        e2e_rsc_is "$RUN/vuoka.rsc" 1 3 1 0 9 0 204 3 $(for k in 1 2 3 4; do echo 30 0 6 3 10 0; done)
}

# ---- settings menu: 3 players set, then the window closed
close_in_settings "" - settings

# ---- the same in the window display mode at 2x: the window's close button
E2E_SCALE=2
close_in_settings "window mode: " 1280x960 settings_window --naytto=ikkuna --skaala=2
E2E_SCALE=1

# ---- player settings menu: player 1's endurance up to 40, then SIGTERM
start player_settings
e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "row 9 is reached" menu_goto asetukset 9
e2e_check "the player settings open" menu_confirm asetukset 9 peliaset 1
e2e_check "row 2 is reached" menu_goto peliaset 2
e2e_check "Right on row 2 gives endurance 40" menu_set peliaset 2 40
close_and_check "player settings menu, SIGTERM" TERM
e2e_check "player settings: vuoka.rsc holds player 1's endurance 40" \
    e2e_rsc_is "$RUN/vuoka.rsc" "${SETTINGS[@]}" 40 0 6 3 10 0 $(for k in 2 3 4; do echo 30 0 6 3 10 0; done)

# ---- a match, closed from the window, and another ended by SIGINT
for how in WINDOW INT; do
    start "match_$how"
    e2e_check "a match starts ($how)" menu_launch
    e2e_check "the match runs: F1 writes snapshot.pcx ($how)" match_runs "match_$how"
    [ -n "$E2E_SNAP" ] && convert "$E2E_SNAP" "$E2E_SHOTS/match_$how.png"
    close_and_check "match, $how" "$how"
    e2e_check "match ($how): vuoka.rsc untouched" rsc_unchanged "match_$how"
done

# ---- SIGTERM while Allegro starts up, sent from inside allegro_init by a
# preloaded library: it must wait for the game's own handler, not meet
# Allegro's, which shuts the library down inside the signal and aborts when
# the library is busy.
SHIM="$KAARTO_BUILD_DIR/tests/e2e/tools/libalkusignaali.so"
RUN="$E2E_TMP/startup_term"
e2e_run_folder "$RUN"
e2e_settings "$RUN" "${SETTINGS[@]}"
LD_PRELOAD="$SHIM" e2e_start_game "$RUN"
if e2e_wait_exit 90; then
    e2e_check "SIGTERM in Allegro's start-up: exit status 0 (got $E2E_STATUS)" [ "$E2E_STATUS" = 0 ]
    e2e_check "SIGTERM in Allegro's start-up: the farewell line is all the console shows" e2e_farewell_only
    e2e_check "SIGTERM in Allegro's start-up: no signal message from the library" \
        eval "! grep -E 'Shutting down|Aborted|core' '$RUN.stderr'"
else
    e2e_fail "SIGTERM in Allegro's start-up: the game ends by itself"
fi

# ---- the main menu and SIGINT (Ctrl+C in the terminal)
start main_int
close_and_check "main menu, SIGINT" INT
e2e_check "main menu, SIGINT: vuoka.rsc untouched" rsc_unchanged main_int

# ---- the X server gone under the game (closed or crashed; the last case, as
# it takes the test's server): the game ends by itself, neither hanging in
# Allegro's exit nor aborting, with status 1 and a line saying why.
start x_gone
kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null
E2E_XVFB_PID=""
if e2e_wait_exit 60; then
    e2e_check "X server gone: exit status 1 (got $E2E_STATUS)" [ "$E2E_STATUS" = 1 ]
    e2e_check "X server gone: the console says the connection broke" \
        grep -q "yhteys X-palvelimeen katkesi" "$E2E_GAME_DIR.stderr"
else
    e2e_fail "X server gone: the game ends by itself within 60 s"
fi

e2e_finish
