// The settings menu: ten rows of game-wide settings and actions.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lisat/nakyva.h"
#include "ohjaimet/peliohjaimet.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "state/state.h"

namespace kaarto {

namespace {

enum rivilaji {
    LUKU,      // numeric setting, wraps at both ends
    VAIHTO,    // on/off switch
    TOIMINTO,  // acts on confirm only
};

struct asetusrivi {
    int y, vasen_x, oikea_x;
    rivilaji laji;
    int *arvo;
    int askel, pienin, suurin;
    const char *ohje;
    int siirto;  // help line x relative to td
};

const asetusrivi rivit[10] = {
    {110, 160, 455, LUKU, &pelaajia, 1, 2, 4, "Tasta voit muuttaa pelaajien lukumaaraa.", -50},
    {145, 160, 455, VAIHTO, &aanet, 0, 0, 0, "Aanet (ON-OFF).", 63},
    {180, 160, 550, LUKU, &gmoodi, 1, 1, 3, "Grafiikkatilat (640*480, 800*600, 1024*768).", -60},
    {208, 160, 455, LUKU, &pilvia, 1, 0, 6, "Pilvien lukumaara (0-6).", 20},
    {240, 160, 455, VAIHTO, &pilvlapi, 0, 0, 0, "Pilvien osittainen lapinakyvyys (ON-OFF).", -50},
    {275, 160, 455, LUKU, &lapimaara, 12, 132, 240, "Pilvien lapinakyvyyden maara (1-10).", -27},
    {311, 160, 455, LUKU, &loppupist, 1, 1, 99, "Pelin loppumispistemaaran saato.", -7},
    {345, 160, 455, VAIHTO, &bonusko, 0, 0, 0, "BONUS-PAMPULA (ON-OFF).", 25},
    {380, 160, 455, TOIMINTO, nullptr, 0, 0, 0, "TASTA PAASEE PELIASETUKSET-VALIKKOON", -35},
    {410, 240, 395, TOIMINTO, nullptr, 0, 0, 0, "PALAA TAKAISIN ALKUVALIKKOON", 10},
};

constexpr int PELIASETUSRIVI = 9;
constexpr int PALUURIVI = 10;

int kursori = 1;
bool tilanvaihto = false;  // row 3 changed gmoodi; the next confirm sets the mode
bool valmis = false;

// Only 1 and 0 swap; a value from an edited file stays as it is.
void vaihda(int &v) {
    if (v == 1) v = 0;
    else if (v == 0) v = 1;
}

void muuta(const asetusrivi &r, int suunta) {
    if (r.laji == LUKU) {
        int &v = *r.arvo;
        if (suunta > 0) {
            v += r.askel;
            if (v > r.suurin) v = r.pienin;
        } else {
            v -= r.askel;
            if (v < r.pienin) v = r.suurin;
        }
        if (r.arvo == &gmoodi) tilanvaihto = true;
    } else if (r.laji == VAIHTO) {
        if (r.arvo == &aanet) {
            // Sound can only be switched when the sound system started.
            if (onkoaanet != 1) return;
            int ennen = aanet;
            vaihda(aanet);
            if (ennen == 1 && aanet == 0) soiko = 0;
        } else {
            vaihda(*r.arvo);
        }
    }
}

void vahvista() {
    if (aanet == 0) {
        platform::lopeta_musiikki();
        soiko = 0;
    } else if (aanet == 1 && soiko == 0) {
        platform::soita_musiikkia(musiikki(MUSIIKKI), 1);
        soiko = 1;
    }
    if (tilanvaihto) {
        if (gmoodi >= 1 && gmoodi <= 3) {
            // A mode the display refuses falls back to 640x480 as at start-up,
            // so the menus and the next match agree with the real screen.
            aseta_gmoodi();
            platform::aseta_paletti(paletti());
        }
        tilanvaihto = false;
    }
    if (kursori == PALUURIVI) {
        valmis = true;
        for (int i = 0; i < 3; i++) platform::odota_pystypaluu();
    }
    if (kursori == PELIASETUSRIVI) peliaset();
}

// The digit picture for 0..19, or nothing.
void numero(int n, int x, int yy) {
    if (n >= 0 && n <= 19) draw_sprite(buffer, kuva(numerokuva[n]), x, yy);
}

// ON for 1, OFF for 0, nothing for other values.
void paalla(int v, int yy) {
    if (v == 1) draw_rle_sprite(buffer, rle(PAALLA), 400, yy);
    else if (v == 0) draw_rle_sprite(buffer, rle(POIS), 400, yy);
}

void piirra_arvot() {
    if (gmoodi == 1) draw_rle_sprite(buffer, rle(TILA640), 400, 180);
    else if (gmoodi == 2) draw_rle_sprite(buffer, rle(TILA800), 400, 180);
    else if (gmoodi == 3) draw_rle_sprite(buffer, rle(TILA1024), 400, 180);

    paalla(aanet, 145);
    paalla(pilvlapi, 240);
    paalla(bonusko, 345);

    if (pilvia == 0) draw_rle_sprite(buffer, rle(POIS), 400, 208);
    else if (pilvia >= 1 && pilvia <= 6) numero(pilvia, 400, 208);

    if (pelaajia >= 2 && pelaajia <= 4) numero(pelaajia, 400, 110);

    if (lapimaara >= 132 && lapimaara <= 240 && (lapimaara - 120) % 12 == 0) numero((lapimaara - 120) / 12, 400, 275);

    if (loppupist >= 10 && loppupist <= 99) numero(loppupist / 10, 400, 311);
    if (loppupist >= 0 && loppupist <= 99) numero(loppupist - 10 * (loppupist / 10), 417, 311);
}

}  // namespace

void asetukset_alku() {
    platform::viive(40);
    kursori = 1;
    tilanvaihto = false;
    valmis = false;
}

bool asetukset_ruutu() {
    for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
    clear_bitmap(buffer);
    draw_rle_sprite(buffer, rle(ASETUSTAUSTA), 0, 0);

    if (painettu(KEY_DOWN) && kursori < 10) kursori++;
    if (painettu(KEY_UP) && kursori > 1) kursori--;
    if (painettu(KEY_RIGHT)) muuta(rivit[kursori - 1], +1);
    if (painettu(KEY_LEFT)) muuta(rivit[kursori - 1], -1);
    // After the player settings the rest of this frame draws over their last
    // picture, as it always has: it is shown for one frame only.
    if (painettu(KEY_ENTER) || key[KEY_SPACE]) vahvista();

    const asetusrivi &r = rivit[kursori - 1];
    piirra_osoittimet(r.vasen_x, r.oikea_x, r.y);
    lsuunta += 5;
    if (lsuunta > 255) lsuunta = 0;

    piirra_arvot();
    nayta_valikko(r.ohje, r.siirto);
    return valmis;
}

void asetukset() {
    asetukset_alku();
    // Closed from inside: saved all the same, as leaving the menu saves.
    while (!asetukset_ruutu() && !platform::lopetuspyynto()) {
    }
    // A failed save keeps the old file whole (and the settings in effect for
    // this run); said once, and again only after a save has worked.
    static bool kerrottu = false;
    if (tallenna_asetukset()) {
        kerrottu = false;
    } else if (!kerrottu) {
        kerrottu = true;
        const int syy = errno;
        char kansio[PATH_MAX];
        std::fprintf(stderr, "kaarto: asetuksia ei voitu tallentaa tiedostoon \"%s/vuoka.rsc\" (%s); "
                     "ne ovat voimassa vain tämän pelin ajan\n",
                     lisat::lainaus(getcwd(kansio, sizeof kansio) ? kansio : ".", lisat::POLKU).c_str(),
                     std::strerror(syy));
    }
}

}  // namespace kaarto
