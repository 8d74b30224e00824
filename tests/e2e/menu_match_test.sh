#!/bin/bash
# The whole game as a player meets it: start from a clean folder, the menu
# centred on the screen, a match entered and left with held keys, a snapshot
# taken with F1, the closing credits scrolling and cut short by Esc, the
# farewell line and a clean exit. Sound goes to a WAV file through ALSA.
. "$(dirname "$0")/lib.sh"
e2e_init menu_match
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
SK="$KAARTO_RUN_DIR/sk.dat"
WAV="$E2E_TMP/sound.wav"
e2e_run_folder "$RUN"
e2e_capture_sound "$WAV"
e2e_start_game "$RUN"

# ---- the menu: a 640x480 drawing window centred on the 1024x768 screen
e2e_open_window
e2e_check "drawing window is 640x480 (got ${E2E_WIN_W}x${E2E_WIN_H})" \
    [ "${E2E_WIN_W}x${E2E_WIN_H}" = 640x480 ]
e2e_check "drawing window is centred (at $E2E_WIN_X,$E2E_WIN_Y)" \
    [ "$E2E_WIN_X,$E2E_WIN_Y" = "$(( (E2E_ROOT_W - 640) / 2 )),$(( (E2E_ROOT_H - 480) / 2 ))" ]

e2e_check "menu shows object 109 at the top-left of the drawing window" e2e_wait_menu menu 60

# ---- a match: Return launches it, F1 saves the frame, Esc ends it
# Expected ground: the strip, object 100 at (0, 431) over the sky colour 125.
# Trees stand on it at fixed places; the bonus bomb may drift over it.
e2e_tool piirra "$SK" 68 640 480 125 "$E2E_TMP/ground_expected.pcx" 100 0 431
convert "$E2E_TMP/ground_expected.pcx" "$E2E_SHOTS/ground_expected.png"
TREES=()
for t in "36 100 455" "36 50 440" "36 140 446" "82 300 455" "82 330 445" "82 400 440" "82 378 460"; do
    set -- $t
    read -r tw th < <(e2e_tool objektikoko "$SK" "$1")
    TREES+=(--ohita "$2" "$3" "$tw" "$th")
done
read -r bw bh < <(e2e_tool objektikoko "$SK" 6)
bomb=$(awk -v w="$bw" -v h="$bh" 'BEGIN{printf "%d", sqrt(w*w + h*h) + 2}')
ground_ok() {  # picture: rows 431..479 show the strip
    e2e_tool vertaa "$1" "$E2E_TMP/ground_expected.pcx" --alue 0 431 640 49 "${TREES[@]}" \
        --yksi-laatikko "$bomb" "$bomb" --ero "$E2E_TMP/ground_diff.ppm"
}
match_shown() {  # the match has faded in: the ground strip is on screen in full colour
    local end=$(( $(date +%s) + $1 )) ppm
    while [ "$(date +%s)" -le "$end" ]; do
        ppm=$(e2e_screenshot match) && ground_ok "$ppm" >/dev/null && return 0
        sleep 0.2
    done
    return 1
}

wav_menu=$(e2e_file_size "$WAV")
e2e_hold Return 300
e2e_check "Return in the menu starts a match (the ground strip appears)" match_shown 60
wav_match=$(e2e_file_size "$WAV")
rm -f "$RUN/snapshot.pcx"
e2e_hold F1 300
e2e_check "F1 in a match writes snapshot.pcx" e2e_wait_file "$RUN/snapshot.pcx" 20
e2e_screenshot match_after_f1 >/dev/null
sleep 0.5
wav_match_end=$(e2e_file_size "$WAV")
e2e_hold Escape 300

SNAP="$RUN/snapshot.pcx"
if [ -s "$SNAP" ]; then
    cp "$SNAP" "$E2E_TMP/snapshot_copy.pcx"
    convert "$SNAP" "$E2E_SHOTS/snapshot.png"
    e2e_check "snapshot.pcx is 640x480" [ "$(e2e_tool koko "$SNAP")" = "640 480" ]
    e2e_check "snapshot.pcx carries palette object 68" e2e_tool paletti-sama "$SNAP" "$SK" 68

    e2e_check "ground strip (object 100) lies at rows 431..479 of the snapshot" ground_ok "$SNAP"
    # Just above the strip is open sky (a cloud's lowest row is at most 396).
    e2e_check "row 430 of the snapshot is sky" \
        e2e_tool vertaa "$SNAP" "$E2E_TMP/ground_expected.pcx" --alue 0 430 640 1 \
            --yksi-laatikko "$bomb" "$bomb"
    # The screen shows the same picture as the snapshot, at the window's origin.
    e2e_check "the match frame on screen shows the ground strip at row 431" ground_ok "$E2E_TMP/match_after_f1.ppm"
fi

# ---- back in the menu after the match
e2e_check "the menu comes back after Esc in a match" e2e_wait_menu menu_after_match 60
e2e_check "the game still runs after the match" e2e_running

# ---- leave by the third item: the credits scroll until Esc is held
e2e_hold Down 300
e2e_hold Down 300
e2e_screenshot menu_quit_selected >/dev/null
e2e_hold Return 200
# The credits come after the menu's fade-out: looked for until they show.
credits_at() {  # screenshot name: prints "y fit" of object 44 scrolling up the window
    local ppm
    ppm=$(e2e_screenshot "$1") && e2e_tool etsi-pysty "$ppm" "$SK" 44 68 0 -1679 480
}
end=$(( $(date +%s) + 60 ))
while read -r y1 fit1 < <(credits_at credits_1); ! awk -v a="${fit1:-0}" 'BEGIN{exit !(a >= 0.95)}'; do
    [ "$(date +%s)" -le "$end" ] && e2e_running || break
    sleep 0.3
done
sleep 4
read -r y2 fit2 < <(credits_at credits_2)
echo "      credits picture at y=$y1 (fit $fit1), 4 s later at y=$y2 (fit $fit2)"
e2e_check "the credits show object 44" awk -v a="$fit1" -v b="$fit2" 'BEGIN{exit !(a >= 0.95 && b >= 0.95)}'
e2e_check "the credits scroll upward from their start at y 480" [ "${y2:-0}" -lt "${y1:-0}" -a "${y1:-481}" -le 480 ]
e2e_check "the game is still in the credits before Esc" e2e_running

t0=$(date +%s.%N)
e2e_press Escape
e2e_wait_exit 60
t1=$(date +%s.%N)
e2e_release Escape
took=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.1f", b - a}')
# The credits scroll 1 px a frame to y -1679, at most 60 frames a second: from
# y2 on they would still take (y2 + 1679) / 60 seconds, never less.
rest=$(awk -v y="${y2:-0}" 'BEGIN{printf "%.1f", (y + 1679) / 60}')
echo "      exit came ${took}s after Esc; the rest of the credits takes at least ${rest}s"
e2e_check "a held Esc skips the rest of the credits (exit in ${took}s, in under half of ${rest}s)" \
    awk -v t="$took" -v r="$rest" 'BEGIN{exit !(t < r / 2)}'
e2e_check "exit status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

# ---- console and sound
FAREWELL=$E2E_FAREWELL
echo "      stdout: $(od -An -c "$RUN.stdout" | tr -s ' ' | tr -d '\n' | cut -c1-200)"
e2e_check "the farewell line is the last thing printed, without a line break" \
    [ "$(tail -c ${#FAREWELL} "$RUN.stdout")" = "$FAREWELL" -a "$(tail -c 1 "$RUN.stdout" | od -An -tx1)" = " 21" ]
e2e_check "with sound captured start-up prints nothing else" [ "$(cat "$RUN.stdout")" = "$FAREWELL" ]
e2e_check "Allegro's ALSA output reaches the capture file" [ -s "$WAV" ]
if [ -s "$WAV" ]; then
    read -r n peak rms < <(e2e_sound_level "$WAV")
    echo "      captured $n samples in all, peak $peak, rms $rms"
    read -r n peak rms < <(e2e_sound_level "$WAV" "$wav_match" "$wav_match_end")
    echo "      during the match: $n samples, peak $peak, rms $rms (bytes $wav_match..$wav_match_end; menu until $wav_menu)"
    e2e_check "the match's looped sound is heard during the match" [ "${peak:-0}" -ge 1000 ]
fi

e2e_finish
