#!/bin/bash
# Damaged files in the run folder. Without sk.dat or l.pcx the game cannot run:
# it must stop with a message naming the file and exit status 1 (not crash).
# A damaged vuoka.rsc is only settings: the game reaches the menu, leaves
# normally, and leaves the file as it was (only the settings menu writes it).
# So does a damaged kaarto.cfg, whose bytes reach the console only escaped.
# ALSA is given no device at all, as on a machine without sound hardware.
. "$(dirname "$0")/lib.sh"
e2e_init bad_files
e2e_start_x 1024x768x24
e2e_no_sound

SK="$KAARTO_RUN_DIR/sk.dat"
PCX="$KAARTO_RUN_DIR/l.pcx"
sk_size=$(e2e_file_size "$SK")
pcx_size=$(e2e_file_size "$PCX")

# ---- files the game cannot run without
# case name | file | how it is damaged (a command run in the run folder)
FATAL=(
    "sk.dat missing|sk.dat|rm -f sk.dat"
    "sk.dat empty|sk.dat|: >sk.dat"
    "sk.dat only its 8-byte header|sk.dat|truncate -s 8 sk.dat"
    "sk.dat cut at half|sk.dat|truncate -s $(( sk_size / 2 )) sk.dat"
    "sk.dat missing its last 100 bytes|sk.dat|truncate -s $(( sk_size - 100 )) sk.dat"
    "sk.dat not a datafile|sk.dat|head -c 5000 l.pcx >sk.dat"
    "l.pcx missing|l.pcx|rm -f l.pcx"
    "l.pcx only its header|l.pcx|truncate -s 128 l.pcx"
    "l.pcx cut at half|l.pcx|truncate -s $(( pcx_size / 2 )) l.pcx"
)
i=0
for c in "${FATAL[@]}"; do
    IFS='|' read -r name file damage <<<"$c"
    i=$((i + 1))
    run="$E2E_TMP/fatal$i"
    e2e_run_folder "$run"
    ( cd "$run" && eval "$damage" )
    e2e_start_game "$run"
    if ! e2e_wait_exit 60; then
        e2e_fail "$name: the game stops by itself"
        e2e_stop_game
        continue
    fi
    # Allegro's ALSA probing talks on stderr too; those lines are not the game's.
    msg=$(cat "$run.stdout" "$run.stderr" | grep -av '^ALSA lib' | grep -aF "$file" | head -3)
    echo "      $name: status $E2E_STATUS, message: $msg"
    e2e_check "$name: exit status 1" [ "$E2E_STATUS" = 1 ]
    e2e_check "$name: a console message names $file" [ -n "$msg" ]
    e2e_check "$name: no farewell line" bash -c "! grep -q KIITOS '$run.stdout'"
done

# ---- a damaged settings file
lines() { printf '%s\n' "$@"; }
good_block() { lines 30 0 6 3 10 0; }
RSC_NAMES=(
    "letters instead of numbers"
    "letters after five good lines"
    "only three lines"
    "empty file"
    "numbers far beyond int"
    "negative numbers"
    "graphics mode 0, four players, a block of zeros"
)
rsc_content() {
    case $1 in
        0) for n in $(seq 32); do echo abc; done ;;
        1) lines 1 2 1 0 9; lines x y z ;;
        2) lines 1 2 1 ;;
        3) : ;;
        4) for n in $(seq 32); do echo 99999999999999999999; done ;;
        5) for n in $(seq 32); do echo -7; done ;;
        6) lines 0 4 1 0 9 0 204 3; good_block; good_block; good_block; lines 0 0 0 0 0 0 ;;
    esac
}
for k in "${!RSC_NAMES[@]}"; do
    name="vuoka.rsc ${RSC_NAMES[$k]}"
    run="$E2E_TMP/rsc$k"
    e2e_run_folder "$run"
    rsc_content "$k" >"$run/vuoka.rsc"
    cp "$run/vuoka.rsc" "$E2E_TMP/rsc$k.orig"
    e2e_start_game "$run"
    e2e_check "$name: the game reaches the menu" e2e_wait_menu "rsc${k}_menu" 60
    if e2e_running; then
        # Esc held from the menu through the fade: the credits end after one frame.
        t0=$(date +%s)
        e2e_press Escape
        if ! e2e_wait_exit 30; then
            e2e_screenshot "rsc${k}_stuck" >/dev/null
            echo "      Esc held for 30 s did not end the game; pressing it again"
            e2e_release Escape
            e2e_leave_with_escape 60
        fi
        e2e_release Escape
        echo "      left $(( $(date +%s) - t0 )) s after Esc"
    fi
    e2e_stop_game
    e2e_check "$name: leaves with status 0 on Esc (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
    e2e_check "$name: vuoka.rsc is left as it was" cmp "$E2E_TMP/rsc$k.orig" "$run/vuoka.rsc"
    if [ "$k" = 0 ]; then
        # Without sound the start-up says so in code page 437 (0x8E is Ä), then
        # the farewell closes the output.
        printf '\nVIRHE LADATESSA \x8e\x8eNIAJUREITA!!!\n%s' "$E2E_FAREWELL" \
            >"$E2E_TMP/no_sound.expected"
        echo "      stdout: $(od -An -c "$run.stdout" | tr -s ' ' | tr -d '\n' | cut -c1-160)"
        e2e_check "no sound device: the sound message, then the farewell, nothing else" \
            cmp "$E2E_TMP/no_sound.expected" "$run.stdout"
    fi
done

# ---- a damaged extras file: a byte sequence that once hung the start-up, a
# Latin-1 letter at a line's end, and a terminal control sequence in a value
run="$E2E_TMP/cfg"
e2e_run_folder "$run"
printf '# \375\200\200\200\200\200\n# ty\366\n[naytto]\ntapa = \033]0;x\a\033[2J\n' >"$run/kaarto.cfg"
cp "$run/kaarto.cfg" "$E2E_TMP/cfg.orig"
e2e_start_game "$run"
e2e_check "kaarto.cfg damaged: the game reaches the menu" e2e_wait_menu cfg_menu 60
e2e_leave_with_escape 60
e2e_stop_game
e2e_check "kaarto.cfg damaged: leaves with status 0 (got ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]
e2e_check "kaarto.cfg damaged: the bad value is reported escaped" \
    grep -qF 'kaarto.cfg: rivi 4: [naytto] tapa: arvo "\x1b]0;x\x07\x1b[2J" ei kelpaa' "$run.stderr"
e2e_check "kaarto.cfg damaged: no escape byte on the console" bash -c "! grep -q \$'\\033' '$run.stderr' '$run.stdout'"
e2e_check "kaarto.cfg damaged: the file is left as it was" cmp "$E2E_TMP/cfg.orig" "$run/kaarto.cfg"

e2e_finish
