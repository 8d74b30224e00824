// The player settings menu's choice of pilot: KEY_T toggles the selected
// player between a person and the computer at levels 1, 2, 3 and the adaptive one. Only a computer
// pilot is shown, so that with none the menu's picture is what it always was.
#include <allegro.h>

#include <cstdio>

#include "lentajat/lentajat.h"
#include "settings/valikot.h"
#include "state/state.h"

namespace kaarto {

namespace {

bool painettu = true;  // KEY_T in the last frame: a held key toggles once

}  // namespace

void lentajavalinta(int pelaaja) {
    const bool nyt = key[KEY_T];
    if (nyt && !painettu) {
        lentajat::aseta(pelaaja, lentajat::seuraava_taso(lentajat::taso(pelaaja)));
        if (!lentajat::tallenna(pelaaja))
            std::fprintf(stderr, "kaarto: tietokonelentäjän valintaa ei voitu tallentaa tiedostoon kaarto.cfg\n");
    }
    painettu = nyt;

    const int t = lentajat::taso(pelaaja);
    if (t == lentajat::IHMINEN) return;
    char rivi[64];
    std::snprintf(rivi, sizeof rivi, "PELAAJA %d: TIETOKONE, %s", pelaaja + 1, lentajat::tason_nimi(t));
    const int w = text_length(font, rivi);
    rectfill(buffer, 320 - w / 2 - 4, 370, 320 + w / 2 + 3, 381, 0);
    textout_centre_ex(buffer, font, rivi, 320, 372, 255, -1);
}

}  // namespace kaarto
