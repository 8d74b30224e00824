#!/bin/bash
# A person against a computer pilot chosen on the command line: the game starts
# with --tietokone 2:3, so player 2 is flown by the computer at level 3, and
# player 1 holds its keys (turn clockwise and fire off) through the match. In
# the frames saved with F1 player 2's plane is found by its own colours: it
# moves across the sky, it turns (the long axis of its picture swings round),
# and shots appear near it, although player 1 never switched its fire on and
# player 2's keys are never pressed. The option is for one run only: kaarto.cfg
# is not written.
. "$(dirname "$0")/lib.sh"
e2e_init computer_pilot
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
e2e_run_folder "$RUN"
# 640x480, 2 players, no bonus bomb, sound off, end score 9, no clouds.
e2e_settings "$RUN" 1 2 0 0 9 0 204 0
e2e_no_sound
e2e_start_game "$RUN" --tietokone 2:3

e2e_open_window
e2e_check "the menu is shown" e2e_wait_menu menu 15

# ---- into the match (Return again if a slow menu frame missed it)
started=""
for i in $(seq 1 6); do
    e2e_hold Return 300
    for k in $(seq 1 10); do
        if e2e_snapshot start; then started=1; break 2; fi
    done
done
if [ -z "$started" ]; then
    e2e_fail "Return starts a match: F1 saves snapshot.pcx"
    cat "$RUN.stderr"
    exit 1
fi
START="$E2E_SNAP"

# Player 1 holds Right (turn clockwise: it flies loops) and right Shift (fire off).
e2e_press Right Shift_R

# Player 2's picture, in whichever direction it points, is the only thing in
# the sky drawn in colours 38..49. Prints "pixels x y axis": the middle of
# those pixels and the direction of their long axis in degrees (0..180).
p2_plane() {
    local c
    for c in 38 39 40 41 42 43 44 45 46 47 48 49; do
        e2e_tool etsi-vari "$1" "$c" --alue 0 25 640 406 | tail -n +2
    done | awk '{n++; x += $1; y += $2; xx += $1 * $1; yy += $2 * $2; xy += $1 * $2}
        END {
            if (n == 0) { print 0, -1, -1, -1; exit }
            mx = x / n; my = y / n
            sxx = xx / n - mx * mx; syy = yy / n - my * my; sxy = xy / n - mx * my
            a = 0.5 * atan2(2 * sxy, sxx - syy) * 180 / 3.14159265
            if (a < 0) a += 180
            printf "%d %.1f %.1f %.0f\n", n, mx, my, a
        }'
}
# Shot pixels (colour 2) in the sky within 220 px of (X, Y), the short way
# round the side edges: prints the number. A shot flies about 120 px in its
# life while the plane may fly about 80 px the other way.
shots_near() {
    e2e_tool etsi-vari "$1" 2 --alue 0 25 640 406 | tail -n +2 |
        awk -v px="$2" -v py="$3" '{dx = $1 - px; if (dx < 0) dx = -dx; if (dx > 320) dx = 640 - dx
            if (sqrt(dx ^ 2 + ($2 - py) ^ 2) <= 220) n++} END {print n + 0}'
}
shots_all() { e2e_tool etsi-vari "$1" 2 --alue 0 25 640 406 | head -1; }

read -r n0 _ _ _ < <(p2_plane "$START")
# Whole, the picture holds 66 of them (turned, a few more or less); its wreck 34.
# On a slow machine the first snapshot may come late, with the pilot already on
# player 1's tail: player 1's smoke then covers a part of it (49 and 55 seen).
e2e_check "the first frame shows player 2's plane whole ($n0 pixels of its colours, 41..80 expected)" \
    [ "$n0" -ge 41 ] && [ "$n0" -le 80 ]

# ---- frames of the fight: until player 2 has been seen moving, turning and
# firing, or 60 s have passed (the frames are judged, not the clock)
seen=()     # "x y axis" of each frame with player 2's plane whole in the sky
shots=0     # frames with shots near it
shots_elsewhere=0
n=0
end=$(( $(date +%s) + 60 ))
span() {  # largest distance between sightings, largest difference of axis (mod 180)
    printf '%s\n' "${seen[@]}" | awk '{x[NR] = $1; y[NR] = $2; a[NR] = $3}
        END {
            d = 0; t = 0
            for (i = 1; i <= NR; i++) for (j = i + 1; j <= NR; j++) {
                e = sqrt((x[i] - x[j]) ^ 2 + (y[i] - y[j]) ^ 2); if (e > d) d = e
                f = a[i] - a[j]; if (f < 0) f = -f; if (f > 90) f = 180 - f; if (f > t) t = f
            }
            printf "%d %d\n", d, t
        }'
}
while [ "$(date +%s)" -lt "$end" ]; do
    n=$((n + 1))
    name=$(printf 'fight_%02d' "$n")
    e2e_snapshot "$name" || continue
    cp "$E2E_SNAP" "$E2E_TMP/keep_$name.pcx"
    read -r pn px py pa < <(p2_plane "$E2E_SNAP")
    # Whole and clear of the side edges (a plane wraps, its shots too).
    if [ "$pn" -ge 60 ] && [ "$pn" -le 80 ] && awk -v x="$px" 'BEGIN{exit !(x >= 40 && x <= 600)}'; then
        seen+=("$px $py $pa")
        near=$(shots_near "$E2E_SNAP" "$px" "$py")
        all=$(shots_all "$E2E_SNAP")
        [ "$near" -gt 0 ] && shots=$((shots + 1))
        [ "$all" -gt "$near" ] && shots_elsewhere=$((shots_elsewhere + 1))
    fi
    case $n in 2|6|12) e2e_screenshot "screen_$name" >/dev/null ;; esac
    read -r dist turn < <(span)
    if [ "${#seen[@]}" -ge 8 ] && [ "$shots" -ge 2 ] && [ "${dist:-0}" -ge 60 ] && [ "${turn:-0}" -ge 45 ]; then
        break
    fi
done
e2e_release Right Shift_R
read -r dist turn < <(span)
echo "      $n frames saved, player 2 whole in ${#seen[@]}: $(printf '(%s) ' "${seen[@]:0:12}")"
e2e_check "player 2's plane was seen in the sky in at least 8 frames (${#seen[@]})" [ "${#seen[@]}" -ge 8 ]
e2e_check "the computer flies it across the sky (sightings up to $dist px apart)" [ "${dist:-0}" -ge 60 ]
e2e_check "... and turns it (its long axis swung through $turn degrees)" [ "${turn:-0}" -ge 45 ]
e2e_check "its shots appear near it in $shots frames (player 1 never fired)" [ "$shots" -ge 2 ]
e2e_check "no shot lay far from it ($shots_elsewhere frames had one)" [ "$shots_elsewhere" = 0 ]

e2e_hold Escape 300
e2e_check "Esc ends the match: the menu comes back" e2e_wait_menu menu_after 15
e2e_leave_with_escape 20
e2e_check "the game exits cleanly (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "--tietokone is for this run only: no kaarto.cfg written" [ ! -e "$RUN/kaarto.cfg" ]

# ---- pictures to look at
for f in "$START" "$E2E_TMP"/keep_fight_*.pcx; do
    [ -e "$f" ] && convert "$f" "$E2E_SHOTS/$(basename "${f%.pcx}").png"
done
e2e_finish
