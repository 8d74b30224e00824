// Bail-outs and the parachutists coming down.
#include "damage/damage.h"
#include "state/state.h"

namespace kaarto {

namespace {

void piirra(BITMAP *kuva, int x, int y) {
    if (naytettava) draw_sprite(buffer2, kuva, x, y);
}

void laskeudu(int i) {
    pelaaja &k = kone[i];
    int &px = k.hyppyx, &py = k.hyppyy, &vaihe = hs[i], &askel = hv[i];
    BITMAP *hahmo = kuva(k.lentajaelossa == 1 ? LENTAJA : LENTAJA_KUOLLUT);

    // The stages run in turn, so the bail-out frame also draws the second one.
    if (vaihe == 1) {
        piirra(kuva(VARJO1), px, py);
        piirra(hahmo, px + 5, py + 10);
        py += askel;
        vaihe = 2;
        askel = 4;
    }
    if (vaihe > 1 && vaihe < 10) {
        piirra(kuva(VARJO2), px, py);
        piirra(hahmo, px + 5, py + 10);
        py += askel;
        vaihe++;
        askel = 3;
    }
    if (vaihe >= 10) {
        if (k.lentajaelossa == 0) {
            piirra(kuva(VARJO_RIKKI), px, py);
            piirra(kuva(LENTAJA_KUOLLUT), px + 6, py + 20);
            askel = 3;
        } else if (k.lentajaelossa == 1) {
            piirra(kuva(VARJO_AUKI), px, py);
            piirra(kuva(LENTAJA), px + 6, py + 20);
            askel = 1;
        }
        py += askel;
        // Below the screen: the next bail-out starts alive and can be credited again.
        if (py > buffer2->h) {
            k.lentajaelossa = 1;
            k.pudotettu = 0;
        }
    }
}

}  // namespace

void laskuvarjo() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        pelaaja &k = kone[i];
        if (k.lentaa == 0 && hyp[i] == 0) {
            hyp[i] = 1;
            hv[i] = 5;
            hs[i] = 1;
            k.hyppyx = static_cast<int>(k.paikkax);
            k.hyppyy = static_cast<int>(k.paikkay);
        }
    }
    for (int i = 0; i < PELAAJIA_MAX; i++)
        if (hyp[i] == 1) laskeudu(i);
}

}  // namespace kaarto
