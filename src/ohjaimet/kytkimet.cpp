// Filling the switches from the sources of each player.
#include "ohjaimet/kytkimet.h"

#include <allegro.h>

#include "lentajat/lentajat.h"
#include "state/pelaajat.h"

namespace kaarto {

kytkimet kytkin[PELAAJIA_MAX];

void tayta_kytkimet() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const pelaajatiedot &t = pelaajat[i];
        kytkimet &k = kytkin[i];
        k.miinus = key[t.kaanna_miinus];
        k.plus = key[t.kaanna_plus];
        k.tuli_paalle = key[t.tuli_paalle];
        k.tuli_pois = key[t.tuli_pois];
    }
    lentajat::ohjaa_kaikki();  // a player flown by the computer gets its switches
}

}  // namespace kaarto
