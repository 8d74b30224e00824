#!/bin/bash
# The network figures once more through the kernel's own network path:
# network namespaces of our own (one a machine) joined by a virtual switch in
# each (vde_switch, its tap inside the namespace), each joining machine's
# switch wired to the host's through a wirefilter that delays each way
# (half the round trip, +-10 ms), and nftables in each joining machine's
# namespace dropping 1 % of UDP each way (numgen random). In each namespace a
# headless machine (kaarto_ydinkone) meets the others in the lobby over ENet
# and plays the real match at 60 frames a second with computer pilots. The
# same settings then run on the transport's loopback twin (kaarto_verkkoajo
# --ottelu; with --udp too when that runner has it: real ENet through the test
# relay), and both lines are printed for comparison.
#
# Usage (as root, outside make test): scripts/verkko_ydin.sh BUILD [RUUTUJA [KONEITA:KIERTO...]]
#   or `make verkko-ydin` (RUUTUJA=N for shorter runs; 3600 by default). The
#   cases are 2:100 2:250 4:100 4:250 unless named. When two machines' hashes
#   of a confirmed frame differ, the first such frame and how many are told,
#   and every machine's hashes are kept in a folder that is named.
# Needs vde2 and nftables: scripts/install-deps.sh verkko-ydin.
set -u
build=$(cd "${1:?usage: verkko_ydin.sh BUILD [RUUTUJA]}" && pwd)
ruutuja=${2:-3600}
tapaukset=${3:-2:100 2:250 4:100 4:250}
kone=$build/kaarto_ydinkone ajo=$build/kaarto_verkkoajo data=$build/run
[ "$(id -u)" -eq 0 ] || { echo "verkko_ydin: network namespaces need root" >&2; exit 2; }
for t in ip nft vde_switch wirefilter; do
    command -v "$t" >/dev/null || { echo "verkko_ydin: $t missing: scripts/install-deps.sh verkko-ydin" >&2; exit 2; }
done
[ -x "$kone" ] && [ -x "$ajo" ] || { echo "verkko_ydin: build first (make build)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-ydin.XXXXXX")
tunnus=ky$$
nimet=() pidit=()
siivoa() {
    local p n
    for p in "${pidit[@]}"; do kill "$p" 2>/dev/null; done
    for p in "$tmp"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done
    sleep 0.2
    for n in "${nimet[@]}"; do ip netns del "$n" 2>/dev/null; done
    rm -rf "$tmp"
}
trap siivoa EXIT

# Namespaces 0 (the host) .. n-1, each a switch with its tap, the joining
# machines' switches wired to the host's with this one-way delay.
verkko() {
    local n=$1 viive=$2 i ns
    for i in $(seq 0 $((n - 1))); do
        ns=$tunnus-$i
        ip netns add "$ns" || return 1
        nimet+=("$ns")
        ip -n "$ns" link set lo up
        ip netns exec "$ns" vde_switch -d -s "$tmp/sw$i" -t "kyt$i" -p "$tmp/sw$i.pid" || return 1
        # The switch makes its tap after it has gone to the background.
        local k
        for k in $(seq 1 50); do ip -n "$ns" link show "kyt$i" >/dev/null 2>&1 && break; sleep 0.1; done
        ip -n "$ns" addr add "10.77.0.$((i + 1))/24" dev "kyt$i" || return 1
        ip -n "$ns" link set "kyt$i" up || return 1
        if [ "$i" -gt 0 ]; then
            wirefilter -v "$tmp/sw0:$tmp/sw$i" -d "$viive+10" --daemon --pidfile "$tmp/wf$i.pid" || return 1
            ip netns exec "$ns" nft -f - <<EOF || return 1
table inet kaarto {
    chain ulos { type filter hook output priority 0; meta l4proto udp numgen random mod 100 < 1 drop; }
    chain sisaan { type filter hook input priority 0; meta l4proto udp numgen random mod 100 < 1 drop; }
}
EOF
        fi
    done
}

pura_verkko() {
    local p n
    for p in "$tmp"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null && rm -f "$p"; done
    sleep 0.2
    for n in "${nimet[@]}"; do ip netns del "$n" 2>/dev/null; done
    nimet=()
    rm -f "$tmp"/sw*
}

# One match through the namespaces; prints its line of figures.
ydin() {
    local n=$1 kierto=$2 i portti=27960 rc=0
    verkko "$n" $((kierto / 2)) || { echo "verkko_ydin: the namespaces could not be made" >&2; return 1; }
    # Only this match's machines are read: a 4-machine case before it leaves k2 and k3.
    rm -f "$tmp"/k[0-9]*.out "$tmp"/t[0-9]*
    pidit=()
    ip netns exec "$tunnus-0" "$kone" --ottelu "$data" --koneita "$n" --ruutuja "$ruutuja" --siemen 7 \
        --isannoi "$portti" --tiivisteet "$tmp/t0" >"$tmp/k0.out" 2>&1 &
    pidit+=($!)
    sleep 0.5
    for i in $(seq 1 $((n - 1))); do
        ip netns exec "$tunnus-$i" "$kone" --ottelu "$data" --koneita "$n" --ruutuja "$ruutuja" --siemen 7 \
            --liity "10.77.0.1:$portti" --tiivisteet "$tmp/t$i" >"$tmp/k$i.out" 2>&1 &
        pidit+=($!)
    done
    for p in "${pidit[@]}"; do wait "$p" || rc=1; done
    pidit=()
    pura_verkko
    [ "$rc" = 0 ] || { cat "$tmp"/k*.out >&2; return 1; }
    # Every frame two machines confirmed: one hash.
    local samat=kylla ero
    for i in $(seq 1 $((n - 1))); do
        ero=$(join "$tmp/t0" "$tmp/t$i" | awk '$2 != $3 { if (!n++) eka = $1 } END { if (n) print eka, n }')
        if [ -n "$ero" ]; then
            samat=ei
            local pidetty
            pidetty=$(mktemp -d "${TMPDIR:-/tmp}/kaarto-ydin-ero.XXXXXX")
            cp "$tmp"/t* "$tmp"/k*.out "$pidetty/"
            echo "  machine $i and the host: first differing confirmed frame ${ero% *}, ${ero#* } frames differ; hashes in $pidetty" >&2
        fi
    done
    awk -v n="$n" -v k="$kierto" -v samat="$samat" '
        { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[NR, kv[1]] = kv[2] } }
        END {
            for (r = 1; r <= NR; r++) {
                kaikki = v[r, "ruutuja"] + v[r, "odotuksia"] + v[r, "tahdistuksia"]
                o = kaikki ? 100 * v[r, "odotuksia"] / kaikki : 0; if (o > od) od = o
                t = kaikki ? 100 * v[r, "tahdistuksia"] / kaikki : 0; if (t > ta) ta = t
                kel += v[r, "kelauksia"]
                if (v[r, "mediaani"] > med) med = v[r, "mediaani"]
                if (v[r, "pahin"] > pahin) pahin = v[r, "pahin"]
                if (v[r, "ulos_tavua_s"] > ulos) ulos = v[r, "ulos_tavua_s"]
                if (v[r, "sisaan_tavua_s"] > sis) sis = v[r, "sisaan_tavua_s"]
                if (v[r, "kierto_ms"] > ki) ki = v[r, "kierto_ms"]
            }
            printf "%-7d %-6d %-10s %-6s %-9.2f %-9.2f %-8d %-10s %-11.0f %-11.0f %d\n", n, k, "ydin", samat, od, ta, kel,
                   med "/" pahin, ulos, sis, ki
        }' "$tmp"/k*.out
}

echo "Through the kernel (ydin): namespaces, vde_switch + wirefilter (delay +-10 ms each way), nftables 1 % loss each way."
echo "Beside it the same settings on the loopback twin (kaarto_verkkoajo --ottelu, simulated clock)."
echo "$ruutuja frames, 2 frames input delay, computer pilots in every seat. Waits and skipped ticks: % of"
echo "the worst machine's ticks; played again: median/worst frames at once; bytes: the busiest link, UDP"
echo "payload and headers; samat: every frame two machines confirmed has one hash."
echo
udp=""
"$ajo" --help 2>&1 | grep -q -- '--udp' && udp=1
tila=0
for tapaus in $tapaukset; do
    n=${tapaus%:*} kierto=${tapaus#*:}
    {
        echo "koneita kierto polku      samat  odotuksia tahdistus kelauks. uudelleen  ulos B/s    sisaan B/s  kierto ms"
        ydin "$n" "$kierto" || tila=1
        echo "  loopback twin:"
        "$ajo" --koneita "$n" --kierto "$kierto" --heilunta 10 --katoaa 1 --ruutuja "$ruutuja" --siemen 7 \
            --ottelu "$data" 2>&1 | sed 's/^/    /'
        if [ -n "$udp" ]; then
            echo "  ENet through the test relay:"
            "$ajo" --udp --koneita "$n" --kierto "$kierto" --heilunta 10 --katoaa 1 --ruutuja "$ruutuja" --siemen 7 \
                --ottelu "$data" 2>&1 | sed 's/^/    /'
        fi
        echo
    }
done
exit $tila
