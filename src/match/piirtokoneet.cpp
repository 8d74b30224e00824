// Draws every plane in play into buffer2, turned by its heading.
#include "match/match.h"
#include "platform/kuviot.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Rightward sprites cover a quarter turn either side of 0, measured on the
// 255-unit turn of the motion: 0..63 and 192..255.
bool oikealle(int suunta) { return suunta < 63.75 || suunta > 191.25; }

// The object that shows player i now, or -1 when none does.
int konekuva(int i) {
    const pelaaja &k = kone[i];
    const pelaajatiedot &t = pelaajat[i];
    const bool oikea = oikealle(k.suunta);
    const int hyppy = hyp[i];
    switch (k.muoto) {
        case 0:
            if (k.konetyyppi == 0) {
                if (k.energia > 0) return oikea ? t.kone0_oikea : t.kone0_vasen;
                return hyppy == 0 ? t.kone0_hylky_lentaja : hyppy == 1 ? t.kone0_hylky : -1;
            }
            if (k.konetyyppi == 1) {
                if (k.energia > 0) return oikea ? t.kone1_oikea : t.kone1_vasen;
                return t.kone1_hylky;
            }
            return -1;
        // The bonus forms keep their picture whatever the energy.
        case 1:
            return t.erikois;
        case 2:
            if (hyppy == 0) return oikea ? MUOTO2 : MUOTO2_VASEN;
            return hyppy == 1 ? MUOTO2_TYHJA : -1;
        case 3:
            if (hyppy == 0) return oikea ? MUOTO3 : MUOTO3_VASEN;
            return hyppy == 1 ? MUOTO3 : -1;
        default:
            return -1;
    }
}

// Whether a w x h sprite turned about its centre at (x, y) can reach the
// buffer. A wreck from a hand-edited file can fall millions of pixels away;
// Allegro's fixed-point position sums would overflow there, and nothing of
// the sprite could show anyway.
bool ulottuu(double x, double y, const BITMAP *kuva) {
    const int reuna = kuva->w + kuva->h;  // the turned sprite never reaches further
    return x > -reuna && x < buffer2->w + reuna && y > -reuna && y < buffer2->h + reuna;
}

}  // namespace

void piirtokoneet() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!liikkeella(i, pelaajia)) continue;
        int n = konekuva(i);
        if (n < 0) continue;
        const pelaaja &k = kone[i];
        if (!ulottuu(k.paikkax, k.paikkay, kuva(n))) continue;
        platform::piirra_kaannetty(buffer2, kuva(n), static_cast<int>(k.paikkax), static_cast<int>(k.paikkay),
                                   k.suunta);
    }
}

}  // namespace kaarto
