/*
 * Joins the control choices to the extras file: one row is registered for each name in
 * ohjainnimet(), and the rows' values are later applied over the defaults. Registration has to
 * come before the file is read, and ota_ohjainvalinnat() after it. Shared keys are looked for
 * last, among the choices as they finally stand, and are only reported, not changed.
 */
#include "ohjaimet/lisarivit.h"

#include <cstdio>
#include <string>

#include "lisat/lisat.h"
#include "ohjaimet/valinnat.h"

namespace kaarto {

namespace {
const char *const OSIO = "ohjaimet";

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
    // Starting from the defaults drops the choices of an earlier call, and a row without a value
    // keeps its default.
    oletusohjaimet();
    // Bad values never get here: the extras file reported and dropped them.
    for (const ohjainnimi &n : ohjainnimet()) {
        const std::string arvo = lisat::teksti(OSIO, n.nimi.c_str(), "");
        if (!arvo.empty()) aseta_ohjain(n.nimi, arvo);
    }
    for (const std::string &v : yhteiset_nappaimet()) std::fprintf(stderr, "%s\n", v.c_str());
}

}  // namespace kaarto

namespace kaarto {

std::vector<std::string> yhteiset_nappaimet() {
    std::vector<std::string> viestit;
    const std::vector<ohjainnimi> &nimet = ohjainnimet();
    auto nappain = [&](size_t i) { return pelaajan_ohjaimet[nimet[i].pelaaja].nappain[nimet[i].kytkin]; };
    for (size_t i = 0; i < nimet.size(); i++) {
        if (nimet[i].kentta != ohjainkentta::NAPPAIN) continue;
        bool aiempi = false, toinen = false;
        std::string haltijat;
        for (size_t j = 0; j < nimet.size(); j++) {
            if (nimet[j].kentta != ohjainkentta::NAPPAIN || nappain(j) != nappain(i)) continue;
            if (j < i) aiempi = true;
            if (nimet[j].pelaaja != nimet[i].pelaaja) toinen = true;
            haltijat += (haltijat.empty() ? "" : ", ") + nimet[j].nimi;
        }
        // Only the first row holding a key reports it: if rows 2 and 9 share one, row 9 finds row
        // 2 before it and stays silent. A key used twice by a single player gives no message.
        if (!aiempi && toinen)
            viestit.push_back(std::string(lisat::TIEDOSTO) + ": [" + OSIO + "] näppäin " + nappaimen_nimi(nappain(i)) +
                              " on usealla pelaajalla: " + haltijat);
    }
    return viestit;
}

}  // namespace kaarto
