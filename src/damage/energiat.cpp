// Smoke of damaged planes, the downing with its one-time explosion, and the
// wrap around the left and right screen edges.
#include "damage/damage.h"
#include "platform/kuviot.h"
#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Puff picture by the life left in its slot; 0 = nothing drawn.
int savukuva(int elinaika) {
    if (elinaika >= 5) return SAVU1;
    if (elinaika >= 3) return SAVU2;
    if (elinaika == 2) return SAVU3;
    if (elinaika == 1) return SAVU4;
    return 0;
}

// One flickering puff around the slot; dy is drawn before dx.
void valkkyva(const savupala &p, int kuvanro, int alku, int leveys) {
    int dy = sat(alku, leveys);
    int dx = sat(alku, leveys);
    if (naytettava) platform::piirra_kuvio(buffer2, kuva(kuvanro), static_cast<int>(p.x + dx), static_cast<int>(p.y + dy));
}

void savuta(int i) {
    pelaaja &k = kone[i];
    if (k.muoto != 0) return;
    savupala &p = savu[i][s];
    const int E = k.energia, M = k.perusenergia;
    if (E <= (M * 4) / 5) {
        if (p.elinaika < 1) {
            p.elinaika = 10;
            p.x = k.paikkax;
            p.y = k.paikkay;
        } else {
            p.elinaika--;
        }
        if (int n = savukuva(p.elinaika); n && naytettava)
            platform::piirra_kuvio(buffer2, kuva(n), static_cast<int>(p.x), static_cast<int>(p.y));
    }
    if (E < (M * 3) / 5) valkkyva(p, SAVU3, -4, 4);
    if (E < (M * 2) / 5) valkkyva(p, SAVU4, -9, 9);
    if (E < M / 5) valkkyva(p, SAVU4, -8, 18);
}

void rajahda(int i) {
    pelaaja &k = kone[i];
    const int x = static_cast<int>(k.paikkax), y = static_cast<int>(k.paikkay);
    if (naytettava) {
        draw_sprite(buffer2, kuva(RAJAHDYS), x, y);
        // The translucency table only exists while translucency is on.
        if (pilvlapi == 1) draw_trans_rle_sprite(buffer2, posahdus2, x, y);
    }
    if (aanet == 1) {
        int r = sat(1, 4);
        int n = r == 2 ? RAJAHDYSAANI2 : r == 3 ? RAJAHDYSAANI3 : RAJAHDYSAANI1;
        // A wreck re-exploding below the screen at the end of a bail-out stays silent.
        if (k.paikkay < buffer2->h && naytettava) platform::soita_naytetta(aani(n), 255, 128, 1000, 0);
    }
    soit[i] = 1;
}

}  // namespace

void energiat() {
    if (pelaajia <= 1) return;

    // Absent players keep full energy and form 0, so the pass can run over all four.
    for (s = 0; s < SAVUJA; s++)
        for (int i = 0; i < PELAAJIA_MAX; i++) savuta(i);

    const int W = platform::leveys();
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!mukana(i, pelaajia)) continue;
        pelaaja &k = kone[i];
        if (k.energia < 1) {
            k.lentaa = 0;
            if (soit[i] == 0) rajahda(i);
        }
        if (k.paikkax > W + 9) k.paikkax = -10.0;
        if (k.paikkax < -11.0) k.paikkax = W + 8;
    }
}

}  // namespace kaarto
