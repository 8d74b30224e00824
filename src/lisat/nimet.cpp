// The known names of kaarto.cfg: one row per name, with the check of its value.
#include "lisat/lisat.h"

namespace kaarto::lisat {

const std::vector<nimi> &nimet() {
    static const std::vector<nimi> taulu = {
        // [naytto]: the display modes.
        {"naytto", "tapa", yksi_naista({"vaihto", "ikkuna", "tyopoyta"})},
        {"naytto", "skaala", kokonaisluku(0, 16)},  // 0: the largest that fits
        {"naytto", "kuvasuhde", kokonaisluku(0, 1)},
        // [ohjaimet]: the controls.
        // [tietokone]: the computer pilots.
    };
    return taulu;
}

}  // namespace kaarto::lisat
