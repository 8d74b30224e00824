// Moves every live projectile one step and plots it into buffer2.
#include <cmath>

#include "combat/combat.h"
#include "platform/platform.h"
#include "state/kulmat.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// The speed is the owner's current ammusnopeus, so a bonus that changes it
// changes the shots already in flight too.
void liikuta(ammus &r, const pelaaja &omistaja, int leveys) {
    const double v = omistaja.ammusnopeus;
    r.paikkax = r.paikkax + (v * kosini(r.suunta)) / 2.0;
    if (r.paikkax > leveys) r.paikkax = 1.0;
    if (r.paikkax < 0.0) r.paikkax = leveys - 1;
    // No vertical bound: off screen a shot flies on unseen until its range ends.
    r.paikkay = r.paikkay + (v * sini(r.suunta)) / 2.0;
}

}  // namespace

void piirtoammus() {
    const int leveys = platform::leveys();
    // Shots are colour 215 in the 1024x768 mode, colour 2 in the others.
    const int vari = platform::korkeus() == 768 ? 215 : 2;
    for (int i = 0; i < AMMUKSIA; i++) {
        for (int p = 0; p < PELAAJIA_MAX; p++) {
            ammus &r = ammukset[p][i];
            if (mukana(p, pelaajia) && r.kaytossa == 1) liikuta(r, kone[p], leveys);
        }
        if (!naytettava) continue;
        for (int p = 0; p < PELAAJIA_MAX; p++) {
            const ammus &r = ammukset[p][i];
            if (mukana(p, pelaajia) && r.kaytossa == 1)
                putpixel(buffer2, static_cast<int>(r.paikkax), static_cast<int>(r.paikkay), vari);
        }
    }
}

}  // namespace kaarto
