// The fall of a shot-down plane and its return at the left edge.
#include "damage/damage.h"
#include "match/match.h"
#include "state/state.h"

namespace kaarto {

void tuhoutuu(int pelaaja) {
    if (pelaaja < 1 || pelaaja > PELAAJIA_MAX) return;
    const int i = pelaaja - 1;
    kaarto::pelaaja &k = kone[i];

    // The nose turns one unit per frame toward straight down (64).
    int &h = k.suunta;
    if (h < 64 || h > 192) {
        h++;
        if (h > 255) h = 0;
    }
    if (h > 64 && h < 193) h--;

    lenna(k);
    k.nopeus += 0.2;

    // Low enough and no parachutist of this player in the air: a fresh plane.
    if (k.paikkay >= buffer2->h - 30 && hyp[i] == 0) {
        k.lentaa = 1;
        k.energia = k.perusenergia;
        k.paikkax = 0.0;
        k.paikkay = sat(30, 250);
        k.suunta = 0;
        k.nopeus = k.perusnopeus;
        soit[i] = 0;
        k.pudotettu = 0;
    }
}

}  // namespace kaarto
