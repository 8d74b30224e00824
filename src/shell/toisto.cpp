// Playing a recorded match back in the game, with its picture and sound at
// the recorded screen size: the recorded switches take the place of the
// gather. While it plays: space pauses, the right arrow steps one frame in a
// pause, F runs four frames a tick, Esc leaves; F1 saves snapshot.pcx as in a
// match. A line at the foot of the screen tells the keys; it is drawn on the
// screen only, never into the match's picture.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "lisat/nakyva.h"
#include "match/match.h"
#include "match/sormenjalki.h"
#include "match/tilannekuva.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "tallenne/levy.h"
#include "tallenne/tallennin.h"

namespace kaarto {

namespace {

constexpr int TAUKO = KEY_SPACE, ASKEL = KEY_RIGHT, NOPEA = KEY_F, LOPETA = KEY_ESC;
constexpr int NOPEASTI = 4;  // frames a tick when fast
constexpr int RIVI = 12;     // height of the keys' line

// A key that went down since the last look.
struct napit {
    bool ennen[KEY_MAX] = {};
    bool painettu(int k) {
        const bool alhaalla = key[k];
        const bool uusi = alhaalla && !ennen[k];
        ennen[k] = alhaalla;
        return uusi;
    }
};

void nayta_rivi(BITMAP *rivi, const char *teksti) {
    clear_to_color(rivi, 0);
    textout_ex(rivi, font, teksti, 4, 2, 255, -1);
    platform::nayta(rivi, 0, 0, 0, platform::korkeus() - RIVI, rivi->w, rivi->h);
}

}  // namespace

std::string lue_toistettava(const std::string &polku, tallenne::tallenne &t) {
    std::string syy = tallenne::lue_tiedosto(polku, sormenjalki(), t);
    if (syy.empty()) return "";
    return "tallennetta \"" + lisat::lainaus(polku, 200) + "\" ei voi toistaa: " + syy;
}

int toista(const tallenne::tallenne &t) {
    tallenne::ota_otsake(t.o);
    // Setting the mode again would replace the window: only another size is set.
    const bool koko = platform::leveys() == t.o.leveys && platform::korkeus() == t.o.korkeus;
    if ((!koko && !aseta_gmoodi()) || platform::leveys() != t.o.leveys || platform::korkeus() != t.o.korkeus) {
        std::fprintf(stderr, "kaarto: tallenteen näyttötilaa %dx%d ei saatu\n", t.o.leveys, t.o.korkeus);
        return 1;
    }
    laukaisu();
    peli_alku();
    const std::string syy = tallenne::palauta_alkutila(t.o);
    if (!syy.empty()) {
        peli_loppu();
        std::fprintf(stderr, "kaarto: tallennetta ei voi toistaa: %s\n", syy.c_str());
        return 1;
    }

    BITMAP *rivi = create_bitmap(platform::leveys(), RIVI);
    if (!rivi) {
        peli_loppu();
        return 1;
    }
    std::printf("kaarto: toistetaan ottelua, %u ruutua (%dx%d)\n", t.ruutuja, t.o.leveys, t.o.korkeus);
    std::fflush(stdout);
    tallenne::purkaja p(t.ruudut, t.ruutuja);  // read and checked whole before
    napit n;
    bool tauko = false, nopea = false, loppui = false;
    std::uint32_t ruutu = 0;
    int tila = 0;
    char teksti[160];
    platform::tahti_alkaa();
    while (!platform::lopetuspyynto()) {
        if (n.painettu(LOPETA)) {
            if (!loppui) std::printf("kaarto: toisto lopetettiin ruudussa %u/%u\n", ruutu, t.ruutuja);
            break;
        }
        if (!loppui) {
            if (n.painettu(TAUKO)) tauko = !tauko;
            if (n.painettu(NOPEA)) nopea = !nopea;
            const bool askel1 = n.painettu(ASKEL);
            const int askelia = tauko ? (askel1 ? 1 : 0) : nopea ? NOPEASTI : 1;
            for (int i = 0; i < askelia && !loppui; i++) {
                std::uint32_t r = 0;
                p.seuraava(r);
                ruutu++;
                const bool viimeinen = ruutu == t.ruutuja;
                const bool ohi = askel(tallenne::syotteeksi(r), viimeinen || i == askelia - 1);
                // A checkpoint that disagrees ends the playback there: never a wrong match.
                const bool poikkesi = ruutu % tallenne::TARKISTUSVALI == 0 && !viimeinen &&
                                      tallenne::tarkistus_nyt() != t.tarkistukset[ruutu / tallenne::TARKISTUSVALI - 1];
                if (ohi || viimeinen || poikkesi) {
                    loppui = true;
                    const bool sama = viimeinen && tallenne::sama_loppu(tallenne::loppu_nyt(), t.l);
                    if (sama) {
                        std::printf("kaarto: toisto päättyi ruutuun %u: lopputila on sama kuin tallennettaessa\n",
                                    ruutu);
                    } else {
                        std::fprintf(stderr,
                                     "kaarto: toisto keskeytyi ruutuun %u: ottelu eteni toisin kuin tallennettaessa\n",
                                     ruutu);
                        tila = 1;
                    }
                    std::fflush(stdout);
                }
            }
            char tila_nyt[16] = "";
            if (tauko) std::snprintf(tila_nyt, sizeof tila_nyt, " TAUKO");
            else if (nopea) std::snprintf(tila_nyt, sizeof tila_nyt, " %dX", NOPEASTI);
            std::snprintf(teksti, sizeof teksti,
                          "TOISTO %u/%u%s  V\xC3\x84LI: TAUKO  OIKEA: RUUTU  F: NOPEASTI  ESC: POIS", ruutu, t.ruutuja,
                          tila_nyt);
        }
        if (loppui)
            std::snprintf(teksti, sizeof teksti, "TALLENNE LOPPUI RUUTUUN %u: %s  ESC: POIS", ruutu,
                          tila == 0 ? "SAMA LOPPUTILA KUIN TALLENNETTAESSA" : "OTTELU ETENI TOISIN");
        nayta_rivi(rivi, teksti);
        if (key[KEY_F1]) snapshot();
        platform::tahti();
    }
    destroy_bitmap(rivi);
    peli_loppu();
    return tila;
}

}  // namespace kaarto
