#!/bin/bash
# The real binary's command line, run with no X display at all: if it started
# the graphics it would stop with the screen-mode error and status 1 instead.
# --help and -h print the usage text on stdout and exit 0; --version and -V the
# version; every bad option prints "kaarto: <why>" and the pointer to --help on
# stderr and exits 2, with nothing on stdout and no file written. Every option
# of the usage text is documented in the manual page and the README.
. "$(dirname "$0")/lib.sh"
e2e_init command_line
: "${KAARTO_SOURCE_DIR:?KAARTO_SOURCE_DIR is not set (run through ctest)}"

RUN="$E2E_TMP/run"
e2e_run_folder "$RUN"
e2e_settings "$RUN" 1 2 1 0 9 0 204 3
ls -l --time-style=+%s.%N "$RUN" >"$E2E_TMP/before.ls"

# Runs ./kaarto ARGS in the run folder without a display; sets STATUS, OUT, ERR.
run() {
    ( cd "$RUN" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 ./kaarto "$@" ) \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

# ---- --help and -h
run --help
e2e_check "--help: status 0 (got $STATUS)" [ "$STATUS" = 0 ]
e2e_check "--help: nothing on stderr" [ -z "$ERR" ]
e2e_check "--help: the usage line first" [ "$(head -n1 "$E2E_TMP/out")" = "Käyttö: kaarto [VALINNAT]" ]
e2e_check "--help: the graphics were not started" eval "! grep -q VIRHE '$E2E_TMP/out'"
HELP=$OUT
options=$(grep -oE '^  (-[A-Za-z], )? *--[a-z]+' "$E2E_TMP/out" | grep -oE -- '--[a-z]+')
echo "      options in the usage text: $(echo $options)"
for o in --help --version --kansio --naytto --skaala --kuvasuhde --tietokone; do
    e2e_check "--help lists $o" eval "echo '$options' | grep -qx -- '$o'"
done
for o in $options; do
    e2e_check "the manual page documents $o" grep -q -- "\\\\-\\\\-${o#--}" "$KAARTO_SOURCE_DIR/asennus/kaarto.6.in"
    e2e_check "the README documents $o" grep -q -- "\`$o" "$KAARTO_SOURCE_DIR/README.md"
done
run -h
e2e_check "-h: status 0 and the same text as --help" eval "[ '$STATUS' = 0 ] && [ \"\$OUT\" = \"\$HELP\" ]"

# ---- --version and -V
version=$(sed -nE 's/^project\(kaarto VERSION ([0-9.]+).*/\1/p' "$KAARTO_SOURCE_DIR/CMakeLists.txt")
# The second line is the determinism fingerprint: 16 hex digits, the same every run.
jalki=
for v in --version -V; do
    run "$v"
    e2e_check "$v: status 0, prints \"kaarto $version\" then the fingerprint (got \"$OUT\")" \
        eval "[ '$STATUS' = 0 ] && [ \"\$(printf '%s\n' \"\$OUT\" | head -n 1)\" = 'kaarto $version' ] && [ -z \"\$ERR\" ]"
    rivi=$(printf '%s\n' "$OUT" | sed -n 2p)
    e2e_check "$v: fingerprint line \"$rivi\"" eval "printf '%s\n' \"\$rivi\" | grep -Eq '^sormenjälki [0-9a-f]{16}$'"
    [ -z "$jalki" ] && jalki=$rivi
    e2e_check "$v: the same fingerprint every run" eval "[ \"\$rivi\" = \"\$jalki\" ]"
done

# ---- bad options: arguments | the reason given after "kaarto: "
BAD=(
    '--lennä|tuntematon valinta "--lennä"'
    '-x|tuntematon valinta "-x"'
    '--kansio|valinta "--kansio" tarvitsee arvon'
    '--help=1|valinta "--help" ei ota arvoa'
    '--kansio=/ei/ole/tata|--kansio: kansiota "/ei/ole/tata" ei ole'
    '--naytto=kuu|--naytto: arvo "kuu" ei kelpaa (vaihto, ikkuna tai tyopoyta)'
    '--skaala=-1|--skaala: arvo "-1" ei kelpaa (0..16)'
    '--tietokone=5|--tietokone: lista "5" ei kelpaa: "5" ei ole pelaaja 1-4 eikä pelaaja:taso (taso 0-4, 0 = ihminen, 4 = sopeutuva)'
    'pelaa|ylimääräinen argumentti "pelaa"'
    '--help pelaa|ylimääräinen argumentti "pelaa"'
)
for c in "${BAD[@]}"; do
    IFS='|' read -r args why <<<"$c"
    # shellcheck disable=SC2086
    run $args
    e2e_check "$args: status 2 (got $STATUS)" [ "$STATUS" = 2 ]
    e2e_check "$args: says why, and where the help is" \
        eval "[ \"\$ERR\" = \"\$(printf 'kaarto: %s\nKatso ohje: kaarto --help' '$why')\" ]"
    e2e_check "$args: nothing on stdout (no graphics, no usage text)" [ -z "$OUT" ]
done
[ "$E2E_FAILS" -gt 0 ] && echo "last stderr: $ERR"

ls -l --time-style=+%s.%N "$RUN" >"$E2E_TMP/after.ls"
e2e_check "no file in the run folder was written or added" diff "$E2E_TMP/before.ls" "$E2E_TMP/after.ls"

e2e_finish
