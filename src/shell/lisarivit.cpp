/*
 * Gathers the rows and options of the extras before the command line is read, and later turns the
 * display's stored values into the form the platform layer takes. kokoa_lisat registers the
 * display's own three rows first and then calls the other modules. nayttoasetus reads the values
 * back under the same section and keys, so it gives the user's choices only once the extras have
 * been read.
 */
#include "shell/lisarivit.h"

#include <cstdio>
#include <string>

#include "lentajat/lentajat.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "match/sormenjalki.h"
#include "ohjaimet/lisarivit.h"
#include "tallenne/lisarivit.h"
#include "verkko/lisarivit.h"

namespace kaarto {

namespace {

const char *const NAYTTO = "naytto";

struct tapa_nimelta {
    const char *nimi;
    platform::nayttotapa tapa;
};
// The names serve both the check of a typed value and the lookup in nayttoasetus, so a new mode
// needs only a row here. They must be lower case, as only the typed text is lowered before
// comparing.
const tapa_nimelta TAVAT[] = {
    {"vaihto", platform::nayttotapa::vaihto},
    {"ikkuna", platform::nayttotapa::ikkuna},
    {"tyopoyta", platform::nayttotapa::tyopoyta},
};

const char *const TAPA =
    "näyttötapa: vaihto (koko näyttö pelin tarkkuudella), "
    "ikkuna tai tyopoyta (koko näyttö työpöydän "
    "tarkkuudella, kuva suurennettuna)";
const char *const SKAALA = "ikkunan suurennos 1..16; 0 = suurin, joka mahtuu työpöydälle";

void nayttorivit() {
    std::vector<std::string> nimet;
    for (const tapa_nimelta &t : TAVAT) nimet.push_back(t.nimi);
    lisat::lisaa_rivi({NAYTTO, "tapa", TAPA, lisat::yksi_naista(nimet)});
    lisat::lisaa_rivi({NAYTTO, "skaala", SKAALA, lisat::kokonaisluku(0, 16)});
    lisat::lisaa_rivi({NAYTTO, "kuvasuhde",
                       "1: tyopoyta-tavassa suurin tarkka 4:3-kuva "
                       "kokonaislukusuurennoksen sijaan",
                       lisat::kokonaisluku(0, 1)});
    lisat::lisaa_valitsin(lisat::asettava_valitsin("naytto", "TAPA", TAPA, NAYTTO, "tapa"));
    lisat::lisaa_valitsin(lisat::asettava_valitsin("skaala", "N", SKAALA, NAYTTO, "skaala"));
    lisat::lisaa_valitsin(lisat::asettava_valitsin(
        "kuvasuhde", "", "tyopoyta: suurin tarkka 4:3-kuva kokonaislukusuurennoksen sijaan", NAYTTO, "kuvasuhde", "1"));
}

}  // namespace

void kokoa_lisat() {
    // ohjelma calls this before the command line, and start-up calls it again through ota_lisat;
    // without the flag every row would be registered twice.
    static bool koottu = false;
    if (koottu) return;
    koottu = true;
    nayttorivit();
    lentajat::rekisteroi_lisat();
    rekisteroi_ohjainrivit();
    tallenne::rekisteroi_lisat();
    verkko::rekisteroi_lisat();
    // The determinism fingerprint: matches and recordings agree only between equal ones.
    lisat::lisaa_versiorivi([] {
        // The text takes 13 bytes in UTF-8 up to the digits, then 16 digits and the closing zero:
        // 30 of the 40.
        char t[40];
        std::snprintf(t, sizeof t, "sormenjälki %016llx", static_cast<unsigned long long>(sormenjalki()));
        return std::string(t);
    });
}

platform::nayttoasetus nayttoasetus() {
    platform::nayttoasetus a;
    // The value was checked when read; case does not matter, as in the check.
    const std::string tapa = lisat::teksti(NAYTTO, "tapa", "");
    // "Ikkuna" is lowered to "ikkuna" and matches the second row. An empty text matches none and
    // leaves a.tapa at its initial value.
    for (const tapa_nimelta &t : TAVAT) {
        std::string pieni;
        for (char c : tapa) pieni += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (pieni == t.nimi) a.tapa = t.tapa;
    }
    a.skaala = lisat::luku(NAYTTO, "skaala", 0);
    a.kuvasuhde = lisat::luku(NAYTTO, "kuvasuhde", 0) == 1;
    return a;
}

}  // namespace kaarto
