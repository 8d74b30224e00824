// vuoka.rsc: 32 integers, one per line, in a fixed order.
#include <cctype>
#include <cstdio>

#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

namespace {

const char *const TIEDOSTO = "vuoka.rsc";
const char *const UUSI = "vuoka.rsc.uusi";

// Keeps every loaded value far inside int range, so that no later sum or
// product in a match can overflow; the menus produce values well inside it.
constexpr long RAJA = 1000000;

// Reads the next value with "%i". A token that is not a number keeps the
// default and is skipped, so the values after it are still read in place.
bool lue(int &kohde) {
    long v;
    int r = std::fscanf(fp, "%li", &v);
    if (r == 1) {
        kohde = static_cast<int>(v < -RAJA ? -RAJA : v > RAJA ? RAJA : v);
        return true;
    }
    if (r == EOF) return false;
    int ch;
    while ((ch = std::fgetc(fp)) != EOF && !std::isspace(ch)) {
    }
    return ch != EOF;
}

}  // namespace

void lataa_asetukset() {
    fp = std::fopen(TIEDOSTO, "r");
    if (!fp) return;
    int *yleiset[] = {&gmoodi, &pelaajia, &bonusko, &aanet, &loppupist, &pilvlapi, &lapimaara, &pilvia};
    bool jatka = true;
    for (int *v : yleiset)
        if (jatka) jatka = lue(*v);
    for (pelaaja &k : kone) {
        if (!jatka) break;
        jatka = lue(k.energia);
        if (jatka) jatka = lue(k.konetyyppi);
        if (jatka) {
            int arvo = k.nopeusaset;
            jatka = lue(arvo);
            k.nopeusaset = arvo;
            k.perusnopeus = arvo;
            k.nopeus = arvo;
        }
        if (jatka) {
            jatka = lue(k.kaantyvyys);
            k.peruskaantyvyys = k.kaantyvyys;
        }
        if (jatka) {
            jatka = lue(k.kantomatka);
            k.peruskantomatka = k.kantomatka;
        }
        if (jatka) jatka = lue(k.jakopisteet);
    }
    std::fclose(fp);
    fp = nullptr;
}

bool tallenna_asetukset() {
    // Written beside the old file and renamed over it, so a failed write never
    // destroys the settings that were there.
    fp = std::fopen(UUSI, "w");
    if (!fp) return false;
    int yleiset[] = {gmoodi, pelaajia, bonusko, aanet, loppupist, pilvlapi, lapimaara, pilvia};
    for (int v : yleiset) std::fprintf(fp, "%i\n", v);
    for (const pelaaja &k : kone)
        std::fprintf(fp, "%i\n%i\n%i\n%i\n%i\n%i\n", k.energia, k.konetyyppi, k.nopeusaset, k.kaantyvyys,
                     k.kantomatka, k.jakopisteet);
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp);
    ok = std::fclose(fp) == 0 && ok;
    fp = nullptr;
    if (ok) ok = std::rename(UUSI, TIEDOSTO) == 0;
    if (!ok) std::remove(UUSI);
    return ok;
}

}  // namespace kaarto
