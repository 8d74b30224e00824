// The known names of kaarto.cfg: one row per name, with the check of its value.
#include "lisat/lisat.h"

namespace kaarto::lisat {

const std::vector<nimi> &nimet() {
    static const std::vector<nimi> taulu = {
        // [naytto]: the display modes.
        // [ohjaimet]: the controls.
        // [tietokone]: the computer pilots.
    };
    return taulu;
}

}  // namespace kaarto::lisat
