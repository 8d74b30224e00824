#!/bin/bash
# The network screen as players use it, three real game binaries on
# 127.0.0.1: one hosts from its main menu (V, then Enter), one joins from its
# main menu (V; first a new name typed on the NIMI row, then down to joining
# and Enter) typing the address of a test relay with 20 ms
# each way, and a third watches with --katso, from the lobby on. A fourth
# tries to watch with the wrong join word and is told so; a fifth comes to
# watch in the middle of the match and sees it to its last confirmed frame. Players fly a few
# turns; Esc on the host ends the match on all. The host's, the joiner's and
# the spectator's recordings, played by the replay tool, are one match frame
# for frame as far as the shortest goes: the spectator saw the match.
. "$(dirname "$0")/lib.sh"
e2e_init verkkoruutu
e2e_start_x 1960x520x24
REPLAY="$KAARTO_BUILD_DIR/kaarto_replay"

HOST="$E2E_TMP/isanta" JOIN="$E2E_TMP/liittyja" WATCH="$E2E_TMP/katsoja" WRONG="$E2E_TMP/vaara" LATE="$E2E_TMP/myohassa"
PORT=$(( 20000 + (RANDOM * 7 + $$) % 30000 ))
for d in "$HOST" "$JOIN" "$WATCH" "$WRONG" "$LATE"; do
    e2e_run_folder "$d"
    # 640x480, 2 players, the bomb, sound off, end score 9, two clouds.
    e2e_settings "$d" 1 2 1 0 9 0 204 2
done
printf '[verkko]\nportti = %s\nsana = kuutamo\nnimi = Isäntä\n' "$PORT" >"$HOST/kaarto.cfg"
printf '[verkko]\nsana = kuutamo\nnimi = Liittyjä\n' >"$JOIN/kaarto.cfg"
printf '[verkko]\nsana = kuutamo\nnimi = Katsoja\n' >"$WATCH/kaarto.cfg"
printf '[verkko]\nsana = aurinko\nnimi = Väärä\n' >"$WRONG/kaarto.cfg"
printf '[verkko]\nsana = kuutamo\nnimi = Myöhässä\n' >"$LATE/kaarto.cfg"
e2e_no_sound

start_other() {  # folder, options...: a game in a window of its own
    e2e_start_other "$1" --naytto=ikkuna --skaala=1 "${@:2}"
}
# Keys go to the window under the pointer.
focus() {
    xdotool mousemove $(( $2 + 320 )) 240 2>/dev/null
    xdotool windowfocus --sync "$1" 2>/dev/null
}
hold() { xdotool keydown "$1"; sleep "${2:-0.3}"; xdotool keyup "$1"; sleep 0.2; }
shot() { xwd -silent -id "$1" | convert xwd:- "$E2E_SHOTS/$2.png"; }
# The main menu in window $1, as e2e_wait_menu judges it (that one finds the first window).
wait_menu() {
    local win=$1 name=$2
    e2e_menu_reference || return 1
    for _ in $(seq 1 200); do
        xwd -silent -id "$win" 2>/dev/null | convert xwd:- -depth 8 "ppm:$E2E_TMP/$name.ppm" 2>/dev/null &&
            "$E2E_TOOL" vertaa "$E2E_TMP/$name.ppm" "$E2E_MENU_PCX" "${E2E_MENU_SKIP[@]}" >/dev/null 2>&1 && return 0
        sleep 0.3
    done
    return 1
}

# The host: its main menu, V, and Enter on the first row.
start_other "$HOST"
HOST_PID=$E2E_OTHER_PID
HOST_WIN=$(e2e_new_window "" 0)
e2e_check "the host opens its window" test -n "$HOST_WIN"
# The joiner starts up meanwhile.
start_other "$JOIN"
JOIN_PID=$E2E_OTHER_PID
JOIN_WIN=$(e2e_new_window "$HOST_WIN" 650)
focus "$HOST_WIN" 0
e2e_check "the host reaches its main menu" wait_menu "$HOST_WIN" isanta_valikko
shot "$HOST_WIN" paavalikko
hold v
sleep 0.5
shot "$HOST_WIN" verkkoruutu
hold Return
e2e_check "the host hosts from the network screen" e2e_wait_line "isännöidään porttia $PORT" 10 "$HOST.stdout"
[ -s "$HOST.stdout" ] || { cat "$HOST.stderr"; }

# The spectator, in the lobby before the start; the wrong word is refused.
start_other "$WATCH" --katso=127.0.0.1:$PORT
WATCH_PID=$E2E_OTHER_PID
WATCH_WIN=$(e2e_new_window "$(printf '%s\n' $HOST_WIN $JOIN_WIN | sort)" 1300)
start_other "$WRONG" --katso=127.0.0.1:$PORT
WRONG_PID=$E2E_OTHER_PID
WRONG_WIN=$(e2e_new_window "$(printf '%s\n' $HOST_WIN $JOIN_WIN $WATCH_WIN | sort)" 1300)
e2e_check "the wrong word is refused with a message" e2e_wait_line "liittymissana" 10 "$WRONG.stderr"
shot "$WRONG_WIN" torjuttu
e2e_check "the host's lobby takes the spectator" e2e_wait_line "Katsoja katsoo" 10 "$HOST.stderr"
sleep 1
shot "$HOST_WIN" aula

e2e_start_relay "$PORT" "$E2E_TMP/rele.out" --viive 20 --siemen 5 --kesto 120
RP=$E2E_RELAY_PORT

# The joiner: its main menu, V, down to joining, the address typed.
focus "$JOIN_WIN" 650
e2e_check "the joiner reaches its main menu" wait_menu "$JOIN_WIN" liittyja_valikko
hold v
# First a new name: down to NIMI, the old one rubbed out, the new one typed.
for _ in 1 2 3; do hold Down 0.15; done
hold Return
sleep 0.3
for _ in $(seq 1 8); do xdotool key BackSpace; done
xdotool type --delay 60 "Uusi ässä"
sleep 0.3
shot "$JOIN_WIN" nimi
hold Return
e2e_check "the new name is written to kaarto.cfg" grep -q "^nimi = Uusi ässä$" "$JOIN/kaarto.cfg"
# Then up to joining and the address.
hold Up 0.15
hold Up 0.15
hold Return
sleep 0.3
xdotool type --delay 60 "127.0.0.1:$RP"
sleep 0.4
shot "$JOIN_WIN" osoite
hold Return

e2e_check "the seats filled and the match starts on both" \
    e2e_wait_line "verkko-ottelu alkaa" 30 "$HOST.stdout" "$JOIN.stdout"
e2e_check "the joiner is machine 1 of 2" grep -q "kone 1, 2 konetta" "$JOIN.stdout"
e2e_check "the host knows the joiner by its new name" grep -q "Uusi ässä liittyi." "$HOST.stderr"
e2e_check "the spectator watches from the start" e2e_wait_line "katsominen alkaa" 10 "$WATCH.stdout"
# One more comes in the middle of the match: it starts from a snapshot.
start_other "$LATE" --katso=127.0.0.1:$PORT
LATE_PID=$E2E_OTHER_PID
LATE_WIN=$(e2e_new_window "$(printf '%s\n' $HOST_WIN $JOIN_WIN $WATCH_WIN | sort)" 1300)
e2e_check "the late spectator watches" e2e_wait_line "katsominen alkaa" 20 "$LATE.stdout"

fly() {
    local win=$1 x=$2 k
    focus "$win" "$x"
    for k in "$3" Control_R; do hold "$k" 0.4; done
}
fly "$HOST_WIN" 0 Left
fly "$JOIN_WIN" 650 Right
xwd -silent -root | convert xwd:- "$E2E_SHOTS/kaikki.png"
shot "$LATE_WIN" myohassa
# F2 shows the spectator a line at the foot of its screen: black, with the
# round trip and the frames in white.
foot_black() {  # picture: the share of black in its bottom 10 rows
    convert "$E2E_SHOTS/$1.png" -gravity South -crop x10+0+0 +repage -fill white +opaque black -fill black -opaque black \
        -negate -format '%[fx:mean]' info:
}
focus "$LATE_WIN" 1300
hold F2
sleep 0.3
shot "$LATE_WIN" katsoja_f2
e2e_log "black at the foot: $(foot_black myohassa) without F2, $(foot_black katsoja_f2) with it"
e2e_check "F2 shows the spectator its line" awk -v a="$(foot_black myohassa)" -v b="$(foot_black katsoja_f2)" \
    'BEGIN { exit !(a < 0.5 && b > 0.7) }'

focus "$HOST_WIN" 0
hold Escape
gone() { ! kill -0 "$1" 2>/dev/null; }
# The host and the joiner are back in their network screens; the spectator's run ends.
e2e_check "the host ends the match" e2e_wait_line "verkko-ottelu päättyi" 10 "$HOST.stdout"
e2e_check "the joiner's match ends too" e2e_wait_line "verkko-ottelu päättyi" 10 "$JOIN.stdout"
for _ in $(seq 1 100); do gone "$WATCH_PID" && break; sleep 0.1; done
e2e_check "the spectator ends with the match" gone "$WATCH_PID"
e2e_check "the spectator is told why" grep -q "Ottelu päättyi: pelaaja lopetti." "$WATCH.stderr"
e2e_check "the refused spectator ends" gone "$WRONG_PID"
for _ in $(seq 1 100); do gone "$LATE_PID" && break; sleep 0.1; done
# It saw every confirmed frame to the end, as the host confirmed them.
m=$(sed -n 's/.*verkko-ottelu päättyi, \([0-9]*\) ruutua.*/\1/p' "$HOST.stdout")
e2e_log "the host confirmed $m frames; the late spectator: $(grep päättyi "$LATE.stdout")"
e2e_check "the late spectator saw the match to its last confirmed frame" \
    grep -q "katsominen päättyi, $m ruutua katsottu" "$LATE.stdout"
sleep 2.5  # the joiner's closing message
shot "$JOIN_WIN" takaisin

# Three recordings of one match.
A=$(ls "$HOST"/tallenteet/*.ktl 2>/dev/null | head -1)
B=$(ls "$JOIN"/tallenteet/*.ktl 2>/dev/null | head -1)
C=$(ls "$WATCH"/tallenteet/*.ktl 2>/dev/null | head -1)
e2e_check "all three recorded the match" test -s "$A" -a -s "$B" -a -s "$C"
n=""
for x in A B C; do
    "$REPLAY" --kytkimet --tallenne "${!x}" "$KAARTO_RUN_DIR" >"$E2E_TMP/$x.txt" 2>"$E2E_TMP/$x.err"
    e2e_check "recording $x plays to its recorded end" test $? = 0
    m=$(grep -c '^f=' "$E2E_TMP/$x.txt")
    e2e_log "recording $x: $m frames"
    [ -z "$n" ] || [ "$m" -lt "$n" ] && n=$m
done
e2e_check "the recordings hold the match's frames (over 200)" test "$n" -gt 200
for x in B C; do
    e2e_check "recording $x is the host's match, frame for frame" \
        cmp <(grep '^f=' "$E2E_TMP/A.txt" | head -n "$n") <(grep '^f=' "$E2E_TMP/$x.txt" | head -n "$n")
done
e2e_check "the joiner's held keys are in the spectator's recording" grep -q ' kb=[01]*1' "$E2E_TMP/C.txt"
e2e_check "the join word is on no console" bash -c "! grep -q kuutamo '$HOST.stdout' '$HOST.stderr' '$JOIN.stdout' '$JOIN.stderr' '$WATCH.stdout' '$WATCH.stderr'"

# Esc leaves the network screens and the main menus of both (the credits
# after the menu are cut short by Esc too), the two in turn.
for _ in $(seq 1 20); do
    gone "$HOST_PID" && gone "$JOIN_PID" && break
    gone "$HOST_PID" || { focus "$HOST_WIN" 0; hold Escape 0.25; }
    gone "$JOIN_PID" || { focus "$JOIN_WIN" 650; hold Escape 0.25; }
done
e2e_check "Esc in the network screen, then in the menu, ends the host's game" gone "$HOST_PID"
e2e_check "Esc in the network screen, then in the menu, ends the joiner's game" gone "$JOIN_PID"
e2e_finish
