// Who the computer flies, from the extras file's [tietokone] section and the
// --tietokone option; a change made in the player settings menu is written
// back to kaarto.cfg.
#include <string>

#include "lentajat/lentajat.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "lisat/nakyva.h"

namespace kaarto::lentajat {

namespace {

const char *const OSIO = "tietokone";
const char *const AVAIMET[PELAAJIA_MAX] = {"pelaaja1", "pelaaja2", "pelaaja3", "pelaaja4"};

std::string komentorivilta(const char *arvo) {
    int tasot[PELAAJIA_MAX] = {-1, -1, -1, -1};
    std::string virhe;
    // The reason quotes the part of the list that is wrong: escaped too.
    if (!lue_valinta(arvo, tasot, virhe))
        return "lista \"" + lisat::lainaus(arvo ? arvo : "") + "\" ei kelpaa: " + lisat::lainaus(virhe, 100);
    for (int i = 0; i < PELAAJIA_MAX; i++)
        if (tasot[i] >= 0) {
            std::string syy = lisat::aseta_ajoksi(OSIO, AVAIMET[i], std::to_string(tasot[i]));
            if (!syy.empty()) return syy;
        }
    return "";
}

}  // namespace

void rekisteroi_lisat() {
    const std::string tasot = std::to_string(IHMINEN) + " = ihminen, " + std::to_string(TASO_MIN) + ".." +
                              std::to_string(SOPEUTUVA - 1) + " = tietokone tällä tasolla, " +
                              std::to_string(SOPEUTUVA) + " = sopeutuva";
    for (int i = 0; i < PELAAJIA_MAX; i++)
        lisat::lisaa_rivi({OSIO, AVAIMET[i], "kuka lentää pelaajaa " + std::to_string(i + 1) + ": " + tasot,
                           lisat::kokonaisluku(IHMINEN, TASO_MAX)});
    lisat::lisaa_valitsin({"tietokone", 0, "LISTA",
                           "tietokone lentää pelaajia: 2 (pelaaja 2, taso " + std::to_string(OLETUSTASO) +
                               ") tai 2:3,4:1 (pelaaja:taso, taso " + std::to_string(TASO_MIN) + "-" +
                               std::to_string(SOPEUTUVA - 1) + ", " + std::to_string(SOPEUTUVA) +
                               " = sopeutuva, 0 = ihminen)",
                           komentorivilta});
}

void lue_lisat() {
    for (int i = 0; i < PELAAJIA_MAX; i++) aseta(i, lisat::luku(OSIO, AVAIMET[i], IHMINEN));
}

bool tallenna(int i) { return lisat::kirjoita(OSIO, AVAIMET[i], std::to_string(taso(i))); }

}  // namespace kaarto::lentajat
