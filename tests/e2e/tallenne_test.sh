#!/bin/bash
# Match recordings made and played by the real binary. A match against a
# computer pilot (--tietokone 2:3) is recorded with --tallenna while player 1
# holds its keys; F1 is held through its last frame, so snapshot.pcx is that
# frame's picture. Then:
# - the replay tool plays the file without a screen: it reaches the recorded
#   final state, its every checkpoint agrees, and its last frame's picture
#   checksum is that of snapshot.pcx;
# - the game plays it back (--toista): the console says it ended in the same
#   state, and the last picture on the screen and its F1 snapshot are the
#   original snapshot.pcx; space pauses it and the right arrow steps a frame;
# - a file cut short is refused before any graphics, with status 1;
# - a recording that cannot be written (--tallenna /dev/full) is told once on
#   the console and the game goes on; the next match is recorded into the
#   player's folder tallenteet.
. "$(dirname "$0")/lib.sh"
e2e_init tallenne
e2e_start_x 1024x768x24
REPLAY="$KAARTO_BUILD_DIR/kaarto_replay"

RUN="$E2E_TMP/run"
e2e_run_folder "$RUN"
# 640x480, 2 players, the bomb, sound off, end score 9, two clouds.
e2e_settings "$RUN" 1 2 1 0 9 0 204 2
e2e_no_sound
REC="$E2E_TMP/ottelu.ktl"

# Return (again if a slow menu frame missed it) until a match frame is saved.
into_match() {
    local i k
    for i in $(seq 1 6); do
        e2e_hold Return 300
        for k in $(seq 1 10); do
            e2e_snapshot "start_$1" && return 0
        done
    done
    return 1
}

e2e_start_game "$RUN" --tietokone 2:3 --tallenna "$REC"
e2e_open_window
e2e_check "the menu is shown" e2e_wait_menu menu 15
e2e_check "Return starts the match" into_match 1 || { cat "$RUN.stderr"; e2e_finish; }

# Player 1: turns clockwise with its fire on, then off, then turns the other way.
e2e_press Right Control_R
sleep 2
e2e_release Control_R
e2e_press Shift_R
sleep 1
e2e_release Right Shift_R
e2e_press Left
sleep 1
# F1 held into the frame that Esc ends: that frame saves snapshot.pcx last.
rm -f "$RUN/snapshot.pcx"
e2e_press F1
sleep 0.3
e2e_press Escape
sleep 0.4
e2e_release Escape F1 Left
e2e_check "Esc ends the match: the menu comes back" e2e_wait_menu menu_after 15
cp "$RUN/snapshot.pcx" "$E2E_TMP/last.pcx"
e2e_leave_with_escape 20
e2e_check "the game exits cleanly (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "the console says where the match was recorded" \
    grep -qxF "kaarto: ottelu tallennettu tiedostoon \"$REC\"" "$RUN.stderr"
e2e_check "the recording is there ($(e2e_file_size "$REC") bytes)" [ -s "$REC" ]
e2e_check "--tallenna took the first match: nothing in the player's folder" [ ! -e "$RUN/tallenteet" ]

# ---- without a screen: the replay tool
"$REPLAY" --kytkimet --tallenne "$REC" "$KAARTO_RUN_DIR" >"$E2E_TMP/frames.txt" 2>"$E2E_TMP/replay.err"
status=$?
cat "$E2E_TMP/replay.err"
e2e_check "the replay tool plays it to the recorded final state (status $status)" [ "$status" = 0 ]
frames=$(wc -l <"$E2E_TMP/frames.txt")
last=$(tail -n 1 "$E2E_TMP/frames.txt")
crc=$(echo "$last" | grep -oE 'crc=[0-9a-f]+' | cut -d= -f2)
snap_crc=$(e2e_tool crc "$E2E_TMP/last.pcx")
echo "      $frames frames; the last: crc=$crc, snapshot.pcx: $snap_crc"
e2e_check "its last frame ends the match" grep -q ' loppu=1 ' <<<"$last"
e2e_check "its last picture is the snapshot taken in the game ($crc = $snap_crc)" [ "$crc" = "$snap_crc" ]
e2e_check "player 1's held keys are in it (turning clockwise with the fire on)" \
    grep -q ' ka=0110' "$E2E_TMP/frames.txt"
pilot=$(grep -oE ' kb=[01]{4}' "$E2E_TMP/frames.txt" | sort -u | wc -l)
e2e_check "the computer pilot's switches are in it ($pilot different ones)" [ "$pilot" -ge 3 ]

# ---- the game plays it back
: >"$RUN.stdout"
e2e_start_game "$RUN" --toista "$REC"
e2e_open_window
said=""
for i in $(seq 1 120); do
    grep -q "lopputila on sama kuin tallennettaessa" "$RUN.stdout" && { said=1; break; }
    e2e_running || break
    sleep 0.5
done
cat "$RUN.stdout" "$RUN.stderr"
e2e_check "the game says the playback ended in the recorded state" [ -n "$said" ]
e2e_check "... at the recorded last frame" grep -q "ruutuun $frames:" "$RUN.stdout"
shot=$(e2e_screenshot playback_end)
e2e_check "its last picture on the screen is the snapshot of the match (the keys' line apart)" \
    e2e_tool vertaa "$shot" "$E2E_TMP/last.pcx" --ohita 0 468 640 12 --ero "$E2E_TMP/end_diff.ppm"
e2e_snapshot playback_snap
e2e_check "its F1 snapshot at the end is the match's last picture, pixel for pixel" \
    e2e_tool vertaa "$E2E_TMP/playback_snap.pcx" "$E2E_TMP/last.pcx"
e2e_leave_with_escape 20
e2e_check "Esc leaves the playback (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

# ---- pause and one frame at a time
: >"$RUN.stdout"
e2e_start_game "$RUN" --toista "$REC"
e2e_open_window
playing() { grep -q "kaarto: toistetaan" "$RUN.stdout"; }
for i in $(seq 1 100); do playing && break; sleep 0.2; done
sleep 0.5
e2e_hold space 200
sleep 0.5
a=$(e2e_screenshot paused_a)
sleep 0.6
b=$(e2e_screenshot paused_b)
e2e_check "space pauses: the picture stands still" cmp -s "$a" "$b"
e2e_hold Right 150
sleep 0.4
c=$(e2e_screenshot stepped)
e2e_check "the right arrow moves it one frame on" eval "! cmp -s '$c' '$b'"
sleep 0.5
d=$(e2e_screenshot stepped_again)
e2e_check "... and it stands still again" cmp -s "$d" "$c"
e2e_leave_with_escape 20
e2e_check "Esc in a pause leaves (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

# ---- a file cut short, with no display at all
head -c 100 "$REC" >"$E2E_TMP/cut.ktl"
out=$(cd "$RUN" && env -u DISPLAY timeout 20 ./kaarto --toista "$E2E_TMP/cut.ktl" 2>"$E2E_TMP/cut.err")
status=$?
size=$(e2e_file_size "$REC")
cat "$E2E_TMP/cut.err"
e2e_check "a file cut short: status 1 (got $status), nothing on stdout" [ "$status" = 1 ] && [ -z "$out" ]
e2e_check "... and the message says so" grep -qxF \
    "kaarto: tallennetta \"$E2E_TMP/cut.ktl\" ei voi toistaa: tallenne on katkennut: 100 tavua $size tavusta" \
    "$E2E_TMP/cut.err"

# ---- a recording that cannot be written
: >"$RUN.stderr"
e2e_start_game "$RUN" --tallenna /dev/full
e2e_open_window
e2e_check "the menu is shown" e2e_wait_menu menu_full 15
e2e_check "a match starts" into_match 2
e2e_hold Escape 300
e2e_check "the match ends to the menu though its recording cannot be written" e2e_wait_menu menu_full_after 15
e2e_check "the console says once that it was not saved" \
    [ "$(grep -cxF 'kaarto: ottelua ei tallennettu tiedostoon "/dev/full": levy on täynnä' "$RUN.stderr")" = 1 ]
# The next match goes into the player's folder.
e2e_check "a second match starts" into_match 3
e2e_hold Escape 300
e2e_check "it ends to the menu" e2e_wait_menu menu_second 15
e2e_leave_with_escape 20
auto=$(ls "$RUN"/tallenteet/ottelu-*.ktl 2>/dev/null | head -n 1)
e2e_check "the second match was recorded into tallenteet ($auto)" [ -n "$auto" ]
e2e_check "... and plays back to its recorded end" \
    bash -c "\"$REPLAY\" --tallenne \"$auto\" \"$KAARTO_RUN_DIR\" >/dev/null"

for f in "$E2E_TMP/last.pcx" "$E2E_TMP/playback_snap.pcx"; do
    [ -e "$f" ] && convert "$f" "$E2E_SHOTS/$(basename "${f%.pcx}").png"
done
e2e_finish
