// Steering and the fire switches of every player in play, and new shots.
#include "match/match.h"
#include "ohjaimet/kytkimet.h"
#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Starts a shot from the plane into the record r.
void laukaise(int i, pelaaja &k, ammus &r) {
    r.kaytossa = 1;
    r.paikkax = k.paikkax + 10.0;
    r.paikkay = k.paikkay + 5.0;
    // A scattered heading may leave 0..255; the motion does not care.
    r.suunta = k.hajonta == 1 ? k.suunta + sat(-3, 6) : k.suunta;
    r.ika = 0;
    if (aanet == 1 && naytettava) platform::soita_naytetta(aani(pelaajat[i].laukausaani), 255, 128, 1000, 0);
    k.tulitauko = 1;
}

// One turn of the heading (0..255). The wraps land on exactly 255 and 0, not
// modulo the turn. A turn rate below 0 (never from the menus) turns against
// the key and wraps at the other end, so the heading stays in 0..255 whatever
// the rate; for a rate of 0 and up that end is never reached.
int kaanny(int suunta, long long muutos) {
    const long long uusi = suunta + muutos;
    if (uusi < 0) return 255;
    if (uusi > 255) return 0;
    return static_cast<int>(uusi);
}

}  // namespace

void ohjaus() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!mukana(i, pelaajia)) continue;
        pelaaja &k = kone[i];
        if (k.lentaa != 1) continue;  // a falling plane keeps its switch for when it is back
        const kytkimet &ohj = kytkin[i];

        if (ohj.miinus) k.suunta = kaanny(k.suunta, -static_cast<long long>(k.kaantyvyys));
        if (ohj.plus) k.suunta = kaanny(k.suunta, k.kaantyvyys);

        int &tuli = ampuu[i];
        if (ohj.tuli_paalle && tuli == 0) tuli = 1;
        if (ohj.tuli_pois && tuli == 1) tuli = 0;
        if (tuli != 1) continue;

        // The cursor moves every frame the switch is on, shot or not.
        if (k.ammuspaikka < AMMUKSIA - 1)
            k.ammuspaikka++;
        else
            k.ammuspaikka = 0;
        ammus &r = ammukset[i][k.ammuspaikka];
        if (r.kaytossa == 0 && k.tulitauko == 0) laukaise(i, k, r);
    }
}

}  // namespace kaarto
