// Fuzz target: arbitrary bytes as a network message. Every reader runs on
// them; one that takes them must give back the very same bytes when the
// message is written again (so no field is read loosely), and inputs it takes
// are checked against a seat table from both sides. Any crash, sanitizer
// report or abort is a find.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "verkko/viestit.h"

using namespace kaarto::verkko;

namespace {

template <class T>
int kokeile(const std::uint8_t *p, std::size_t n, T &v) {
    if (!pura(p, n, v)) return 0;
    tavut t = koodaa(v);
    if (t.size() != n || !std::equal(t.begin(), t.end(), p)) {
        std::fprintf(stderr, "viestit_fuzz: message %d read, but written back otherwise\n", p[0]);
        std::abort();
    }
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *p, std::size_t n) {
    tervehdys a;
    tervetuloa b;
    torjunta c;
    paikkataulu d;
    asetukset e;
    kuittaus f;
    alku g;
    syotteet h;
    tiiviste i;
    tilannekuva j;
    tauko k;
    lopetus l;
    paluu pa;
    katsojaksi kj;
    katsottavat kt;
    paikanvaihto pv;
    taydennys td;
    int luettu = kokeile(p, n, a) + kokeile(p, n, b) + kokeile(p, n, c) + kokeile(p, n, d) + kokeile(p, n, e) +
                 kokeile(p, n, f) + kokeile(p, n, g) + kokeile(p, n, h) + kokeile(p, n, i) + kokeile(p, n, j) +
                 kokeile(p, n, k) + kokeile(p, n, l) + kokeile(p, n, pa) + kokeile(p, n, kj) + kokeile(p, n, kt) +
                 kokeile(p, n, pv) + kokeile(p, n, td);
    laji m;
    if (luettu > 1 || (luettu == 1 && !viestin_laji(p, n, m))) {
        std::fprintf(stderr, "viestit_fuzz: %d readers took one message\n", luettu);
        std::abort();
    }
    if (d.koneita >= 1 && luettu && p[0] == static_cast<std::uint8_t>(laji::PAIKAT)) {
        for (int kone = 0; kone < KONEITA_MAX; kone++) (void)koneen_paikat(d, kone);
    }
    if (luettu && p[0] == static_cast<std::uint8_t>(laji::SYOTTEET)) {
        paikkataulu t;
        t.koneita = 3;
        t.paikat[0] = {paikan_laji::IHMINEN, 0};
        t.paikat[1] = {paikan_laji::IHMINEN, 1};
        t.paikat[2] = {paikan_laji::IHMINEN, 2};
        t.paikat[3] = {paikan_laji::TIETOKONE, 2};
        for (int lah = 0; lah < 4; lah++)
            for (int vas = 0; vas < 4; vas++)
                if (syotteet_sallittu(h, t, lah, vas)) {
                    // Never a seat of the receiver, never a seat of a third machine from a joiner.
                    for (const syotelohko &lohko : h.lohkot)
                        if ((lohko.maski & koneen_paikat(t, vas)) || (lah != 0 && lohko.kone != lah)) std::abort();
                }
    }
    if (luettu && p[0] == static_cast<std::uint8_t>(laji::TERVEHDYS)) (void)sana_kelpaa(a.sana, "sana");
    return 0;
}
