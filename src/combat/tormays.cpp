// The ground band and the top edge, and the end of a finished bail-out.
#include "combat/combat.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// A pilot still aboard pays for flying into the ground or the top edge.
void menetapiste(int i) {
    if (hyp[i] != 0) return;
    pelaaja &k = kone[i];
    k.pistemaara--;
    if (k.pistemaara < 0) k.pistemaara = 0;
}

}  // namespace

void lentormaus() {
    const int H = buffer2->h;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!liikkeella(i, pelaajia)) continue;
        pelaaja &k = kone[i];
        const double y = k.paikkay;
        if (y >= H - 20) {
            k.energia = 0;
            menetapiste(i);
            // Pilot and wreck both gone below the screen: the plane may come back.
            if (k.hyppyy > H && k.paikkay > H) {
                hyp[i] = 0;
                soit[i] = 0;
            }
        }
        if (y <= 0.0) {
            k.energia = 0;
            menetapiste(i);
        }
    }
}

}  // namespace kaarto
