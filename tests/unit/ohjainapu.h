// Gamepads for the tests: pads put into the headless twin, and a fixture that
// leaves no pad, no extras and no changed control choice behind it.
#pragma once

#include <cstdio>

#include "kiinnike.h"
#include "lisat/lisat.h"
#include "ohjaimet/valinnat.h"
#include "platform/ohjain.h"

namespace kaarto::testi {

// An attached pad laid out as common ones are: the left stick, the triggers
// and right stick, the d-pad as the last pair of axes; ten buttons, none held.
inline platform::peliohjain tavallinen_ohjain() {
    platform::peliohjain p;
    p.kytketty = true;
    p.tikkuja = 3;
    p.nappeja = 10;
    return p;
}

class Ohjaimin : public Peli {
   protected:
    void SetUp() override {
        Peli::SetUp();
        platform::paaton_ei_ohjaimia();
        oletusohjaimet();
    }
    void TearDown() override {
        std::remove("kaarto.cfg");
        lisat::unohda();
        platform::paaton_ei_ohjaimia();
        oletusohjaimet();
        Peli::TearDown();
    }
    static void aseta(int n, const platform::peliohjain &p) { platform::paaton_aseta_ohjain(n, p); }
};

}  // namespace kaarto::testi
