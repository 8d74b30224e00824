#!/bin/bash
# The fixed picture of a four-player match on every screen size: the score line
# (labels, 00 scores, the end score 12 four times), the four energy bars at full
# energy, the trees on the 640x480 ground and none on the larger playfields, the
# translucent clouds and, when luck has it, the bonus bomb. Frames are read from
# snapshot.pcx (F1) in the first second of each match; screenshots are taken
# every few seconds to look at.
. "$(dirname "$0")/lib.sh"
e2e_init scoreline
e2e_start_x 1280x1024x24

SK="$KAARTO_RUN_DIR/sk.dat"
BLOCKS=(1 170 340 480)

# Score line and bars over colour 0: what the first frames must show wherever
# the expected picture is not 0. End score 12: digits 1 (object 59) and 2 (60).
# Bars: boxes of players 1 and 2, their fills, then box and fill of 3 and of 4.
# Energy 30 of 30 at scale 2.3667 ends the fill 71 px right of its start (player
# 1's fill end carries one pixel more: 1..72, its box 2..73).
top_steps=()
for i in 0 1 2 3; do
    x=${BLOCKS[$i]}
    top_steps+=($((72 + i)) "$x" 1  58 $((x + 37)) 3  58 $((x + 44)) 3  59 $((x + 59)) 3  60 $((x + 66)) 3)
done
top_steps+=(--laatikko 2 17 73 24 1  --laatikko 170 17 242 24 1
            --laatikko 1 17 72 24 212  --laatikko 170 17 241 24 212
            --laatikko 340 17 412 24 1  --laatikko 340 17 411 24 212
            --laatikko 480 17 552 24 1  --laatikko 480 17 551 24 212)
TREES=(36 100 455  36 50 440  36 140 446  82 300 455  82 330 445  82 400 440  82 378 460)

# Starts a match from the menu in DIR: Return once the menu is up, then F1 until
# a snapshot comes (F1 saves only in a match). Sets FIRST to the first snapshot.
enter_match() {
    local dir=$1 tag=$2 i
    e2e_start_game "$dir"
    e2e_find_window 60 || { echo "no drawing window" >&2; return 1; }
    e2e_wait_menu "menu_$tag" 60 >/dev/null || { echo "no menu" >&2; return 1; }
    e2e_find_window 5  # the loading picture came first, in 640x480
    e2e_hold Return 300
    for i in $(seq 1 40); do
        if e2e_snapshot "first_$tag"; then
            FIRST=$E2E_SNAP
            return 0
        fi
    done
    return 1
}

# Screenshots every 3 s for SECONDS, for looking at (clouds, bars, the bomb).
look_around() {
    local tag=$1 seconds=$2 k
    for k in $(seq 1 $(( seconds / 3 ))); do
        sleep 3
        e2e_screenshot "${tag}_$(( k * 3 ))s" >/dev/null
    done
}

check_top() {  # snapshot W H tag
    e2e_tool piirra "$SK" 68 "$2" "$3" 0 "$E2E_TMP/top_$4.pcx" "${top_steps[@]}" || return 2
    e2e_check "$4: four score blocks 00 of 12 with their labels and four full bars, at their pixels" \
        e2e_tool vertaa "$1" "$E2E_TMP/top_$4.pcx" --alue 0 0 "$2" 26 --paitsi-vari 0 --ero "$E2E_TMP/top_$4_diff.ppm"
}

# The share of a tree's opaque pixels shown at its place (0 when the tree would
# reach past the bottom of the picture, as the trees at y 455 and 460 do at 640x480).
tree_fit() {  # snapshot object x y
    e2e_tool etsi "$1" "$SK" "$2" 68 "$3" "$4" "$3" "$4" | awk '{print $3}'
}
no_trees() {  # snapshot
    local j f out=""
    for j in 0 3 6 9 12 15 18; do
        f=$(tree_fit "$1" "${TREES[$j]}" "${TREES[$((j + 1))]}" "${TREES[$((j + 2))]}")
        out+=" $f"
        awk -v f="$f" 'BEGIN{exit !(f < 0.5)}' || { echo "tree shares:$out"; return 1; }
    done
    echo "tree shares:$out"
}

sky_not_125() {  # snapshot: pixels of the sky rows 25..398 that are not sky colour 125
    echo $(( 640 * 374 - $(e2e_tool etsi-vari "$1" 125 --alue 0 25 640 374 | head -1) ))
}
# The smallest cloud is an ellipse 40 x 20 (about 600 pixels); the four planes
# cover 4 x 240 pixels at most.
clouds_some() { local n; n=$(sky_not_125 "$1"); echo "$n sky pixels not in colour 125"; [ "$n" -ge 1600 ]; }
clouds_none() { local n; n=$(sky_not_125 "$1"); echo "$n sky pixels not in colour 125"; [ "$n" -le 960 ]; }
trees_found() { ! no_trees "$1"; }

size_checks() {  # snapshot W H tag
    e2e_check "$4: snapshot.pcx is ${2}x$3" [ "$(e2e_tool koko "$1")" = "$2 $3" ]
    e2e_check "$4: snapshot.pcx carries palette object 68" e2e_tool paletti-sama "$1" "$SK" 68
    check_top "$@"
}

# ---- 640x480, six translucent clouds (solidity 204), bonus bomb on, end score 12
RUN="$E2E_TMP/run640"
e2e_run_folder "$RUN"
e2e_settings "$RUN" 1 4 1 0 12 1 204 6
e2e_capture_sound "$E2E_TMP/sound640.wav"
if enter_match "$RUN" 640; then
    S640=$FIRST
    convert "$S640" "$E2E_SHOTS/first_640.png"
    size_checks "$S640" 640 480 640x480
    # A cloud reaches row 396 at most, far above the trees; only the bomb
    # can drift over them. The trees are compared where their pixels are opaque.
    e2e_tool piirra "$SK" 68 640 480 0 "$E2E_TMP/trees.pcx" "${TREES[@]}"
    read -r bw bh < <(e2e_tool objektikoko "$SK" 6)
    bomb=$(awk -v w="$bw" -v h="$bh" 'BEGIN{printf "%d", sqrt(w*w + h*h) + 2}')
    e2e_check "640x480: the seven trees stand at their places" \
        e2e_tool vertaa "$S640" "$E2E_TMP/trees.pcx" --alue 0 431 640 49 --paitsi-vari 0 --yksi-laatikko "$bomb" "$bomb"
    e2e_check "640x480: clouds are drawn in the sky" clouds_some "$S640"
    look_around 640 18
else
    e2e_fail "640x480: the match starts and F1 saves its frame"
fi
e2e_stop_game

# ---- 640x480 again without clouds or bomb: the strips above and below are exact
RUN="$E2E_TMP/run640b"
e2e_run_folder "$RUN"
e2e_settings "$RUN" 1 4 0 0 12 0 204 0
if enter_match "$RUN" 640plain; then
    P=$FIRST
    convert "$P" "$E2E_SHOTS/first_640plain.png"
    e2e_tool piirra "$SK" 68 640 480 125 "$E2E_TMP/plain.pcx" 100 0 431 "${TREES[@]}" "${top_steps[@]}"
    e2e_check "640x480 without clouds: rows 0..29 are exactly sky, score line and bars" \
        e2e_tool vertaa "$P" "$E2E_TMP/plain.pcx" --alue 0 0 640 30
    e2e_check "640x480 without clouds: rows 400..479 are exactly sky, ground strip and trees" \
        e2e_tool vertaa "$P" "$E2E_TMP/plain.pcx" --alue 0 400 640 80
    e2e_check "640x480 without clouds: no cloud in the sky" clouds_none "$P"
    e2e_check "640x480: the tree measure used below finds the trees here" trees_found "$P"
else
    e2e_fail "640x480 without clouds: the match starts and F1 saves its frame"
fi
e2e_stop_game

# ---- 800x600 and 1024x768: no trees, the same score line and bars
for mode in "2 800 600" "3 1024 768"; do
    set -- $mode
    g=$1 w=$2 h=$3 tag="${2}x$3"
    RUN="$E2E_TMP/run$w"
    e2e_run_folder "$RUN"
    e2e_settings "$RUN" "$g" 4 1 0 12 1 204 6
    e2e_capture_sound "$E2E_TMP/sound$w.wav"
    if enter_match "$RUN" "$w"; then
        e2e_check "$tag: the drawing window is ${w}x$h (got ${E2E_WIN_W}x$E2E_WIN_H)" [ "${E2E_WIN_W}x$E2E_WIN_H" = "${w}x$h" ]
        convert "$FIRST" "$E2E_SHOTS/first_$w.png"
        size_checks "$FIRST" "$w" "$h" "$tag"
        e2e_check "$tag: no tree is drawn at the 640x480 tree places" no_trees "$FIRST"
        look_around "$w" 18
    else
        e2e_fail "$tag: the match starts and F1 saves its frame"
    fi
    e2e_stop_game
done

e2e_finish
