/*
 * Carries the settings and the seed of a match between the program's globals and one plain record,
 * in both directions. The seed is remembered here when the generator is seeded, because the record
 * needs the starting value.
 */
#include "match/ottelun_asetukset.h"

#include "settings/settings.h"
#include "state/arpa.h"
#include "state/state.h"

namespace kaarto {

namespace {
unsigned ottelun_siemen = 1;
// Places of the screen size and the sound setting in the file's order.
constexpr int GMOODIN_PAIKKA = 0, AANTEN_PAIKKA = 3;
}

static_assert(sizeof(ottelun_asetukset{}.arvot) / sizeof(int) == ASETUSARVOJA, "one value per line of vuoka.rsc");

void kylva_ottelu(unsigned siemen) {
    ottelun_siemen = siemen;
    kylva(arpa, siemen);
}

void ottelun_asetukset_nyt(ottelun_asetukset &a) {
    asetusarvot(a.arvot);
    a.gmoodi = gmoodi;
    a.aanet = aanet;
    a.siemen = ottelun_siemen;
}

void ota_asetukset(const ottelun_asetukset &a) {
    for (int n = 0; n < ASETUSARVOJA; n++) aseta_asetusarvo(n, a.arvot[n]);
    // These two are set after the array so that the record's own fields win over arvot[0] and
    // arvot[3].
    aseta_asetusarvo(GMOODIN_PAIKKA, a.gmoodi);
    aseta_asetusarvo(AANTEN_PAIKKA, a.aanet);
    kylva_ottelu(a.siemen);
}

}  // namespace kaarto
