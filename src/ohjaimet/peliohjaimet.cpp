/*
 * Reduces a gamepad's sticks and buttons to held directions and button states, which the match's
 * switches and the menus' key test both build on. A detached pad reads as nothing held.
 */
#include "ohjaimet/peliohjaimet.h"

#include <initializer_list>

namespace kaarto {

namespace {

constexpr int PUOLIVALI = 64;  // of the 128 a stick travels each way

bool mika_tahansa_nappi(const platform::peliohjain &p) {
    for (int b = 0; b < p.nappeja; b++)
        if (p.nappi[b]) return true;
    return false;
}

}  // namespace

ohjainsuunta suunnat(const platform::peliohjain &p) {
    ohjainsuunta s;
    if (!p.kytketty) return s;
    // With one stick both entries are 0 and it is simply read twice; with none, both 0 and -1 are
    // skipped. Two sticks pushed opposite ways set both directions.
    for (int t : {0, p.tikkuja - 1}) {
        if (t < 0 || t >= p.tikkuja) continue;
        s.vasen |= p.x[t] <= -PUOLIVALI;
        s.oikea |= p.x[t] >= PUOLIVALI;
        s.ylos |= p.y[t] <= -PUOLIVALI;
        s.alas |= p.y[t] >= PUOLIVALI;
    }
    return s;
}

// Buttons count from 1, so button 1 is nappi[0]; a number beyond the pad's own buttons reads as
// not held.
bool nappi_pohjassa(const platform::peliohjain &p, int n) {
    return p.kytketty && n >= 1 && n <= p.nappeja && p.nappi[n - 1];
}

bool painettu(int nappain) {
    if (key[nappain]) return true;
    for (int n = 0; n < platform::ohjaimia(); n++) {
        const platform::peliohjain &p = platform::ohjain(n);
        if (!p.kytketty) continue;
        const ohjainsuunta s = suunnat(p);
        if ((nappain == KEY_UP && s.ylos) || (nappain == KEY_DOWN && s.alas) || (nappain == KEY_LEFT && s.vasen) ||
            (nappain == KEY_RIGHT && s.oikea) || (nappain == KEY_ENTER && mika_tahansa_nappi(p)))
            return true;
    }
    return false;
}

}  // namespace kaarto
