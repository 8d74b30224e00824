// The match every headless network runner sets up on each machine: start-up
// headless, 640x480, a computer pilot in every seat, nobody winning inside
// the run. kaarto_verkkoajo and kaarto_ydinkone share it, so their figures
// come from the same match.
#pragma once

#include <cstdlib>

#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"

namespace kaarto::verkko::koe {

inline void aloita_ottelu(int n, unsigned siemen) {
    using namespace kaarto;
    vapauta_kaikki();
    alusta_tila();
    if (kaynnistys() != 0) std::exit(2);
    pelaajia = n;
    gmoodi = 1;
    platform::aseta_tila(640, 480);
    for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, i < n ? 2 + i % 2 : lentajat::IHMINEN);
    lentajat::aseta_siemen(siemen);
    kylva_ottelu(siemen);
    laukaisu();
    peli_alku();
    loppupist = 99;
}

}  // namespace kaarto::verkko::koe
