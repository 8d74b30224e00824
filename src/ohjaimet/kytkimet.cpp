// Filling the switches from the sources of each player.
#include "ohjaimet/kytkimet.h"

#include <allegro.h>

#include "lentajat/lentajat.h"
#include "ohjaimet/peliohjaimet.h"
#include "ohjaimet/valinnat.h"
#include "platform/ohjain.h"

namespace kaarto {

kytkimet kytkin[PELAAJIA_MAX];

void tayta_kytkimet() {
    platform::kysele_ohjaimet();
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const ohjainvalinta &v = pelaajan_ohjaimet[i];
        kytkimet &k = kytkin[i];
        k.miinus = key[v.nappain[MIINUS]];
        k.plus = key[v.nappain[PLUS]];
        k.tuli_paalle = key[v.nappain[TULI_PAALLE]];
        k.tuli_pois = key[v.nappain[TULI_POIS]];

        // The gamepad adds to the keys: a switch is on when either holds it.
        // A pad that is gone reads as nothing held.
        if (v.peliohjain >= 1) {
            const platform::peliohjain &p = platform::ohjain(v.peliohjain - 1);
            const ohjainsuunta s = suunnat(p);
            k.miinus = k.miinus || s.vasen;
            k.plus = k.plus || s.oikea;
            k.tuli_paalle = k.tuli_paalle || nappi_pohjassa(p, v.nappi_paalle);
            k.tuli_pois = k.tuli_pois || nappi_pohjassa(p, v.nappi_pois);
        }
    }
    lentajat::ohjaa_kaikki();  // a player flown by the computer gets its switches
}

}  // namespace kaarto
