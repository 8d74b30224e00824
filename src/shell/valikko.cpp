// The main menu, the launch of a match and the restore after it.
#include <ctime>

#include "lentajat/lentajat.h"
#include "match/match.h"
#include "tallenne/tallennin.h"
#include "ohjaimet/peliohjaimet.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

int valittu = 1;         // 1 play, 2 settings, 3 quit
bool poistu = false;
bool paletti_asetettu = false;  // clear = the menu palette is still to be faded in
bool v_ennen = true;            // KEY_V after the last menu frame

struct valikkorivi {
    int vasen_x, oikea_x, y;
    const char *ohje;
    int ohje_siirto;
};

const valikkorivi rivit[3] = {
    {180, 425, 150, "Tervetuloa Rezedezavirave!!!", 0},
    {200, 400, 190, "Tasta paasee ASETUKSET-VALIKKOON", -10},
    {180, 425, 230, "Tasta voit poistua pelista!!!", 0},
};

}  // namespace

void valikko_alusta() {
    valittu = 1;
    poistu = false;
    paletti_asetettu = false;
    v_ennen = true;
}

void laukaisu() {
    teepilvet();
    laukaisun_arvot();
    lentajat::alusta(lentajat::ottelun_siemen());
    if (aanet == 1) platform::lopeta_musiikki();
}

void palautus() {
    paletti_asetettu = false;
    int w = platform::leveys(), bk, bn;
    resoluutiobonus(w, bk, bn);
    if (w == 800 || w == 1024) {
        for (pelaaja &k : kone) {
            k.peruskaantyvyys -= bk;
            k.perusnopeus -= bn;
            k.kaantyvyys = k.peruskaantyvyys;
            k.nopeus = k.perusnopeus;
        }
    } else if (w == 640) {
        for (pelaaja &k : kone) k.ammusnopeus = static_cast<int>(k.nopeus + 3.0);
    }
    soiko = 0;
    for (pelaaja &k : kone) {
        k.nopeus = k.perusnopeus;
        k.kantomatka = k.peruskantomatka;
        k.kaantyvyys = k.peruskaantyvyys;
        k.energia = k.perusenergia;
    }
    platform::tyhjenna_naytto();
}

void ottelu() {
    // Each match has a seed of its own, so that it can be recorded and played again.
    static unsigned otteluita = 0;
    kylva_ottelu(static_cast<unsigned>(std::time(nullptr)) + 7919u * ++otteluita);
    laukaisu();
    peli(&tallenne::tallentaja());
    palautus();
}

bool valikkoruutu() {
    for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
    clear_bitmap(buffer);
    draw_rle_sprite(buffer, rle(ALKUVALIKKO), 0, 0);
    if (!paletti_asetettu) {
        platform::haivyta_sisaan(paletti(), 1);
        platform::aseta_paletti(paletti());
        rgb_map = &rgb_table;
        paletti_asetettu = true;
    }
    if (aanet == 1 && soiko == 0) {
        platform::soita_musiikkia(musiikki(MUSIIKKI), 1);
        soiko = 1;
    }
    // Sampled before a match or the settings can run in this frame.
    const bool v_painettu = key[KEY_V];
    if (painettu(KEY_UP) && valittu > 1) valittu--;
    if (painettu(KEY_DOWN) && valittu < 3) valittu++;
    if (painettu(KEY_ENTER) || key[KEY_SPACE]) {
        if (valittu == 1) ottelu();
        else if (valittu == 2) asetukset();
        else poistu = true;
    }
    // V, a key the menu leaves alone, opens the network screen (its picture
    // shows the key): only a press in the menu, never player 3's fire key
    // still held from a match or a V held on.
    if (v_painettu && key[KEY_V] && !v_ennen) verkkoruutu();
    v_ennen = key[KEY_V];
    const valikkorivi &r = rivit[valittu - 1];
    piirra_osoittimet(r.vasen_x, r.oikea_x, r.y);
    if (key[KEY_ESC]) poistu = true;
    lsuunta += 5;
    if (lsuunta > 255) lsuunta = 0;
    nayta_valikko(r.ohje, r.ohje_siirto);
    return poistu || platform::lopetuspyynto();
}

void alkuvalikko() {
    valikko_alusta();
    while (!valikkoruutu()) {
    }
}

}  // namespace kaarto
