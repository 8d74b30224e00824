# The three menus seen from outside, for the end-to-end scripts (source it after
# lib.sh): where each row's help line, cursor planes and value picture are, and
# steps that tap a key until the screen shows the wanted row or value.
#
#   menu_row MENU PPM              prints the row of MENU (main, asetukset, peliaset) whose help
#                                  line the menu picture shows; 0 (status 1) when none does
#   menu_value MENU ROW PPM        prints the value ROW shows as the number it stands for
#                                  (ON 1, OFF 0, screen modes 1..3, solidity 132..240, endurance
#                                  5..50); ROW "vapaat" is the free points, "kone" the plane model
#                                  of the player being edited; status 1 when no picture fits
#   menu_goto MENU ROW             taps Down/Up until ROW is selected
#   menu_set MENU ROW VALUE        taps Right/Left until ROW shows VALUE
#   menu_confirm MENU ROW TO TOROW taps Return on ROW of MENU until the screen shows row TOROW of
#                                  menu TO (or the main menu: TO main); Return is tapped again only
#                                  while ROW is still seen (a missed tap: a confirm repeated in a new
#                                  menu may change a setting there), screens that show neither (the
#                                  fades) are looked at again, for a minute at most
#   menu_wait_picture MENU [SECONDS]  polls until menu_picture_ok holds
#   menu_picture_ok MENU PPM       the screenshot of the drawing window (any size) shows MENU's
#                                  picture centred on black, apart from its help line, wavy copy,
#                                  cursors and values
#
# Each step looks at a fresh screenshot (named menu_step, overwritten) and gives
# up after MENU_TRIES taps; MENU_LAST holds the last screenshot's menu picture.

MENU_TRIES=${MENU_TRIES:-30}
MENU_LAST=""

# Help lines as "SHIFT TEXT", one per row.
MENU_HELP_main=(
    "0 Tervetuloa Rezedezavirave!!!"
    "-10 Tasta paasee ASETUKSET-VALIKKOON"
    "0 Tasta voit poistua pelista!!!"
)
MENU_HELP_asetukset=(
    "-50 Tasta voit muuttaa pelaajien lukumaaraa."
    "63 Aanet (ON-OFF)."
    "-60 Grafiikkatilat (640*480, 800*600, 1024*768)."
    "20 Pilvien lukumaara (0-6)."
    "-50 Pilvien osittainen lapinakyvyys (ON-OFF)."
    "-27 Pilvien lapinakyvyyden maara (1-10)."
    "-7 Pelin loppumispistemaaran saato."
    "25 BONUS-PAMPULA (ON-OFF)."
    "-35 TASTA PAASEE PELIASETUKSET-VALIKKOON"
    "10 PALAA TAKAISIN ALKUVALIKKOON"
)
MENU_HELP_peliaset=(
    "-55 Tasta voit muuttaa muokattavaa pelaajaa."
    "-110 Pelaajan Kesto (1-10). EI OLE RIIPPUVAINEN PISTEISTA!!!"
    "-10 Pelaajan Kaantyvyys (1-10)."
    "20 Pelaajan nopeus (1-10)."
    "-5 Pelaajan aseen Kantomatka (1-10)."
    "-10 PALAA TAKAISIN ASETUKSET-VALIKKOON"
)
# Background picture, and the cursor planes' places per row: "LEFTX RIGHTX Y".
MENU_BG_main=109
MENU_BG_asetukset=4
MENU_BG_peliaset=5
MENU_CURSORS_main=("180 425 150" "200 400 190" "180 425 230")
MENU_CURSORS_asetukset=("160 455 110" "160 455 145" "160 550 180" "160 455 208" "160 455 240"
    "160 455 275" "160 455 311" "160 455 345" "160 455 380" "240 395 410")
MENU_CURSORS_peliaset=("130 440 133" "130 440 165" "130 440 200" "130 440 233" "130 440 268"
    "240 400 335")

# The menu number pictures of 0..19, by number.
MENU_DIGITS=(55 125 16 26 53 120 35 93 14 123 38 126 17 27 54 121 37 94 15 124)
MENU_PLANES=("77 69" "115 112" "95 90" "22 18")  # player 1..4: plane model 0, 1

menu_row() {
    local -n help="MENU_HELP_$1"
    e2e_help_line "$2" "${help[@]}"
}

# The number whose digit picture (or nothing, -1) shows at X, Y over BG.
menu_digit() {
    local ppm=$1 bg=$2 x=$3 y=$4 w=$5 got i
    got=$(e2e_menu_value "$ppm" "$bg" "$x" "$y" "$w" 17 - "${MENU_DIGITS[@]}") || return 1
    [ "$got" = - ] && { echo -1; return 0; }
    for i in "${!MENU_DIGITS[@]}"; do
        [ "${MENU_DIGITS[$i]}" = "$got" ] && { echo "$i"; return 0; }
    done
    return 1
}

# ON, OFF or nothing (-1) at 400, Y of the settings menu.
menu_onoff() {
    local got
    got=$(e2e_menu_value "$1" 4 400 "$2" 48 17 57 56 -) || return 1
    case $got in 57) echo 1 ;; 56) echo 0 ;; *) echo -1 ;; esac
}

menu_value() {
    local menu=$1 row=$2 ppm=$3 got t u p planes
    case "$menu:$row" in
    asetukset:1) menu_digit "$ppm" 4 400 110 32 ;;
    asetukset:2) menu_onoff "$ppm" 145 ;;
    asetukset:3)
        got=$(e2e_menu_value "$ppm" 4 400 180 126 17 45 49 10 -) || return 1
        case $got in 45) echo 1 ;; 49) echo 2 ;; 10) echo 3 ;; *) echo -1 ;; esac ;;
    asetukset:4)
        got=$(e2e_menu_value "$ppm" 4 400 208 48 17 56) && { echo 0; return 0; }
        menu_digit "$ppm" 4 400 208 48 ;;
    asetukset:5) menu_onoff "$ppm" 240 ;;
    asetukset:6) got=$(menu_digit "$ppm" 4 400 275 32) && echo $(( 120 + 12 * got )) ;;
    asetukset:7)
        # Tens at x 400 from 10 on, units at x 417.
        t=$(menu_digit "$ppm" 4 400 311 17) && u=$(menu_digit "$ppm" 4 417 311 16) || return 1
        [ "$u" -ge 0 ] && [ "$u" -le 9 ] && [ "$t" -le 9 ] || return 1
        [ "$t" -lt 0 ] && t=0
        echo $(( 10 * t + u )) ;;
    asetukset:8) menu_onoff "$ppm" 345 ;;
    peliaset:1)
        got=$(e2e_menu_value "$ppm" 5 400 135 14 17 125 16 26 53) || return 1
        case $got in 125) echo 1 ;; 16) echo 2 ;; 26) echo 3 ;; 53) echo 4 ;; esac ;;
    peliaset:2) got=$(menu_digit "$ppm" 5 400 167 32) && echo $(( 5 * got )) ;;
    peliaset:3) menu_digit "$ppm" 5 400 200 32 ;;
    peliaset:4) menu_digit "$ppm" 5 400 232 32 ;;
    peliaset:5) menu_digit "$ppm" 5 400 268 32 ;;
    peliaset:vapaat) menu_digit "$ppm" 5 400 302 32 ;;
    peliaset:kone)
        # The right cursor plane of row 1 may reach x 437: only 22 columns are compared.
        p=$(menu_value peliaset 1 "$ppm") || return 1
        planes=(${MENU_PLANES[$((p - 1))]})
        got=$(e2e_menu_value "$ppm" 5 415 135 22 10 "${planes[0]}" "${planes[1]}" -) || return 1
        case $got in "${planes[0]}") echo 0 ;; "${planes[1]}") echo 1 ;; *) echo -1 ;; esac ;;
    *) return 1 ;;
    esac
}

menu_look() { MENU_LAST=$(e2e_menu_shot menu_step); }

# Looks until the screen shows a row of MENU: MENU_ROW is that row (0, status
# 1, when none came in 30 s), MENU_LAST the look. Between two menus the palette
# fades, slowly on a busy machine, and a faded help line is no row.
MENU_ROW=0
menu_look_row() {
    local menu=$1 end=$(( $(date +%s) + 30 ))
    while :; do
        MENU_ROW=0
        menu_look || return 1
        MENU_ROW=$(menu_row "$menu" "$MENU_LAST") && return 0
        [ "$(date +%s)" -le "$end" ] && e2e_running || break
        sleep 0.3
    done
    MENU_ROW=0
    return 1
}

menu_goto() {
    local menu=$1 want=$2 i cur
    for i in $(seq 0 "$MENU_TRIES"); do
        menu_look_row "$menu" || { echo "not in menu $menu"; return 1; }
        cur=$MENU_ROW
        [ "$cur" = "$want" ] && return 0
        if [ "$cur" -lt "$want" ]; then e2e_tap Down; else e2e_tap Up; fi
    done
    echo "row $want of $menu not reached (at $cur)"
    return 1
}

menu_set() {
    local menu=$1 row=$2 want=$3 i cur
    for i in $(seq 0 "$MENU_TRIES"); do
        menu_look_row "$menu"
        [ "$MENU_ROW" = "$row" ] || { echo "row $row of $menu is not selected"; return 1; }
        cur=$(menu_value "$menu" "$row" "$MENU_LAST") || { echo "no value picture fits row $row"; return 1; }
        [ "$cur" = "$want" ] && return 0
        if [ "$cur" -lt "$want" ]; then e2e_tap Right; else e2e_tap Left; fi
    done
    echo "row $row of $menu shows $cur, not $want"
    return 1
}

# Return is tapped only while row ROW of MENU is seen, and again only when it
# is still seen a while later (a missed tap): a second Return that reached the
# next menu would act there. Between the two menus the screen may show neither
# for a while (the fades, slow on a busy machine); the screen is looked at
# again until one shows, for a minute at most.
menu_confirm() {
    local menu=$1 row=$2 to=$3 torow=$4 taps=0 end=$(( $(date +%s) + 60 )) j from
    while [ "$(date +%s)" -le "$end" ] && e2e_running; do
        menu_look || return 1
        if [ "$(menu_row "$to" "$MENU_LAST")" = "$torow" ]; then
            # The main menu fades in: wait for its full palette.
            [ "$to" = main ] || return 0
            menu_wait_picture main 60 >/dev/null && return 0
            echo "main menu picture not shown"
            return 1
        fi
        from=$(menu_row "$menu" "$MENU_LAST")
        if [ "$from" = "$row" ]; then
            [ "$taps" -ge "$MENU_TRIES" ] && break
            e2e_tap Return
            taps=$((taps + 1))
            for j in 1 2 3 4 5 6; do
                menu_look || return 1
                [ "$(menu_row "$menu" "$MENU_LAST")" = "$row" ] || break
                sleep 0.3
            done
        elif [ "$taps" -gt 0 ] && [ "$from" != 0 ]; then
            # Back in MENU on another row: a slow machine let two frames see
            # the tap, and the next menu's first row confirmed back into this
            # one (leaving those rows changes nothing). The way is taken again.
            menu_goto "$menu" "$row" || return 1
        else
            sleep 0.3
        fi
    done
    echo "Return on row $row of $menu did not lead to row $torow of $to ($taps taps)"
    return 1
}

# A screenshot for menu_picture_ok: scaled, the picture shrunk back to the
# game's size; else the screen as it is.
menu_shot() {
    if [ "$E2E_SCALE" = 1 ]; then e2e_screenshot "$1"; else e2e_menu_shot "$1"; fi
}

# Polls until menu_picture_ok holds (the main menu fades in after a match).
menu_wait_picture() {
    local menu=$1 end=$(( $(date +%s) + ${2:-60} )) ppm out=""
    while [ "$(date +%s)" -le "$end" ]; do
        ppm=$(menu_shot menu_wait) && out=$(menu_picture_ok "$menu" "$ppm") && { echo "$out"; return 0; }
        e2e_running || break
        sleep 0.2
    done
    echo "$out"
    return 1
}

# Boxes a rotated cursor plane can cover, and the value pictures, are skipped.
menu_picture_ok() {
    local menu=$1 ppm=$2 w h ox oy bg skip=() c l r y e
    local -n bgref="MENU_BG_$menu" cursors="MENU_CURSORS_$menu"
    bg=$bgref
    read -r w h < <("$E2E_TOOL" koko "$ppm") || return 1
    e="$E2E_TMP/menu_${menu}_${w}x$h.pcx"
    ox=$(( (w - 640) / 2 )); oy=$(( (h - 480) / 2 ))
    [ -s "$e" ] || "$E2E_TOOL" piirra "$KAARTO_RUN_DIR/sk.dat" 68 "$w" "$h" 0 "$e" "$bg" "$ox" "$oy" || return 1
    skip=(--ohita "$ox" "$oy" 640 12 --ohita "$ox" $(( oy + 431 )) 640 36)
    for c in "${cursors[@]}"; do
        read -r l r y <<<"$c"
        skip+=(--ohita $(e2e_rotated_box 111 $(( ox + l )) $(( oy + y ))))
        skip+=(--ohita $(e2e_rotated_box 110 $(( ox + r )) $(( oy + y ))))
    done
    case $menu in
    asetukset) for y in 110 145 180 208 240 275 311 345; do skip+=(--ohita $(( ox + 400 )) $(( oy + y )) 130 17); done ;;
    peliaset) for y in 135 167 200 232 268 302; do skip+=(--ohita $(( ox + 400 )) $(( oy + y )) 40 17); done ;;
    esac
    "$E2E_TOOL" vertaa "$ppm" "$e" "${skip[@]}" --ero "$E2E_TMP/menu_picture_diff.ppm"
}

# Confirms item 1 of the main menu: taps Return until the menu picture has gone
# (a tap can fall between two menu frames). The caller then waits for the match.
menu_launch() {
    local i ppm
    menu_goto main 1 || return 1
    for i in 1 2 3 4 5; do
        e2e_tap Return
        sleep 0.2
        ppm=$(menu_shot menu_left) || return 1
        menu_picture_ok main "$ppm" >/dev/null || return 0
    done
    return 0
}
