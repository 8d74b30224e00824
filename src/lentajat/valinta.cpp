// Who the computer flies, from the extras file's [tietokone] section and the
// --tietokone option; a change made in the player settings menu is written
// back to kaarto.cfg.
#include <string>

#include "lentajat/lentajat.h"
#include "lisat/lisat.h"

namespace kaarto::lentajat {

namespace {

const char *const OSIO = "tietokone";
const char *const AVAIMET[PELAAJIA_MAX] = {"pelaaja1", "pelaaja2", "pelaaja3", "pelaaja4"};

}  // namespace

const char *lisanimi(int i) { return AVAIMET[i]; }

void lue_lisat() {
    for (int i = 0; i < PELAAJIA_MAX; i++) aseta(i, lisat::luku(OSIO, AVAIMET[i], IHMINEN));
}

std::string komentorivilta(const char *arvo) {
    int tasot[PELAAJIA_MAX] = {-1, -1, -1, -1};
    std::string virhe;
    if (!lue_valinta(arvo, tasot, virhe)) return virhe;
    for (int i = 0; i < PELAAJIA_MAX; i++)
        if (tasot[i] >= 0) {
            std::string syy = lisat::aseta_ajoksi(OSIO, AVAIMET[i], std::to_string(tasot[i]));
            if (!syy.empty()) return syy;
        }
    return "";
}

bool tallenna(int i) { return lisat::kirjoita(OSIO, AVAIMET[i], std::to_string(taso(i))); }

}  // namespace kaarto::lentajat
