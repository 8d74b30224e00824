// Ages every projectile in flight and tests it against the other players'
// planes and bailed-out pilots.
#include "combat/combat.h"
#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Projectile r of shooter s against player v, slowing a hit plane by hidastus.
// A hit frees the projectile but the caller goes on testing the other targets:
// one shot can hit planes that overlap.
void testaa(ammus &r, int s, int v, double hidastus) {
    pelaaja &ampuja = kone[s];
    pelaaja &uhri = kone[v];
    const double px = r.paikkax, py = r.paikkay;
    if (hyp[v] == 0) {
        if (uhri.paikkax - 10.0 <= px && px <= uhri.paikkax + 20.0 && uhri.paikkay <= py &&
            py <= uhri.paikkay + 8.0) {
            r.kaytossa = 0;
            uhri.energia = uhri.energia - 1 - ampuja.muoto;
            // Only the hit that first brings the plane down scores.
            if (uhri.energia <= 0 && uhri.pudotettu == 0) {
                ampuja.pistemaara++;
                uhri.pudotettu = 1;
            }
            uhri.nopeus = uhri.nopeus - hidastus;
            if (uhri.nopeus < 1.0) uhri.nopeus = 1.0;
        }
    } else if (hyp[v] == 1) {
        // The pilot is the target now; the wreck lets shots through.
        if (uhri.hyppyx <= px && px <= uhri.hyppyx + 20 && uhri.hyppyy <= py && py <= uhri.hyppyy + 30) {
            r.kaytossa = 0;
            // A dead pilot still stops shots, silently.
            if (uhri.lentajaelossa == 1) {
                uhri.lentajaelossa = 0;
                if (aanet == 1) {
                    const int huuto = sat(1, 3);
                    if (naytettava) platform::soita_naytetta(aani(HUUTO1 + huuto - 1), 130, 128, 1000, 0);
                }
            }
        }
    }
}

}  // namespace

void ammustormaus() {
    for (int i = 0; i < AMMUKSIA; i++) {
        for (int ampuja = 0; ampuja < PELAAJIA_MAX; ampuja++) {
            ammus &r = ammukset[ampuja][i];
            if (r.kaytossa != 1) continue;
            // Shots of absent players still age, so a match's leftovers run out.
            r.ika++;
            if (r.ika >= kone[ampuja].kantomatka) r.kaytossa = 0;  // still tested this frame
            const pelaajatiedot &t = pelaajat[ampuja];
            for (int j = 0; j < 3; j++)
                if (pelaajia >= t.kohde_kun[j]) testaa(r, ampuja, t.kohde[j], t.hidastus[j]);
        }
    }
}

}  // namespace kaarto
