#include "ohjaimet/lisarivit.h"

#include <cstdio>
#include <string>

#include "lisat/lisat.h"
#include "ohjaimet/valinnat.h"

namespace kaarto {

namespace {
const char *const OSIO = "ohjaimet";

// Each key held by two or more players, once, with the names that hold it.
void kerro_yhteiset_nappaimet() {
    const std::vector<ohjainnimi> &nimet = ohjainnimet();
    for (size_t i = 0; i < nimet.size(); i++) {
        if (nimet[i].kentta != ohjainkentta::NAPPAIN) continue;
        const int k = pelaajan_ohjaimet[nimet[i].pelaaja].nappain[nimet[i].kytkin];
        bool aiempi = false;
        std::string muut;
        for (size_t j = 0; j < nimet.size(); j++) {
            if (j == i || nimet[j].kentta != ohjainkentta::NAPPAIN || nimet[j].pelaaja == nimet[i].pelaaja) continue;
            if (pelaajan_ohjaimet[nimet[j].pelaaja].nappain[nimet[j].kytkin] != k) continue;
            if (j < i) aiempi = true;
            muut += ", " + nimet[j].nimi;
        }
        if (!aiempi && !muut.empty())
            std::fprintf(stderr, "%s: [%s] näppäin %s on usealla pelaajalla: %s%s\n", lisat::TIEDOSTO, OSIO,
                         nappaimen_nimi(k), nimet[i].nimi.c_str(), muut.c_str());
    }
}

}  // namespace

void rekisteroi_ohjainrivit() {
    for (const ohjainnimi &n : ohjainnimet()) {
        const ohjainkentta kentta = n.kentta;
        lisat::lisaa_rivi({OSIO,
                           n.nimi,
                           ohjainnimen_kuvaus(n),
                           {[kentta](const std::string &arvo) { return ohjainarvo_kelpaa(kentta, arvo); },
                            ohjainarvon_sallitut(kentta)}});
    }
}

void ota_ohjainvalinnat() {
    oletusohjaimet();
    // Bad values never get here: the extras file reported and dropped them.
    for (const ohjainnimi &n : ohjainnimet()) {
        const std::string arvo = lisat::teksti(OSIO, n.nimi.c_str(), "");
        if (!arvo.empty()) aseta_ohjain(n.nimi, arvo);
    }
    kerro_yhteiset_nappaimet();
}

}  // namespace kaarto
