#include "ohjaimet/lisarivit.h"

#include "ohjaimet/valinnat.h"

namespace kaarto {

namespace {
const char *const OSIO = "ohjaimet";
}

std::vector<lisat::nimi> lisaa_ohjainrivit(std::vector<lisat::nimi> t) {
    for (const ohjainnimi &n : ohjainnimet()) {
        const ohjainkentta kentta = n.kentta;
        t.push_back({OSIO, n.nimi.c_str(), [kentta](const std::string &arvo) { return ohjainarvo_kelpaa(kentta, arvo); }});
    }
    return t;
}

void ota_ohjainvalinnat() {
    oletusohjaimet();
    // Bad values never get here: the extras file reported and dropped them.
    for (const ohjainnimi &n : ohjainnimet()) {
        const std::string arvo = lisat::teksti(OSIO, n.nimi.c_str(), "");
        if (!arvo.empty()) aseta_ohjain(n.nimi, arvo);
    }
}

}  // namespace kaarto
