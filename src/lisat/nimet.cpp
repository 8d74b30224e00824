// The known names of kaarto.cfg: one row per name, with the check of its value.
#include "lisat/lisat.h"
#include "ohjaimet/lisarivit.h"

namespace kaarto::lisat {

const std::vector<nimi> &nimet() {
    static const std::vector<nimi> taulu = lisaa_ohjainrivit({
        // [naytto]: the display modes.
        {"naytto", "tapa", yksi_naista({"vaihto", "ikkuna", "tyopoyta"})},
        {"naytto", "skaala", kokonaisluku(0, 16)},  // 0: the largest that fits
        {"naytto", "kuvasuhde", kokonaisluku(0, 1)},
        // [ohjaimet]: the controls, every player's rows added from src/ohjaimet/.
        // [tietokone]: the computer pilots, 0 = a person flies, 1..3 the computer's level.
        {"tietokone", "pelaaja1", kokonaisluku(0, 3)},
        {"tietokone", "pelaaja2", kokonaisluku(0, 3)},
        {"tietokone", "pelaaja3", kokonaisluku(0, 3)},
        {"tietokone", "pelaaja4", kokonaisluku(0, 3)},
    });
    return taulu;
}

}  // namespace kaarto::lisat
