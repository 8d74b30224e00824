# Shared helpers of the end-to-end tests: source this file from a *_test.sh.
#
# The real game binary runs under its own Xvfb, in a fresh run folder, and is
# driven with real key presses (XTEST through xdotool). Everything started
# here is ended by PID when the script exits.
#
#   e2e_init NAME                 temp folder, screenshot folder, exit trap
#   e2e_start_x [WxHxD]           own Xvfb (default 1024x768x24), exports DISPLAY
#   e2e_run_folder DIR            fresh run folder: kaarto, sk.dat, l.pcx, patches.dat copied in
#   e2e_capture_sound WAV         next e2e_start_game sends ALSA output to WAV (file plugin)
#   e2e_no_sound                  next e2e_start_game sees no sound device at all (ALSA config
#                                 without devices): the game's "no sound hardware" path
#   e2e_no_sound_capture          next e2e_start_game uses the machine's own ALSA set-up
#   e2e_start_game DIR [ARGS...]  starts ./kaarto ARGS in DIR; stdout/stderr to DIR.stdout / DIR.stderr
#   e2e_find_window [SECONDS]     waits for the drawing window; sets E2E_WIN, E2E_WIN_X/Y/W/H
#   e2e_open_window [MENU_SHOT]   waits 60 s for the drawing window (and with MENU_SHOT 60 s more
#                                 for the main menu); else records a failure, shows the game's
#                                 console output and ends the test
#   e2e_hold KEY [MS]             holds an X keysym (Return, Escape, Up, F1, Control_R ...) MS ms (300)
#   e2e_press KEY...              keydown of several keys (release with e2e_release)
#   e2e_release KEY...
#   e2e_screenshot NAME           PNG of the drawing window to $E2E_SHOTS/NAME.png, PPM beside it;
#                                 prints the PPM path
#   e2e_wait_menu NAME [SECONDS]  waits until the main menu (object 109, palette 68) is on screen
#                                 exactly, apart from the help line, its wavy copy and the cursors
#                                 (in the centre of the drawing window in the larger modes; drawn
#                                 E2E_SCALE times larger in the scaled display modes)
#   e2e_menu_reference            the main menu as e2e_wait_menu expects it: E2E_MENU_PCX, and
#                                 E2E_MENU_SKIP (options of the tool's vertaa) for what it leaves out
#   e2e_part PPM X Y W H K        the part X Y W H of a screenshot shrunk K times (one pixel of
#                                 each K x K block) to a PPM beside it; prints its path
#   e2e_blocks_whole PPM X Y W H K  every K x K block of that part is one colour
#   e2e_shows_snapshot PPM PCX X Y W H K  the part is PCX drawn K times larger
#   e2e_frame_matches NAME X Y W H K  with F1 held, the game stopped (SIGSTOP) shows at X Y W H
#                                 (K times larger) the frame its snapshot.pcx holds; a few tries;
#                                 sets FRAME_PPM and FRAME_PCX
#   e2e_wait_file FILE [SECONDS]  waits until FILE exists and is not empty
#   e2e_wait_line TEXT SECONDS FILE...  waits until every FILE has a line with TEXT (a grep
#                                 pattern); 1 when one has none by then
#   e2e_snapshot NAME [MS]        holds F1 MS ms (80) in a match and keeps the saved frame as
#                                 $E2E_TMP/NAME.pcx; sets E2E_SNAP (its path) and E2E_SNAP_T (time of
#                                 the key's release, seconds since the epoch); 1 when none came
#   e2e_p1_clear NAME [TRIES]     snapshots (e2e_snapshot NAME) until one shows player 1 flying right
#                                 at y 100 clear of the side edges (x 70..590); 1 when none did
#   e2e_shots_ahead SNAP          player 1 (flying right at y 100) has its shots streaming ahead of it
#   e2e_snapshot_clear NAME [TRIES]  after a fire switch-off: snapshots (e2e_snapshot NAME) until one
#                                 shows no shot in the sky, as the last shots run out in 26 frames
#                                 however slow the machine; 1 when none did (E2E_SNAP: the last)
#   e2e_no_shots SNAP             no shot pixel in the sky of a 640x480 snapshot
#   e2e_settings DIR GMOODI PELAAJIA BONUSKO AANET LOPPUPIST PILVLAPI LAPIMAARA PILVIA
#                                 writes DIR/vuoka.rsc with these and the default player blocks
#   e2e_wait_exit [SECONDS]       waits for the game to end; sets E2E_STATUS; 1 on timeout
#   e2e_leave_with_escape [SECONDS]  holds Esc (pressed again every 0.5 s) until the game ends;
#                                 sets E2E_STATUS; 1 on timeout
#   e2e_running                   true while the game runs
#   e2e_farewell_only             the game's console output is the farewell line and nothing else
#   e2e_rsc_is FILE VALUE...      FILE holds the VALUEs, one per line, and nothing else
#   e2e_sound_level WAV [FROM [TO]]  prints "samples peak rms" of captured sound (bytes FROM..TO)
#   e2e_file_size FILE            prints the size in bytes (0 when missing)
#   e2e_tool ARGS...              the picture/sound helper (kuvatyokalu)
#   e2e_check DESC CMD...         runs CMD; records pass or fail under DESC
#   e2e_fail DESC / e2e_pass DESC records a result
#   e2e_finish                    prints the summary; exit status 1 when anything failed
#
# More processes beside the game (the other machines of a network match, the
# test relay), ended by PID at the exit as the game is:
#
#   e2e_start_other DIR [ARGS...] starts ./kaarto ARGS in DIR as e2e_start_game does, beside the
#                                 game; sets E2E_OTHER_PID
#   e2e_start_host DIR [ARGS...]  e2e_start_game DIR ARGS --isannoi=PORT on a free port (five
#                                 tries, 10 s each for the game to say it hosts); sets E2E_PORT,
#                                 empty and status 1 when no try did
#   e2e_start_relay PORT OUT [ARGS...]  the test relay (kaarto_rele ARGS) in front of the host
#                                 on 127.0.0.1:PORT, its output to OUT; waits 10 s for its own
#                                 port; sets E2E_RELAY_PORT and E2E_RELAY_PID
#   e2e_beside PID                one more process the test started itself, ended as these are
#   e2e_reap PID                  waits for one of them to end (by itself, or after the test's
#                                 own signal); its exit status. It is not stopped again
#   e2e_stop_others               ends those still running (TERM, 5 s, then KILL)
#   e2e_top_windows               the games' top-level windows, one id a line, sorted
#   e2e_new_window BEFORE X [SECONDS]  waits (10 s) for a game window not among BEFORE (a list
#                                 from e2e_top_windows) and moves it to x X; prints its id,
#                                 nothing when none came
#
# Environment from CTest: KAARTO_RUN_DIR (binary, sk.dat, l.pcx, patches.dat),
# KAARTO_BUILD_DIR, KAARTO_SOURCE_DIR. E2E_KEEP=1 keeps the temp folder.

E2E_FAILS=0
E2E_PASSES=0
E2E_XVFB_PID=""
E2E_GAME_PID=""
E2E_OTHERS=""
E2E_ALSA_CONF=""
E2E_STATUS=""
E2E_FAREWELL="PELASIT JUURI VOZIRUVAVURIZ! KIITOS PELAAMISESTA!"

e2e_log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }

e2e_init() {
    E2E_NAME=$1
    : "${KAARTO_RUN_DIR:?KAARTO_RUN_DIR is not set (run through ctest)}"
    : "${KAARTO_BUILD_DIR:?KAARTO_BUILD_DIR is not set (run through ctest)}"
    E2E_TOOL="$KAARTO_BUILD_DIR/tests/e2e/tools/kuvatyokalu"
    for f in "$KAARTO_RUN_DIR/kaarto" "$KAARTO_RUN_DIR/sk.dat" "$KAARTO_RUN_DIR/l.pcx" "$E2E_TOOL"; do
        if [ ! -e "$f" ]; then
            echo "missing build product: $f" >&2
            exit 1
        fi
    done
    for t in Xvfb xdotool xwd xwininfo convert; do
        command -v "$t" >/dev/null || { echo "missing tool: $t (scripts/install-deps.sh)" >&2; exit 1; }
    done
    # The game runs on the test's own plain X server: a Wayland session of
    # the desktop the tests are started from would choose its display mode.
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
    # Under TMPDIR when it is set (tests/loaded.sh gives each run its own),
    # so that runs side by side never share a folder.
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-e2e-$E2E_NAME.XXXXXX")
    # The screenshots outlive the run, for a look afterwards; each run has a
    # folder of its own, so a run beside it never removes them.
    mkdir -p "${TMPDIR:-/tmp}/kaarto-e2e-shots"
    E2E_SHOTS=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-e2e-shots/$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
}

e2e_cleanup() {
    local rc=$?
    e2e_stop_others
    e2e_stop_game
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
        E2E_XVFB_PID=""
    fi
    if [ "${E2E_KEEP:-0}" = 1 ] || [ "$rc" -ne 0 ]; then
        echo "kept: $E2E_TMP (screenshots in $E2E_SHOTS)"
    else
        rm -rf "$E2E_TMP"
    fi
    exit "$rc"
}

# Ends a process the test started, by its PID: SIGTERM, then SIGKILL when it
# still runs after TENTHS tenths of a second.
e2e_end_pid() {
    local p=$1 i
    if kill -0 "$p" 2>/dev/null; then
        kill "$p" 2>/dev/null
        for i in $(seq 1 "$2"); do
            kill -0 "$p" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$p" 2>/dev/null
    fi
    wait "$p" 2>/dev/null
}

# Ends the game if it still runs (by its PID only).
e2e_stop_game() {
    if [ -n "$E2E_GAME_PID" ]; then
        # SIGTERM ends the game's loops; its shutdown may take a few
        # seconds on a busy machine before it would need SIGKILL.
        e2e_end_pid "$E2E_GAME_PID" 100
        E2E_GAME_PID=""
    fi
}

# Xvfb picks a free display number itself (-displayfd), so that servers
# started side by side never race for the same one, and writes it once it
# takes connections.
e2e_start_x() {
    local geometry=${1:-1024x768x24} n="" i
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
        3>"$E2E_TMP/xvfb.display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for i in $(seq 1 300); do
        n=$(tr -dc 0-9 <"$E2E_TMP/xvfb.display" 2>/dev/null)
        [ -n "$n" ] && break
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$n" ]; then
        export DISPLAY=":$n"
        for i in $(seq 1 100); do
            if xwininfo -root >/dev/null 2>&1; then
                e2e_log "Xvfb on $DISPLAY ($geometry)"
                return 0
            fi
            sleep 0.1
        done
    fi
    echo "Xvfb did not start (display '${n}')" >&2
    cat "$E2E_TMP/xvfb.log" >&2
    exit 1
}

# A run folder of its own, so that vuoka.rsc and snapshot.pcx land there.
# The binary is copied too: the MIDI synth looks for patches.dat beside it.
e2e_run_folder() {
    local dir=$1 f
    rm -rf "$dir"
    mkdir -p "$dir"
    for f in kaarto sk.dat l.pcx patches.dat; do
        [ -e "$KAARTO_RUN_DIR/$f" ] && cp "$KAARTO_RUN_DIR/$f" "$dir/"
    done
    return 0
}

# Allegro's ALSA driver opens the "default" PCM; the file plugin writes what it
# is given to a WAV file and passes it on to a null device, which takes data as
# fast as it comes. ALSA_CONFIG_PATH replaces the whole system configuration,
# so the file names every device it needs; the driver's mixer and MIDI lookups
# fail harmlessly.
e2e_capture_sound() {
    local wav=$1
    E2E_ALSA_CONF="$E2E_TMP/asound-$(basename "$wav").conf"
    cat >"$E2E_ALSA_CONF" <<EOF
pcm.!default {
    type file
    slave.pcm "kaarto_null"
    file "$wav"
    format "wav"
}
pcm.kaarto_null {
    type null
}
EOF
}

e2e_no_sound_capture() { E2E_ALSA_CONF=""; }

e2e_no_sound() {
    E2E_ALSA_CONF="$E2E_TMP/asound-none.conf"
    : >"$E2E_ALSA_CONF"
}

# ./kaarto ARGS in DIR in the background, with the sound of e2e_capture_sound
# and the like; $! is its PID.
e2e_spawn() {
    local dir=$1
    shift
    if [ -n "$E2E_ALSA_CONF" ]; then
        ( cd "$dir" && ALSA_CONFIG_PATH="$E2E_ALSA_CONF" exec ./kaarto "$@" ) >"$dir.stdout" 2>"$dir.stderr" &
    else
        ( cd "$dir" && exec ./kaarto "$@" ) >"$dir.stdout" 2>"$dir.stderr" &
    fi
}

e2e_start_game() {
    local dir=$1
    shift
    e2e_stop_game
    e2e_spawn "$dir" "$@"
    E2E_GAME_PID=$!
    E2E_GAME_DIR=$dir
    E2E_STATUS=""
    e2e_log "game started in $dir (pid $E2E_GAME_PID)"
}

e2e_running() { [ -n "$E2E_GAME_PID" ] && kill -0 "$E2E_GAME_PID" 2>/dev/null; }

# Allegro's full-screen X11 mode: a window the size of the X screen with the
# drawing window centred inside it. The drawing window is the child of the
# screen-sized window (or, in the window display mode, of the game's window).
e2e_find_window() {
    local timeout=${1:-15} end line root_wh
    end=$(( $(date +%s) + timeout ))
    root_wh=$(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
    while [ "$(date +%s)" -le "$end" ]; do
        # Full screen: a screen-sized window. A window of its own (the
        # window display mode): the game's top-level window, larger than the
        # 320x200 stand-in the full-screen driver leaves unmapped.
        # The child is tested first: on the desktop full screen it is
        # screen-sized too.
        line=$(xwininfo -root -tree 2>/dev/null | awk -v root="$root_wh" '
            want && /has no name/ { print; exit }
            $0 ~ "\\(\\)  " root "\\+0\\+0" { want = 1; next }
            /"kaarto": \("allegro" "Allegro"\)/ && $0 !~ /\)  320x200\+/ { want = 1; next }')
        if [ -n "$line" ]; then
            E2E_WIN=$(echo "$line" | awk '{print $1}')
            read -r E2E_WIN_W E2E_WIN_H E2E_WIN_X E2E_WIN_Y < <(echo "$line" |
                sed -E 's/.*\(\) +([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')
            E2E_ROOT_W=${root_wh%x*}
            E2E_ROOT_H=${root_wh#*x}
            # Keys go through XTEST to the window under the pointer (there is
            # no window manager to give focus), so keep the pointer on it.
            xdotool mousemove $(( E2E_WIN_X + E2E_WIN_W / 2 )) $(( E2E_WIN_Y + E2E_WIN_H / 2 )) 2>/dev/null
            return 0
        fi
        e2e_running || return 1
        sleep 0.2
    done
    return 1
}

# Held keys: the game reads the key array, so a key must stay down across at
# least two of its frames (menu frames are about 110 ms apart under Xvfb).
e2e_press() { xdotool keydown "$@" 2>/dev/null; }
e2e_release() { xdotool keyup "$@" 2>/dev/null; }
e2e_hold() {
    local k=$1 ms=${2:-300}
    xdotool keydown "$k" 2>/dev/null
    sleep "$(awk -v m="$ms" 'BEGIN{printf "%.3f", m / 1000}')"
    xdotool keyup "$k" 2>/dev/null
}

e2e_screenshot() {
    local name=$1
    e2e_find_window 5 || { echo "no drawing window for screenshot $name" >&2; return 1; }
    xwd -silent -id "$E2E_WIN" >"$E2E_TMP/$name.xwd" 2>/dev/null || return 1
    convert "xwd:$E2E_TMP/$name.xwd" "$E2E_SHOTS/$name.png" || return 1
    convert "$E2E_SHOTS/$name.png" -depth 8 "ppm:$E2E_TMP/$name.ppm" || return 1
    rm -f "$E2E_TMP/$name.xwd"
    echo "$E2E_TMP/$name.ppm"
}

# The box a sprite of object OBJ rotated about its centre at (X, Y) can cover.
e2e_rotated_box() {
    local w h r cx cy
    read -r w h < <("$E2E_TOOL" objektikoko "$KAARTO_RUN_DIR/sk.dat" "$1")
    r=$(awk -v w="$w" -v h="$h" 'BEGIN{printf "%d", sqrt(w*w + h*h) / 2 + 2}')
    cx=$(( $2 + w / 2 )); cy=$(( $3 + h / 2 ))
    echo "$(( cx - r )) $(( cy - r )) $(( 2 * r )) $(( 2 * r ))"
}

# In the larger screen modes the 640x480 menu picture is centred in the drawing
# window: the PPM of a screenshot is cut down to that part in place. In the
# scaled display modes each picture pixel is E2E_SCALE x E2E_SCALE screen
# pixels; one of each block is kept.
E2E_SCALE=1
e2e_menu_part() {
    local w h
    read -r w h < <("$E2E_TOOL" koko "$1")
    [ "$w" = 640 ] && [ "$h" = 480 ] && return 0
    convert "$1" -crop "$(e2e_menu_box "$w" "$h")" +repage \
        -sample "640x480!" -depth 8 "ppm:$1.part" && mv "$1.part" "$1"
}
# The crop geometry of the 640x480 menu picture drawn E2E_SCALE times larger
# (2, or 2.25 for the 4:3 fit on a 1080-row screen) centred in a W x H picture.
# -sample keeps the screen pixel nearest each block's centre, which in a
# nearest-neighbour picture at any scale is the game pixel itself.
e2e_menu_box() {
    awk -v w="$1" -v h="$2" -v k="$E2E_SCALE" 'BEGIN {
        pw = int(640 * k + 0.5); ph = int(480 * k + 0.5)
        printf "%dx%d+%d+%d", pw, ph, int((w - pw) / 2), int((h - ph) / 2) }'
}

# The main menu as drawn: object 109 at (0, 0) of the drawing window in palette
# 68 (centred in the window in the larger modes). Not compared: the help line on its black box (rows 0..11), its wavy copy
# (rows 431..466) and the spinning cursor planes of whichever item is selected.
# The palette fades in, so the picture is polled until it is exact.
# The main menu as expected (E2E_MENU_PCX) and what is not compared
# (E2E_MENU_SKIP, options of the tool's vertaa).
e2e_menu_reference() {
    local c
    E2E_MENU_PCX="$E2E_TMP/menu_expected.pcx"
    if [ ! -s "$E2E_MENU_PCX" ]; then
        "$E2E_TOOL" piirra "$KAARTO_RUN_DIR/sk.dat" 68 640 480 0 "$E2E_MENU_PCX" 109 0 0 || return 1
        convert "$E2E_MENU_PCX" "$E2E_SHOTS/menu_expected.png"
    fi
    E2E_MENU_SKIP=(--ohita 0 0 640 12 --ohita 0 431 640 36)
    for c in "111 180 150" "110 425 150" "111 200 190" "110 400 190" "111 180 230" "110 425 230"; do
        E2E_MENU_SKIP+=(--ohita $(e2e_rotated_box $c))
    done
}

e2e_wait_menu() {
    local name=$1 timeout=${2:-60} end ppm
    e2e_menu_reference || return 1
    end=$(( $(date +%s) + timeout ))
    while [ "$(date +%s)" -le "$end" ]; do
        ppm=$(e2e_screenshot "$name") &&
            e2e_menu_part "$ppm" &&
            "$E2E_TOOL" vertaa "$ppm" "$E2E_MENU_PCX" "${E2E_MENU_SKIP[@]}" --ero "$E2E_TMP/${name}_diff.ppm" \
                >"$E2E_TMP/$name.cmp" 2>&1 && { cat "$E2E_TMP/$name.cmp"; return 0; }
        e2e_running || break
        sleep 0.3
    done
    cat "$E2E_TMP/$name.cmp" 2>/dev/null
    convert "$E2E_TMP/${name}_diff.ppm" "$E2E_SHOTS/${name}_diff.png" 2>/dev/null
    return 1
}

# ---- the game's picture on the screen in the scaled display modes

# The part X Y W H of a screenshot, shrunk K times with one pixel kept of each
# K x K block, to a PPM beside it; prints its path.
e2e_part() {
    local ppm=$1 x=$2 y=$3 w=$4 h=$5 k=$6
    convert "$ppm" -crop "${w}x$h+$x+$y" +repage -sample "$(( w / k ))x$(( h / k ))!" -depth 8 "ppm:${ppm%.ppm}_part.ppm" &&
        echo "${ppm%.ppm}_part.ppm"
}

# Every K x K block of the part X Y W H is one colour: the part equals itself
# shrunk and blown up again by repeating pixels.
e2e_blocks_whole() {
    local ppm=$1 x=$2 y=$3 w=$4 h=$5 k=$6 small n
    small=$(e2e_part "$@") || return 1
    convert "$ppm" -crop "${w}x$h+$x+$y" +repage -depth 8 "ppm:${ppm%.ppm}_crop.ppm" &&
        convert "$small" -sample "${w}x$h!" -depth 8 "ppm:${ppm%.ppm}_blown.ppm" || return 1
    n=$(compare -metric AE "${ppm%.ppm}_crop.ppm" "${ppm%.ppm}_blown.ppm" null: 2>&1)
    echo "$n pixels differ from their block's repeated pixel"
    [ "$n" = 0 ]
}

# The game's picture at X Y W H of the screen is snapshot.pcx drawn K times
# larger: every block one colour, and the shrunk part equal to the file.
e2e_shows_snapshot() {
    local ppm=$1 pcx=$2 x=$3 y=$4 w=$5 h=$6 k=$7 small
    e2e_blocks_whole "$ppm" "$x" "$y" "$w" "$h" "$k" || return 1
    small=$(e2e_part "$ppm" "$x" "$y" "$w" "$h" "$k") || return 1
    e2e_tool vertaa "$small" "$pcx" --ero "$E2E_TMP/frame_diff.ppm"
}

# One frame on the screen and in snapshot.pcx: with F1 held the match saves
# each frame right after copying it to the screen, so the game stopped
# (SIGSTOP) shows the frame its file holds - unless it stopped between a copy
# and the save after it, or in the middle of a save; then another try.
# Sets FRAME_PPM and FRAME_PCX.
e2e_frame_matches() {  # name x y w h k
    local name=$1 i out SNAP="$E2E_GAME_DIR/snapshot.pcx"
    shift
    FRAME_PPM=""
    FRAME_PCX="$E2E_TMP/$name.pcx"
    for i in $(seq 1 8); do
        rm -f "$SNAP"
        e2e_press F1
        if e2e_wait_file "$SNAP" 5; then
            sleep 0.3
            kill -STOP "$E2E_GAME_PID"
            sleep 0.5  # the X server draws what it was sent
            FRAME_PPM=$(e2e_screenshot "$name")
            cp "$SNAP" "$FRAME_PCX"
            kill -CONT "$E2E_GAME_PID"
        fi
        e2e_release F1
        if [ -n "$FRAME_PPM" ] && out=$(e2e_shows_snapshot "$FRAME_PPM" "$FRAME_PCX" "$@" 2>&1); then
            convert "$FRAME_PCX" "$E2E_SHOTS/${name}_snapshot.png"
            echo "try $i: $out"
            return 0
        fi
        sleep 0.5
    done
    echo "$out"
    return 1
}

e2e_wait_file() {
    local f=$1 timeout=${2:-10} end
    end=$(( $(date +%s) + timeout ))
    while [ "$(date +%s)" -le "$end" ]; do
        [ -s "$f" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_wait_line() {
    local text=$1 tenths=$(( $2 * 10 )) i f all
    shift 2
    for i in $(seq 1 "$tenths"); do
        all=1
        for f in "$@"; do grep -q "$text" "$f" 2>/dev/null || { all=""; break; }; done
        [ -n "$all" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_snapshot() {
    local name=$1 ms=${2:-80} snap="$E2E_GAME_DIR/snapshot.pcx"
    E2E_SNAP=""
    rm -f "$snap"
    xdotool keydown F1 2>/dev/null
    sleep "$(awk -v m="$ms" 'BEGIN{printf "%.3f", m / 1000}')"
    E2E_SNAP_T=$(date +%s.%N)
    xdotool keyup F1 2>/dev/null
    e2e_wait_file "$snap" 3 || return 1
    sleep 0.05  # the frame after the release may still be writing it
    cp "$snap" "$E2E_TMP/$name.pcx" || return 1
    E2E_SNAP="$E2E_TMP/$name.pcx"
}

# Player blocks: endurance 30, model 0, speed 6, turn rate 3, range 10, no free points.
e2e_open_window() {
    if e2e_find_window 60 && { [ -z "$1" ] || e2e_wait_menu "$1" 60 >/dev/null; }; then
        return 0
    fi
    if [ -n "$1" ]; then e2e_fail "the game reaches its main menu"; else e2e_fail "the game opens its drawing window"; fi
    cat "$E2E_GAME_DIR.stdout" "$E2E_GAME_DIR.stderr"
    exit 1
}

e2e_farewell_only() { [ "$(cat "$E2E_GAME_DIR.stdout")" = "$E2E_FAREWELL" ]; }

e2e_rsc_is() {
    local f=$1
    shift
    diff <(printf '%s\n' "$@") "$f"
}

e2e_settings() {
    local dir=$1 k
    shift
    { printf '%s\n' "$@"; for k in 1 2 3 4; do printf '30\n0\n6\n3\n10\n0\n'; done; } >"$dir/vuoka.rsc"
}

e2e_wait_exit() {
    local timeout=${1:-60} end
    end=$(( $(date +%s) + timeout ))
    while e2e_running; do
        [ "$(date +%s)" -gt "$end" ] && return 1
        sleep 0.1
    done
    wait "$E2E_GAME_PID" 2>/dev/null
    E2E_STATUS=$?
    E2E_GAME_PID=""
    return 0
}

# Esc ends the menu and cuts the credits short. A key held across the mode
# switch of the shutdown may be dropped with the old window, so the key is
# pressed again every half second until the game is gone.
e2e_leave_with_escape() {
    local timeout=${1:-60} end
    end=$(( $(date +%s) + timeout ))
    while e2e_running && [ "$(date +%s)" -le "$end" ]; do
        e2e_press Escape
        sleep 0.5
        e2e_release Escape
    done
    e2e_wait_exit 10
}

e2e_tool() { "$E2E_TOOL" "$@"; }

e2e_file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Allegro's ALSA driver sends unsigned 16-bit samples (silence is 32768); the
# file plugin writes them under a WAV header that says signed, so read them as
# unsigned. The null device takes data faster than real time, so positions in
# the file are not seconds: mark them with e2e_file_size while the game runs.
e2e_sound_level() {
    local wav=$1 from=${2:-0} to=${3:--1}
    "$E2E_TOOL" aani "$wav" --u16 --alku "$from" --loppu "$to" | awk '{print $2, $4, $6}'
}

e2e_pass() { E2E_PASSES=$((E2E_PASSES + 1)); echo "PASS: $1"; }
e2e_fail() { E2E_FAILS=$((E2E_FAILS + 1)); echo "FAIL: $1"; }
# Two frames in which player 1 lies clear of the side edges: a plane wraps from
# beyond x 649 to -10, a shot from beyond 640 to 1, so next to the edges shots
# and plane are out of step. Shots live 26 frames (78 px of the plane's way):
# from x 70 on, every shot on screen was fired since the plane's last wrap, and
# up to x 590 none has reached the right edge.
e2e_p1_clear() {
    local name=$1 tries=${2:-14} k p1x
    for k in $(seq 1 "$tries"); do
        e2e_snapshot "$name" || continue
        read -r p1x _ < <(e2e_tool etsi "$E2E_SNAP" "$KAARTO_RUN_DIR/sk.dat" 77 68 0 95 616 105)
        [ "$p1x" -ge 70 ] && [ "$p1x" -le 590 ] && return 0
    done
    E2E_SNAP=""
    return 1
}

# Shots: single pixels of colour 2 on row 105 (plane y 100 + 5), ahead of player 1.
# Relative to the plane a shot gains 1.5 px a frame (4.5 against 3) from 10 px
# ahead, and lives 26 frames: it lies 11..48 px right of the plane's x. One
# leaves every 3 frames, now and then after 4 (its record still in flight), so
# neighbours lie 4.5 px apart (4 or 5 on the screen), now and then 6.
e2e_shots_ahead() {  # snapshot
    local px py fit n x y off bad=0 row=0 list="" offs=() gaps="" i
    [ -s "$1" ] || { echo "no frame with player 1 clear of the edges"; return 1; }
    read -r px py fit < <(e2e_tool etsi "$1" "$KAARTO_RUN_DIR/sk.dat" 77 68 0 95 616 105)
    awk -v f="$fit" -v y="$py" 'BEGIN{exit !(f >= 0.95 && y == 100)}' || { echo "player 1 not found ($px,$py fit $fit)"; return 1; }
    { read -r n; while read -r x y; do
        off=$((x - px))
        list+=" $x,$y"
        if [ "$y" = 105 ] && [ "$off" -ge 11 ] && [ "$off" -le 48 ]; then
            row=$((row + 1)); offs+=("$off")
        else
            bad=$((bad + 1))
        fi
    done; } < <(e2e_tool etsi-vari "$1" 2 --alue 0 25 640 406)
    mapfile -t offs < <(printf '%s\n' "${offs[@]}" | sort -n)
    for i in $(seq 1 $(( ${#offs[@]} - 1 ))); do
        gaps+=" $(( offs[i] - offs[i - 1] ))"
        [ $(( offs[i] - offs[i - 1] )) -ge 4 ] && [ $(( offs[i] - offs[i - 1] )) -le 6 ] || bad=$((bad + 1))
    done
    echo "player 1 at $px,$py; colour 2 in the sky at$list: $row ahead of it, apart by$gaps; $bad out of place"
    [ "$row" -ge 4 ] && [ "$bad" = 0 ]
}

e2e_snapshot_clear() {
    local k
    for k in $(seq 1 "${2:-8}"); do
        e2e_snapshot "$1" || continue
        e2e_no_shots "$E2E_SNAP" >/dev/null && return 0
    done
    return 1
}

e2e_no_shots() {  # snapshot
    local n
    n=$(e2e_tool etsi-vari "$1" 2 --alue 0 25 640 406 | head -1)
    echo "$n pixels of colour 2 in the sky"
    [ "$n" = 0 ]
}

e2e_check() {
    local desc=$1 out
    shift
    if out=$("$@" 2>&1); then
        e2e_pass "$desc"
    else
        e2e_fail "$desc"
    fi
    [ -n "$out" ] && printf '      %s\n' "$out"
    return 0
}

e2e_finish() {
    echo "$E2E_NAME: $E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}

# ---- menus stepped one frame at a time
#
#   e2e_tap KEY [MS]              a press shorter than a menu frame (60 ms), then 150 ms for the
#                                 frame to show: acts at most once, and may be missed, so check
#                                 its effect and tap again
#   e2e_menu_shot NAME            screenshot; prints a PPM of the 640x480 menu picture, which is
#                                 centred in the drawing window whatever the screen mode (E2E_SCALE
#                                 as for e2e_wait_menu)
#   e2e_help_line PPM TEXT...     prints which of the help lines TEXT (given as "SHIFT TEXT": the
#                                 line drawn at td + SHIFT, 2) the menu picture shows, 1-based;
#                                 0 and status 1 for none
#   e2e_menu_value PPM BG X Y W H CAND...  prints which object CAND (- for nothing) drawn at (X, Y)
#                                 over background object BG the area X,Y,W,H shows; status 1 for none
#
# A held key acts once per menu frame (about 110 ms apart), so a step is one
# short tap whose effect is seen on the screen before the next.

E2E_TD=210  # the help lines' base column

e2e_tap() {
    local k=$1 ms=${2:-60}
    xdotool keydown "$k" 2>/dev/null
    sleep "$(awk -v m="$ms" 'BEGIN{printf "%.3f", m / 1000}')"
    xdotool keyup "$k" 2>/dev/null
    sleep 0.15
}

e2e_menu_shot() {
    local name=$1 ppm w h
    ppm=$(e2e_screenshot "$name") || return 1
    # The window's size from the picture: $(...) keeps E2E_WIN_W of the subshell.
    read -r w h < <("$E2E_TOOL" koko "$ppm")
    if [ "$w" = 640 ] && [ "$h" = 480 ]; then
        echo "$ppm"
        return 0
    fi
    convert "$ppm" -crop "$(e2e_menu_box "$w" "$h")" +repage \
        -sample "640x480!" "ppm:$E2E_TMP/${name}_menu.ppm" || return 1
    echo "$E2E_TMP/${name}_menu.ppm"
}

e2e_help_line() {
    local ppm=$1 a=() l
    shift
    for l in "$@"; do
        a+=("$(( E2E_TD + ${l%% *} ))" "${l#* }")
    done
    "$E2E_TOOL" tunnista-teksti "$ppm" "$KAARTO_RUN_DIR/sk.dat" 68 2 255 "${a[@]}"
}

e2e_menu_value() {
    local ppm=$1
    shift
    "$E2E_TOOL" tunnista "$ppm" "$KAARTO_RUN_DIR/sk.dat" 68 "$@"
}

# ---- more processes beside the game: other machines, the relay

e2e_beside() { E2E_OTHERS="$E2E_OTHERS $1"; }

e2e_start_other() {
    e2e_spawn "$@"
    E2E_OTHER_PID=$!
    e2e_beside "$E2E_OTHER_PID"
}

# Another run may hold a port: each try takes another.
e2e_start_host() {
    local dir=$1 try p i
    shift
    E2E_PORT=""
    for try in 1 2 3 4 5; do
        p=$(( 20000 + (RANDOM * 7 + try * 131) % 30000 ))
        e2e_start_game "$dir" "$@" --isannoi=$p
        for i in $(seq 1 100); do
            grep -q "isännöidään porttia $p" "$dir.stdout" 2>/dev/null && { E2E_PORT=$p; return 0; }
            e2e_running || break
            sleep 0.1
        done
        e2e_stop_game
    done
    return 1
}

e2e_start_relay() {
    local port=$1 out=$2 file="$E2E_TMP/releportti"
    shift 2
    rm -f "$file"
    "$KAARTO_BUILD_DIR/kaarto_rele" --kuuntele 0 --portti-tiedosto "$file" --isanta "127.0.0.1:$port" \
        "$@" >"$out" 2>&1 &
    E2E_RELAY_PID=$!
    e2e_beside "$E2E_RELAY_PID"
    e2e_wait_file "$file" 10
    E2E_RELAY_PORT=$(cat "$file" 2>/dev/null)
}

e2e_reap() {
    local p=$1 rc q rest=""
    wait "$p"
    rc=$?
    for q in $E2E_OTHERS; do [ "$q" = "$p" ] || rest="$rest $q"; done
    E2E_OTHERS=$rest
    return "$rc"
}

e2e_stop_others() {
    local p
    for p in $E2E_OTHERS; do e2e_end_pid "$p" 50; done
    E2E_OTHERS=""
}

e2e_top_windows() { xwininfo -root -children 2>/dev/null | awk '/"kaarto"/{print $1}' | sort; }

e2e_new_window() {
    local before=$1 x=$2 i w=""
    for i in $(seq 1 $(( ${3:-10} * 10 ))); do
        w=$(comm -13 <(echo "$before") <(e2e_top_windows) | head -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] && xdotool windowmove "$w" "$x" 0 2>/dev/null
    echo "$w"
}
