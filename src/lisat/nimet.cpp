// The known names of kaarto.cfg: one row per name, with the check of its value.
#include "lentajat/lentajat.h"
#include "lisat/lisat.h"
#include "ohjaimet/lisarivit.h"

namespace kaarto::lisat {

namespace {

std::vector<nimi> omat_rivit() {
    std::vector<nimi> t = {
        // [naytto]: the display modes.
        {"naytto", "tapa", yksi_naista({"vaihto", "ikkuna", "tyopoyta"})},
        {"naytto", "skaala", kokonaisluku(0, 16)},  // 0: the largest that fits
        {"naytto", "kuvasuhde", kokonaisluku(0, 1)},
    };
    // [tietokone]: who flies each player, a person or the computer at a level.
    for (int i = 0; i < PELAAJIA_MAX; i++)
        t.push_back({"tietokone", lentajat::lisanimi(i), kokonaisluku(lentajat::IHMINEN, lentajat::TASO_MAX)});
    return t;
}

}  // namespace

const std::vector<nimi> &nimet() {
    // [ohjaimet]: the controls, every player's rows added from src/ohjaimet/.
    static const std::vector<nimi> taulu = lisaa_ohjainrivit(omat_rivit());
    return taulu;
}

}  // namespace kaarto::lisat
