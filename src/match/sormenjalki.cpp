#include "match/sormenjalki.h"

#include "match/tilannekuva.h"
#include "ohjaimet/kytkimet.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

namespace {
constexpr int LEVEYS = 640, KORKEUS = 480;
}

void sormenjalen_asetukset(ottelun_asetukset &a) {
    // Four players at 10 energy, the bomb on, a winning score of 3 (the
    // winners' pause comes inside the match); sound on, so the cries' draws
    // are made. Per player: energy, model, speed, turn rate, range, points.
    const int arvot[ASETUSARVOJA] = {1, 4, 1, 1, 3, 0, 204, 6,   //
                                     10, 0, 6, 3, 10, 0,  10, 1, 7, 4, 12, 0,
                                     10, 0, 5, 5, 14, 0,  10, 1, 8, 2, 9, 0};
    for (int n = 0; n < ASETUSARVOJA; n++) a.arvot[n] = arvot[n];
    a.gmoodi = 1;
    a.aanet = 1;
    a.siemen = 20240601;
}

ruudun_syote sormenjalen_syote(int n) {
    ruudun_syote s{};
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const int v = (n / (5 + 4 * i) + i) % 4;
        s.kytkin[i].miinus = v == 1;
        s.kytkin[i].plus = v == 3;
        s.kytkin[i].tuli_paalle = (n + 7 * i) % 50 < 35;
        s.kytkin[i].tuli_pois = !s.kytkin[i].tuli_paalle;
    }
    return s;
}

std::uint64_t sormenjalki() {
    // The game's own state, put back at the end.
    ottelun_asetukset omat;
    ottelun_asetukset_nyt(omat);
    tilannekuva oma;
    tallenna(oma);
    kytkimet omat_kytkimet[PELAAJIA_MAX];
    for (int i = 0; i < PELAAJIA_MAX; i++) omat_kytkimet[i] = kytkin[i];
    BITMAP *oma_puskuri = buffer2;

    // Frames not shown read only the size of buffer2, so a bare header of the
    // match's size stands for it: nothing is drawn or looked up in sk.dat.
    BITMAP mitat{};
    mitat.w = LEVEYS;
    mitat.h = KORKEUS;
    buffer2 = &mitat;
    platform::lainaa_koko(LEVEYS, KORKEUS);

    // From the state of a fresh start, whatever the game has played before:
    // shots, smoke and the bomb of an earlier match would change the hash.
    static const tilannekuva alusta{};
    palauta(alusta);
    oletusarvot();
    ottelun_asetukset a;
    sormenjalen_asetukset(a);
    ota_asetukset(a);
    arvo_pilvet(LEVEYS, KORKEUS);
    laukaisun_arvot();
    alkuarvot(LEVEYS);
    for (int n = 1; n <= SORMENJALEN_RUUTUJA; n++)
        if (askel(sormenjalen_syote(n), false)) break;
    const std::uint64_t h = tilan_tiiviste();

    platform::lainaa_koko(0, 0);
    buffer2 = oma_puskuri;
    for (int i = 0; i < PELAAJIA_MAX; i++) kytkin[i] = omat_kytkimet[i];
    ota_asetukset(omat);
    palauta(oma);
    return h;
}

}  // namespace kaarto
