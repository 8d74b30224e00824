#!/bin/bash
# A network match of two real game binaries through the test relay, whose
# links from the joiner are cut twice mid-match. Each time, after a second the
# host's computer pilot flies the joiner's seat (both consoles say from which
# frame; the joiner's screen says so). The first cut is short: the same link
# comes back, and the joiner plays up and flies its seat again. The second
# lasts: the joiner opens a new link (another address, a client of its own on
# the relay) with its name, and the host gives it its seat back. Then the host
# is killed: the joiner ends the match with a message once the host has been
# silent five seconds, and keeps its recording up to there, which plays and
# names who flew the joiner's seat when.
. "$(dirname "$0")/lib.sh"
e2e_init verkko_katko
e2e_start_x 1400x600x24
REPLAY="$KAARTO_BUILD_DIR/kaarto_replay"
CUT_AT=12 CUT_FOR=1.5 CUT2_AT=20

HOST="$E2E_TMP/isanta" JOIN="$E2E_TMP/liittyja"
for d in "$HOST" "$JOIN"; do
    e2e_run_folder "$d"
    # 640x480, 2 players, the bomb, sound off, end score 99, two clouds.
    e2e_settings "$d" 1 2 1 0 99 0 204 2
done
e2e_no_sound

e2e_start_host "$HOST" --naytto=ikkuna --skaala=1
PORT=$E2E_PORT
e2e_check "the host listens on its port" test -n "$PORT"
[ -n "$PORT" ] || { cat "$HOST.stderr"; e2e_finish; exit 1; }
e2e_find_window 30 || { e2e_fail "the host opens its window"; e2e_finish; exit 1; }
HOST_WIN=$(e2e_top_windows)
HOST_PID=$E2E_GAME_PID

e2e_start_relay "$PORT" "$E2E_TMP/rele.out" \
    --viive 25 --siemen 3 --katko "$CUT_AT:$CUT_FOR" --katko "$CUT2_AT:300:1" --kesto 120
RELE_PID=$E2E_RELAY_PID
RELE_T0=$(date +%s.%N)
printf '[verkko]\nnimi=Vaino\n' >>"$JOIN/kaarto.cfg"
e2e_start_other "$JOIN" --naytto=ikkuna --skaala=1 --liity="127.0.0.1:$E2E_RELAY_PORT"
JOIN_PID=$E2E_OTHER_PID

e2e_check "the match starts on both" e2e_wait_line "verkko-ottelu alkaa" 30 "$HOST.stdout" "$JOIN.stdout"
JOIN_WIN=$(e2e_new_window "$HOST_WIN" 700 5)
since_relay() { awk -v a="$(date +%s.%N)" -v b="$RELE_T0" 'BEGIN{printf "%.1f", a - b}'; }
e2e_log "the match started $(since_relay) s after the relay"

# The joiner's player turns (held) and fires until the cut is over.
xdotool windowfocus --sync "$JOIN_WIN" 2>/dev/null
xdotool keydown Right
n_lines() { grep -c "$2" "$1" 2>/dev/null; }
wait_lines() {  # FILE PATTERN COUNT SECONDS
    local i
    for i in $(seq 1 $(( $4 * 10 ))); do [ "$(n_lines "$1" "$2")" -ge "$3" ] && return 0; sleep 0.1; done
    return 1
}
e2e_check "the host's computer pilot takes the joiner's seat" \
    e2e_wait_line "pelaaja 2: tietokone lentää ruudusta" $(( CUT_AT + 20 )) "$HOST.stdout"
e2e_check "the joiner is told its link to the host is gone" \
    e2e_wait_line "yhteys isäntään katkesi: isännän tietokone lentää puolestasi" 5 "$JOIN.stdout"
sleep 0.3
xwd -silent -root | convert xwd:- "$E2E_SHOTS/katko.png"
e2e_check "the same link back: the joiner takes its seat back" \
    e2e_wait_line "pelaaja 2: ihminen lentää taas ruudusta" 5 "$HOST.stdout"
e2e_log "back $(since_relay) s after the relay started (cut $CUT_AT s for $CUT_FOR s)"
e2e_check "the joiner hears the host again" e2e_wait_line "isäntä kuuluu taas" 3 "$JOIN.stdout"
e2e_check "the host told the joiner of both seat changes" \
    bash -c "grep -q 'pelaaja 2: tietokone lentää ruudusta' '$JOIN.stdout' && $(declare -f e2e_wait_line); e2e_wait_line 'pelaaja 2: ihminen lentää taas ruudusta' 3 '$JOIN.stdout'"
e2e_check "over its old link" bash -c "! grep -q 'uusi yhteys' '$JOIN.stdout'"

# The second cut lasts: a new link from another address.
e2e_check "the second cut: the pilot takes the seat again" \
    wait_lines "$HOST.stdout" "pelaaja 2: tietokone lentää ruudusta" 2 $(( CUT2_AT + 20 ))
e2e_check "the joiner opens a new link to the host" e2e_wait_line "uusi yhteys isäntään" 5 "$JOIN.stdout"
uusi=$(since_relay)
e2e_check "the joiner is back over the new link within 3 s" \
    wait_lines "$HOST.stdout" "pelaaja 2: ihminen lentää taas ruudusta" 2 3
e2e_log "new link $uusi s, back $(since_relay) s after the relay started"
e2e_check "the joiner hears of the change too" wait_lines "$JOIN.stdout" "pelaaja 2: ihminen lentää taas ruudusta" 2 3
sleep 2
xdotool keyup Right
xdotool keydown Shift_R; sleep 0.3; xdotool keyup Shift_R
sleep 1
e2e_check "both play on after the returns" \
    bash -c "kill -0 $JOIN_PID && kill -0 $HOST_PID && ! grep -q 'päättyi' '$JOIN.stdout' '$HOST.stdout'"
e2e_check "the host keeps hearing the joiner after the return" \
    test "$(n_lines "$HOST.stdout" 'pelaaja 2: tietokone lentää ruudusta')" = 2

# The host goes without a word.
kill -9 "$HOST_PID" 2>/dev/null
wait "$HOST_PID" 2>/dev/null
E2E_GAME_PID=""
for _ in $(seq 1 150); do kill -0 "$JOIN_PID" 2>/dev/null || break; sleep 0.1; done
e2e_check "the joiner ends the match by itself when the host is gone" bash -c "! kill -0 $JOIN_PID 2>/dev/null"
e2e_reap "$JOIN_PID"
e2e_check "the joiner leaves cleanly" test $? = 0
e2e_check "the joiner is told why" grep -q "Ottelu päättyi: yhteys katkesi." "$JOIN.stderr"

B=$(ls "$JOIN"/tallenteet/*.ktl 2>/dev/null | head -1)
e2e_check "the joiner kept its recording" test -s "$B"
"$REPLAY" --kytkimet --tallenne "$B" "$KAARTO_RUN_DIR" >"$E2E_TMP/b.txt" 2>"$E2E_TMP/b.err"
e2e_check "the joiner's recording plays to its recorded end" test $? = 0
nb=$(grep -c '^f=' "$E2E_TMP/b.txt")
e2e_log "recorded frames: joiner $nb; $(grep '^seat' "$E2E_TMP/b.err" | tr '\n' '|')"
F=($(sed -n 's/.*pelaaja 2: tietokone lentää ruudusta \([0-9]*\).*/\1/p' "$HOST.stdout"))
G=($(sed -n 's/.*pelaaja 2: ihminen lentää taas ruudusta \([0-9]*\).*/\1/p' "$HOST.stdout"))
V='"Vaino" at machine 1'
e2e_check "the recording names who flew seat 2 when" \
    grep -qx "seat 2: $V; from frame ${F[0]} computer pilot level 2; from frame ${G[0]} $V; from frame ${F[1]} computer pilot level 2; from frame ${G[1]} $V" "$E2E_TMP/b.err"
e2e_check "seat 1 is the host's person throughout" grep -q '^seat 1: "[^"]*" at machine 0$' "$E2E_TMP/b.err"
e2e_check "the recording holds the frames after the second return" test "$nb" -gt "${G[1]}"
# The pilot really flew: player 2's switches changed while it had the seat
# (both times taken together), though its person held one turn key throughout.
e2e_check "the pilot's own switches are in the recording" \
    bash -c "awk -v f0=${F[0]} -v g0=${G[0]} -v f=${F[1]} -v g=${G[1]} '{split(\$1,a,\"=\")} (a[2]>f0+20 && a[2]<g0-5) || (a[2]>f+20 && a[2]<g-5) {for(i=1;i<=NF;i++) if (\$i ~ /^kb=/) s[\$i]=1} END{n=0; for(k in s) n++; exit !(n>=3)}' '$E2E_TMP/b.txt'"
kill -INT "$RELE_PID" 2>/dev/null
e2e_reap "$RELE_PID" 2>/dev/null
e2e_check "the relay saw the joiner from a second address" grep -q '^rele: asiakas 2 ' "$E2E_TMP/rele.out"
e2e_finish
