// Bail-outs and the parachutists coming down.
#include "damage/damage.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Object n of the datafile; nothing is looked up in a frame that is not shown.
void piirra(int n, int x, int y) {
    if (naytettava) draw_sprite(buffer2, kuva(n), x, y);
}

void laskeudu(int i) {
    pelaaja &k = kone[i];
    int &px = k.hyppyx, &py = k.hyppyy, &vaihe = hs[i], &askel = hv[i];
    const int hahmo = k.lentajaelossa == 1 ? LENTAJA : LENTAJA_KUOLLUT;

    // The stages run in turn, so the bail-out frame also draws the second one.
    if (vaihe == 1) {
        piirra(VARJO1, px, py);
        piirra(hahmo, px + 5, py + 10);
        py += askel;
        vaihe = 2;
        askel = 4;
    }
    if (vaihe > 1 && vaihe < 10) {
        piirra(VARJO2, px, py);
        piirra(hahmo, px + 5, py + 10);
        py += askel;
        vaihe++;
        askel = 3;
    }
    if (vaihe >= 10) {
        if (k.lentajaelossa == 0) {
            piirra(VARJO_RIKKI, px, py);
            piirra(LENTAJA_KUOLLUT, px + 6, py + 20);
            askel = 3;
        } else if (k.lentajaelossa == 1) {
            piirra(VARJO_AUKI, px, py);
            piirra(LENTAJA, px + 6, py + 20);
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
