// How a gamepad reads as the game's directions and buttons, in the match and
// in the menus.
#pragma once

#include "platform/ohjain.h"

namespace kaarto {

struct ohjainsuunta {
    bool vasen = false, oikea = false, ylos = false, alas = false;
};

// Directions held on the first stick or the last one (a pad's d-pad is its
// last pair of axes); a stick counts from half way.
ohjainsuunta suunnat(const platform::peliohjain &p);
// Button n (1..) of an attached pad held.
bool nappi_pohjassa(const platform::peliohjain &p, int n);

// A menu key held on the keyboard or on any gamepad: the arrow keys are the
// directions and Enter is any button. Other keys are the keyboard's alone.
bool painettu(int nappain);

}  // namespace kaarto
