#!/bin/bash
# The installed game: cmake --install into a staging folder (DESTDIR) with the
# prefix /usr, the installed binary started from a folder of no game with HOME
# (or XDG_DATA_HOME) pointing at scratch folders. It reaches the main menu with
# its data from the installed data folder and the tune playing (patches.dat
# found there), makes the user's folder and keeps vuoka.rsc and snapshot.pcx in
# it, leaving the start folder empty. --kansio still chooses where to play; a
# user's folder that cannot be made stops it with a message. `make uninstall`
# then removes every installed file and leaves the user's folders alone.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menus.sh"
e2e_init install
e2e_start_x 1920x1080x24
: "${KAARTO_SOURCE_DIR:?KAARTO_SOURCE_DIR is not set (run through ctest)}"

DEST="$E2E_TMP/dest"
PREFIX=/usr
INSTALLED=(bin/kaarto share/kaarto/sk.dat share/kaarto/l.pcx share/kaarto/patches.dat
    share/applications/kaarto.desktop share/icons/hicolor/48x48/apps/kaarto.png
    share/icons/hicolor/128x128/apps/kaarto.png share/man/man6/kaarto.6)

e2e_check "cmake --install with DESTDIR and prefix /usr succeeds" \
    eval "DESTDIR='$DEST' cmake --install '$KAARTO_BUILD_DIR' --prefix $PREFIX >'$E2E_TMP/install.log' 2>&1"
for f in "${INSTALLED[@]}"; do
    e2e_check "installed: $PREFIX/$f" [ -s "$DEST$PREFIX/$f" ]
done
e2e_check "the installed binary is executable" [ -x "$DEST$PREFIX/bin/kaarto" ]
for f in sk.dat l.pcx patches.dat; do
    e2e_check "installed $f is the built one" cmp "$KAARTO_RUN_DIR/$f" "$DEST$PREFIX/share/kaarto/$f"
done
DESKTOP="$DEST$PREFIX/share/applications/kaarto.desktop"
e2e_check "the desktop entry starts kaarto with its icon" \
    eval "grep -qx 'Exec=kaarto' '$DESKTOP' && grep -qx 'Icon=kaarto' '$DESKTOP' &&
          grep -qx 'Type=Application' '$DESKTOP' && grep -qx 'Categories=Game;ActionGame;' '$DESKTOP'"
e2e_check "the desktop entry passes desktop-file-validate" desktop-file-validate "$DESKTOP"
for k in 48 128; do
    e2e_check "the ${k}x$k icon is a ${k}x$k PNG with see-through corners" eval \
        "[ \"\$(identify -format '%m %wx%h' '$DEST$PREFIX/share/icons/hicolor/${k}x$k/apps/kaarto.png')\" = 'PNG ${k}x$k' ] &&
         [ \"\$(convert '$DEST$PREFIX/share/icons/hicolor/${k}x$k/apps/kaarto.png' -format '%[fx:p{0,0}.a] %[fx:p{$((k / 2)),$((k / 2))}.a]' info:)\" = '0 1' ]"
done
e2e_check "the manual page formats without warnings" \
    eval "groff -k -man -Tutf8 -ww -z '$DEST$PREFIX/share/man/man6/kaarto.6' 2>'$E2E_TMP/man.log' && [ ! -s '$E2E_TMP/man.log' ]"
cat "$E2E_TMP/man.log" 2>/dev/null
e2e_check "the manual page names the data folder of prefix $PREFIX" \
    eval "grep -q '^.I $PREFIX/share/kaarto/sk.dat\$' '$DEST$PREFIX/share/man/man6/kaarto.6' &&
          ! grep -q '@DATAKANSIO@\|/usr/local' '$DEST$PREFIX/share/man/man6/kaarto.6'"

# Starts binary $1 in folder $2 with the environment after it and the
# arguments after "--"; its console output goes to $2.stdout / $2.stderr.
start_binary() {
    local bin=$1 dir=$2 envs=() args=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    args=("$@")
    e2e_stop_game
    mkdir -p "$dir"
    ( cd "$dir" && exec env -u XDG_DATA_HOME ALSA_CONFIG_PATH="$E2E_ALSA_CONF" "${envs[@]}" \
        "$bin" "${args[@]}" ) >"$dir.stdout" 2>"$dir.stderr" &
    E2E_GAME_PID=$!
    E2E_GAME_DIR=$dir
    E2E_STATUS=""
    e2e_log "$bin started in $dir (pid $E2E_GAME_PID)"
}
start_installed() { start_binary "$DEST$PREFIX/bin/kaarto" "$@"; }

leave() {
    e2e_leave_with_escape 20
    e2e_check "$1: the game ends with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
}

# ---- first start: HOME only, from a folder of no game
HOME1="$E2E_TMP/home1"
OWN1="$HOME1/.local/share/kaarto"
ELSEWHERE="$E2E_TMP/elsewhere"
mkdir -p "$HOME1"
WAV="$E2E_TMP/sound.wav"
e2e_capture_sound "$WAV"
start_installed "$ELSEWHERE" HOME="$HOME1"
e2e_open_window home_menu
e2e_pass "HOME: the installed game reaches its main menu"
e2e_check "HOME: the user's folder ~/.local/share/kaarto is made" [ -d "$OWN1" ]
from=$(e2e_file_size "$WAV")
sleep 4
to=$(e2e_file_size "$WAV")
read -r n peak rms < <(e2e_sound_level "$WAV" "$from" "$to")
e2e_check "HOME: the menu tune plays (patches.dat found; rms ${rms:-0} over ${n:-0} samples)" \
    awk -v r="${rms:-0}" 'BEGIN{exit !(r >= 300)}'

e2e_check "the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "Right on row 1 gives 3 players" menu_set asetukset 1 3
e2e_check "out of the settings menu by row 10" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
e2e_check "HOME: the settings are written in the user's folder" e2e_wait_file "$OWN1/vuoka.rsc" 10
e2e_check "HOME: vuoka.rsc holds the 3 players" eval "[ \"\$(sed -n 2p '$OWN1/vuoka.rsc')\" = 3 ]"
e2e_check "a match starts" menu_launch
snapped=0
for i in $(seq 1 10); do
    rm -f "$OWN1/snapshot.pcx"
    xdotool keydown F1; sleep 0.3; xdotool keyup F1
    e2e_wait_file "$OWN1/snapshot.pcx" 3 && { snapped=1; break; }
done
e2e_check "HOME: F1 in the match writes snapshot.pcx in the user's folder" [ "$snapped" = 1 ]
[ "$snapped" = 1 ] && convert "$OWN1/snapshot.pcx" "$E2E_SHOTS/installed_match.png"
leave "HOME"
e2e_check "HOME: nothing is written in the folder it was started from" \
    eval "[ -z \"\$(ls -A '$ELSEWHERE')\" ]"

# ---- the second start reads the settings back from the user's folder
start_installed "$ELSEWHERE" HOME="$HOME1"
e2e_open_window home_menu_again
e2e_check "second start: the settings menu opens showing 3 players" \
    eval "menu_goto main 2 && menu_confirm main 2 asetukset 1 && [ \"\$(menu_value asetukset 1 \"\$MENU_LAST\")\" = 3 ]"
e2e_check "out of the settings menu by row 10" eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
leave "second start"

# ---- XDG_DATA_HOME wins over HOME
XDG="$E2E_TMP/xdg"
HOME2="$E2E_TMP/home2"
mkdir -p "$HOME2"
e2e_capture_sound "$E2E_TMP/sound2.wav"
start_installed "$ELSEWHERE" HOME="$HOME2" XDG_DATA_HOME="$XDG"
e2e_open_window xdg_menu
e2e_pass "XDG_DATA_HOME: the installed game reaches its main menu"
e2e_check "XDG_DATA_HOME: the user's folder \$XDG_DATA_HOME/kaarto is made" [ -d "$XDG/kaarto" ]
e2e_check "XDG_DATA_HOME: nothing under HOME" eval "[ -z \"\$(ls -A '$HOME2')\" ]"
leave "XDG_DATA_HOME"

# ---- --kansio: the settings of that folder (800x600) are used, no user folder is made
PLAY="$E2E_TMP/kansio"
HOME3="$E2E_TMP/home3"
mkdir -p "$PLAY" "$HOME3"
e2e_settings "$PLAY" 2 2 1 0 9 0 204 3
start_installed "$ELSEWHERE" HOME="$HOME3" -- --kansio "$PLAY"
e2e_open_window kansio_menu
e2e_find_window 5  # the window as it is now: the first one found showed the loading picture at 640x480
e2e_check "--kansio: the folder's settings give the 800x600 mode (window ${E2E_WIN_W}x$E2E_WIN_H)" \
    [ "${E2E_WIN_W}x$E2E_WIN_H" = 800x600 ]
leave "--kansio"
e2e_check "--kansio: no user folder under HOME" eval "[ -z \"\$(ls -A '$HOME3')\" ]"

# ---- a user's folder that cannot be made: a file stands in the way
: >"$E2E_TMP/a_file"
start_installed "$ELSEWHERE" HOME="$HOME3" XDG_DATA_HOME="$E2E_TMP/a_file"
if e2e_wait_exit 20; then
    e2e_check "no user's folder: the game stops with a non-zero status (got $E2E_STATUS)" [ "$E2E_STATUS" != 0 ]
    e2e_check "no user's folder: the message names the folder" \
        grep -q "kaarto: asetusten kansiota \"$E2E_TMP/a_file/kaarto\" ei voi tehdä" "$ELSEWHERE.stderr"
    e2e_check "no user's folder: no graphics were started" eval "! grep -q 'VIRHE' '$ELSEWHERE.stdout'"
else
    e2e_fail "no user's folder: the game stops by itself"
    e2e_stop_game
fi
cat "$ELSEWHERE.stderr"

# ---- the built binary started from elsewhere, as the README shows it: with
# --kansio on a folder of no game it reads the data beside itself and plays in
# that folder; alone, with no data anywhere, it names every folder it looked in
BUILT="$E2E_TMP/built"
e2e_run_folder "$BUILT"
OWNPLAY="$E2E_TMP/own_play"
mkdir -p "$OWNPLAY"
start_binary "$BUILT/kaarto" "$ELSEWHERE" HOME="$HOME3" -- --kansio "$OWNPLAY"
e2e_open_window built_kansio_menu
e2e_pass "built binary with --kansio on an empty folder: reaches its main menu"
e2e_check "built binary: the settings menu opens" eval "menu_goto main 2 && menu_confirm main 2 asetukset 1"
e2e_check "built binary: out of the settings menu by row 10" \
    eval "menu_goto asetukset 10 && menu_confirm asetukset 10 main 2"
e2e_check "built binary: the settings are written in the --kansio folder" e2e_wait_file "$OWNPLAY/vuoka.rsc" 10
leave "built binary with --kansio"
e2e_check "built binary: its own folder and the start folder get nothing" \
    eval "[ ! -e '$BUILT/vuoka.rsc' ] && [ -z \"\$(ls -A '$ELSEWHERE')\" ]"

ALONE="$E2E_TMP/alone"
mkdir -p "$ALONE"
cp "$BUILT/kaarto" "$ALONE/"
start_binary "$ALONE/kaarto" "$ELSEWHERE" HOME="$HOME3"
if e2e_wait_exit 20; then
    e2e_check "no data anywhere: status 1 (got $E2E_STATUS)" [ "$E2E_STATUS" = 1 ]
    e2e_check "no data anywhere: the message lists the start folder, the binary's and the data folder" \
        grep -qF "etsittiin kansioista \"$ELSEWHERE\", \"$ALONE\", \"$E2E_TMP/share/kaarto\"" "$ELSEWHERE.stderr"
else
    e2e_fail "no data anywhere: the game stops by itself"
    e2e_stop_game
fi
cat "$ELSEWHERE.stderr"

# ---- make install leaves the build as it was: the prefix is neither cached in
# it nor compiled into the binary that make run starts
OTHER_DEST="$E2E_TMP/dest_make"
OTHER_PREFIX="$E2E_TMP/etuliite"
cache_before=$(grep '^CMAKE_INSTALL_PREFIX:' "$KAARTO_BUILD_DIR/CMakeCache.txt")
cp "$KAARTO_RUN_DIR/kaarto" "$E2E_TMP/kaarto.before"
e2e_check "make install PREFIX=... DESTDIR=... succeeds" \
    eval "make -s -C '$KAARTO_SOURCE_DIR' -o build install BUILD='$KAARTO_BUILD_DIR' PREFIX='$OTHER_PREFIX' \
          DESTDIR='$OTHER_DEST' >'$E2E_TMP/make_install.log' 2>&1"
e2e_check "make install: the binary and the data are under the prefix" \
    eval "[ -x '$OTHER_DEST$OTHER_PREFIX/bin/kaarto' ] && [ -s '$OTHER_DEST$OTHER_PREFIX/share/kaarto/sk.dat' ]"
e2e_check "make install: the manual page names that prefix's data folder" \
    grep -q "^.I $OTHER_PREFIX/share/kaarto/sk.dat\$" "$OTHER_DEST$OTHER_PREFIX/share/man/man6/kaarto.6"
e2e_check "make install: the build's cached prefix is unchanged" \
    [ "$(grep '^CMAKE_INSTALL_PREFIX:' "$KAARTO_BUILD_DIR/CMakeCache.txt")" = "$cache_before" ]
e2e_check "make install: the run folder's binary is unchanged and holds no prefix" \
    eval "cmp -s '$KAARTO_RUN_DIR/kaarto' '$E2E_TMP/kaarto.before' && ! grep -qF '$OTHER_PREFIX' '$KAARTO_RUN_DIR/kaarto'"

# ---- make uninstall removes what was installed, never the user's folders
e2e_check "make uninstall succeeds" \
    eval "make -s -C '$KAARTO_SOURCE_DIR' uninstall DESTDIR='$DEST' PREFIX=$PREFIX >'$E2E_TMP/uninstall.log' 2>&1"
left=$(find "$DEST" -type f -o -type l)
e2e_check "after uninstall no installed file is left${left:+: $left}" [ -z "$left" ]
e2e_check "after uninstall the data folder is gone" [ ! -e "$DEST$PREFIX/share/kaarto" ]
e2e_check "after uninstall the user's folders keep the settings" \
    eval "[ -s '$OWN1/vuoka.rsc' ] && [ -d '$XDG/kaarto' ]"

e2e_finish
