#!/bin/bash
# A link that goes silent in a network match of two real game binaries on
# 127.0.0.1, through the test relay (20 ms each way), which a signal makes
# drop one direction from that moment on:
# - the host falls silent (host to joiner dropped): the joiner waits, and
#   once it has heard nothing for 5 s it ends the match with the message on
#   its screen and leaves cleanly;
# - the joiner falls silent (joiner to host dropped): the host says so on its
#   screen, flies that seat with the computer pilot and goes on; the joiner
#   is let go and ends with the message; Esc then ends the host's match.
# What is judged is each game's screen, its console and its exit; the clock
# only bounds the test (the 5 s are the games' own).
. "$(dirname "$0")/lib.sh"
e2e_init verkko_hiljaisuus
e2e_start_x 1400x600x24
e2e_no_sound

# Pixels of the window's part W x H at X, Y that are near white (the games'
# text); prints the count.
bright() {
    local png=$1 w=$2 h=$3 x=$4 y=$5
    convert "$png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 90% \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null || echo 0
}
shot() { xwd -silent -id "$1" 2>/dev/null | convert xwd:- "$E2E_SHOTS/$2.png" 2>/dev/null; echo "$E2E_SHOTS/$2.png"; }
has_line() { grep -q "$2" "$1" 2>/dev/null; }

# One match: host, relay, joiner; sets HOST JOIN HOST_WIN JOIN_WIN RELE_PID JOIN_PID; 1 when it did not start.
start_match() {
    local name=$1 suunta=$2
    HOST="$E2E_TMP/$name-isanta" JOIN="$E2E_TMP/$name-liittyja"
    for d in "$HOST" "$JOIN"; do
        e2e_run_folder "$d"
        # 640x480, 2 players, the bomb, sound off, end score 99, two clouds.
        e2e_settings "$d" 1 2 1 0 99 0 204 2
    done
    printf '[verkko]\nnimi = Isanta\n' >"$HOST/kaarto.cfg"
    printf '[verkko]\nnimi = Vieras\n' >"$JOIN/kaarto.cfg"
    e2e_start_host "$HOST" --naytto=ikkuna --skaala=1 ||
        { e2e_fail "$name: the host listens on its port"; cat "$HOST.stderr"; return 1; }
    e2e_find_window 30 || { e2e_fail "$name: the host opens its window"; return 1; }
    HOST_WIN=$(e2e_top_windows)
    e2e_start_relay "$E2E_PORT" "$E2E_TMP/$name-rele.out" --viive 20 --siemen 3 --katko-signaalista "$suunta" --kesto 120
    RELE_PID=$E2E_RELAY_PID
    e2e_start_other "$JOIN" --naytto=ikkuna --skaala=1 --liity="127.0.0.1:$E2E_RELAY_PORT"
    JOIN_PID=$E2E_OTHER_PID
    e2e_wait_line "verkko-ottelu alkaa" 30 "$HOST.stdout" "$JOIN.stdout"
    e2e_check "$name: the match starts on both" has_line "$JOIN.stdout" "verkko-ottelu alkaa"
    JOIN_WIN=$(e2e_new_window "$HOST_WIN" 700 5)
    # Let both play a while before the cut.
    sleep 2
    return 0
}

# Waits up to 40 s for the joiner to end by itself; sets JOIN_STATUS (none: still running).
joiner_exit() {
    local i
    JOIN_STATUS=""
    for i in $(seq 1 400); do kill -0 "$JOIN_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$JOIN_PID" 2>/dev/null && return 1
    e2e_reap "$JOIN_PID"
    JOIN_STATUS=$?
    JOIN_PID=""
}

# The message screen of a match's end: its line of light text across the
# network screens' dark panel (rows 208..215), and nothing bright of the
# match (clouds, sky) left on the panel below it.
message_screen() {
    local png=$1
    [ "$(bright "$png" 520 10 60 206)" -gt 100 ] && [ "$(bright "$png" 520 150 60 240)" -eq 0 ]
}

# --- the host falls silent
if start_match hiljainen-isanta alas; then
    kill -USR1 "$RELE_PID"
    cut=$(date +%s.%N)
    e2e_check "host silent: the joiner ends the match with the message" \
        e2e_wait_line "Ottelu päättyi: yhteys katkesi." 40 "$JOIN.stderr"
    ended=$(date +%s.%N)
    png=$(shot "$JOIN_WIN" hiljainen-isanta-liittyja)
    e2e_check "host silent: the joiner's screen shows the message" message_screen "$png"
    # Its own 5 s of silence: never sooner.
    e2e_check "host silent: the joiner waited out the 5 s" \
        awk -v a="$cut" -v b="$ended" 'BEGIN { exit !(b - a >= 4.5) }'
    joiner_exit
    e2e_check "host silent: the joiner leaves by itself, status 0" test "$JOIN_STATUS" = 0
    e2e_check "host silent: the joiner recorded the match" bash -c "ls '$JOIN'/tallenteet/*.ktl"
    # The host goes on with the computer pilot in the seat of the machine that left.
    e2e_check "host silent: the host says the joiner is gone" e2e_wait_line "PELAAJA 2 (Vieras): YHTEYS POIKKI" 20 "$HOST.stderr"
    e2e_leave_with_escape 30
    e2e_check "host silent: Esc ends the host's match, status 0" test "${E2E_STATUS:-1}" = 0
    e2e_stop_others
fi

# --- the joiner falls silent
if start_match hiljainen-liittyja ylos; then
    kill -USR1 "$RELE_PID"
    e2e_check "joiner silent: the host says so" \
        e2e_wait_line "PELAAJA 2 (Vieras): YHTEYS POIKKI, TIETOKONE LENTÄÄ" 20 "$HOST.stderr"
    png=$(shot "$HOST_WIN" hiljainen-liittyja-isanta)
    # The line above the bottom row, over the match's picture.
    e2e_check "joiner silent: the host's screen shows the word" \
        bash -c "[ \$(convert '$png' -crop 640x10+0+457 +repage -colorspace gray -threshold 90% -format '%[fx:round(mean*w*h)]' info:) -gt 100 ]"
    e2e_check "joiner silent: the joiner is let go and ends with the message" \
        e2e_wait_line "Ottelu päättyi: yhteys katkesi." 40 "$JOIN.stderr"
    joiner_exit
    e2e_check "joiner silent: the joiner leaves by itself, status 0" test "$JOIN_STATUS" = 0
    e2e_check "joiner silent: the host goes on with the computer pilot" e2e_running
    e2e_check "joiner silent: the host's match has not ended" bash -c "! grep -q 'Ottelu päättyi' '$HOST.stderr'"
    xdotool windowfocus --sync "$HOST_WIN" 2>/dev/null
    e2e_leave_with_escape 30
    e2e_check "joiner silent: Esc ends the host's match, status 0" test "${E2E_STATUS:-1}" = 0
    e2e_stop_others
fi
e2e_finish
