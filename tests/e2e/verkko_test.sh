#!/bin/bash
# A network match between two real game binaries on 127.0.0.1, through the
# test relay with 50 ms each way (a 100 ms round trip, seeded): one hosts (--isannoi), one joins
# (--liity) through the relay. Each flies its own seat with player 1's keys,
# held on both in turn (each game's window focused for its keys); both give
# the same join word, which neither console shows. Then Esc on
# the host ends the match on both, the joiner saying why. Both machines
# agree on the last frame, so their recordings are the same file byte for
# byte, and the replay tool plays it with both seats' switches in it.
. "$(dirname "$0")/lib.sh"
e2e_init verkko
e2e_start_x 1400x600x24
REPLAY="$KAARTO_BUILD_DIR/kaarto_replay"

HOST="$E2E_TMP/isanta" JOIN="$E2E_TMP/liittyja"
for d in "$HOST" "$JOIN"; do
    e2e_run_folder "$d"
    # 640x480, 2 players, the bomb, sound off, end score 9, two clouds.
    e2e_settings "$d" 1 2 1 0 9 0 204 2
done
e2e_no_sound

# The host on a free port of its own.
e2e_start_host "$HOST" --naytto=ikkuna --skaala=1 --sana=kuutamo
PORT=$E2E_PORT
e2e_check "the host listens on its port" test -n "$PORT"
[ -n "$PORT" ] || { cat "$HOST.stderr"; e2e_finish; exit 1; }
e2e_find_window 30 || { e2e_fail "the host opens its window"; e2e_finish; exit 1; }
HOST_WIN=$(e2e_top_windows)

e2e_start_relay "$PORT" "$E2E_TMP/rele.out" --viive 50 --siemen 7 --kesto 120
e2e_start_other "$JOIN" --naytto=ikkuna --skaala=1 --liity="127.0.0.1:$E2E_RELAY_PORT" --sana=kuutamo
JOIN_PID=$E2E_OTHER_PID

e2e_check "the lobby agrees and the match starts on both" \
    e2e_wait_line "verkko-ottelu alkaa" 30 "$HOST.stdout" "$JOIN.stdout"
e2e_check "the joiner is machine 1 of 2" grep -q "kone 1, 2 konetta, viive 2" "$JOIN.stdout"
JOIN_WIN=$(e2e_new_window "$HOST_WIN" 700 5)

# Player 1's keys on each machine in turn: turns and fire.
fly() {
    local win=$1 k
    xdotool windowfocus --sync "$win" 2>/dev/null
    for k in "$2" Control_R; do
        xdotool keydown "$k"; sleep 0.4; xdotool keyup "$k"
    done
    xdotool keydown Shift_R; sleep 0.1; xdotool keyup Shift_R
}
for round in 1 2 3; do
    fly "$HOST_WIN" Left
    fly "$JOIN_WIN" Right
done
xdotool keydown F2; sleep 0.1; xdotool keyup F2
sleep 0.5
xwd -silent -root | convert xwd:- "$E2E_SHOTS/both.png"

xdotool windowfocus --sync "$HOST_WIN" 2>/dev/null
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
ended() { ! e2e_running && ! kill -0 "$JOIN_PID" 2>/dev/null; }
for _ in $(seq 1 200); do ended && break; sleep 0.1; done
e2e_check "Esc on the host ends the match on both machines" ended
e2e_check "the host ends it without a message of its own" bash -c "! grep -q 'Ottelu päättyi' '$HOST.stderr'"
e2e_check "the joiner is told why" grep -q "Ottelu päättyi: pelaaja lopetti." "$JOIN.stderr"

# The two recordings: one file, byte for byte.
A=$(ls "$HOST"/tallenteet/*.ktl 2>/dev/null | head -1)
B=$(ls "$JOIN"/tallenteet/*.ktl 2>/dev/null | head -1)
e2e_check "both machines recorded the match" test -s "$A" -a -s "$B"
e2e_check "both machines' recordings are byte for byte the same" cmp "$A" "$B"
"$REPLAY" --kytkimet --tallenne "$A" "$KAARTO_RUN_DIR" >"$E2E_TMP/a.txt" 2>"$E2E_TMP/a.err"
ra=$?
"$REPLAY" --kytkimet --tallenne "$B" "$KAARTO_RUN_DIR" >"$E2E_TMP/b.txt" 2>"$E2E_TMP/b.err"
rb=$?
e2e_check "both recordings play to their recorded end" test "$ra" = 0 -a "$rb" = 0
na=$(grep -c '^f=' "$E2E_TMP/a.txt") nb=$(grep -c '^f=' "$E2E_TMP/b.txt")
n=$(( na < nb ? na : nb ))
e2e_log "recorded frames: host $na, joiner $nb"
e2e_check "the recordings hold the match's frames (over 300)" test "$n" -gt 300
e2e_check "the recordings are the same match, frame for frame" \
    cmp <(grep '^f=' "$E2E_TMP/a.txt") <(grep '^f=' "$E2E_TMP/b.txt")
e2e_check "player 1's held keys (the host's) are in it" grep -q ' ka=[01]*1' "$E2E_TMP/a.txt"
e2e_check "player 2's held keys (the joiner's) are in it" grep -q ' kb=[01]*1' "$E2E_TMP/a.txt"
e2e_check "the join word is on neither console" bash -c "! grep -q kuutamo '$HOST.stdout' '$HOST.stderr' '$JOIN.stdout' '$JOIN.stderr'"
e2e_finish
