#include "platform/ohjain.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "state/state.h"

namespace kaarto {

void piirra_osoittimet(int vasen_x, int oikea_x, int y) {
    // The player settings leave lsuunta unwrapped; only its angle mod 256
    // matters, and the mask keeps itofix in range however long a menu is open.
    int kulma = lsuunta & 255;
    rotate_sprite(buffer, kuva(OSOITIN_VASEN), vasen_x, y, itofix(kulma));
    rotate_sprite(buffer, kuva(OSOITIN_OIKEA), oikea_x, y, itofix(-kulma & 255));  // the same angle, without shifting a negative
}

void nayta_valikko(const char *ohje, int siirto) {
    // Opaque colour-0 cells behind the letters, as the menus always had.
    textout_ex(buffer, font, ohje, td + siirto, 2, 255, 0);
    tekstit();
    platform::nayta(buffer, 0, 0, (platform::leveys() - 640) / 2, (platform::korkeus() - 480) / 2, 640, 480);
    // Every menu frame ends here: the gamepads are read once for the next one.
    platform::kysele_ohjaimet();
}

}  // namespace kaarto
