// The player settings menu: plane model, endurance, and the point trade
// between turn rate, speed and range.
#include "ohjaimet/peliohjaimet.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

enum rivilaji {
    PELAAJA,  // which player is edited
    KESTO,    // endurance, outside the trade
    KAUPPA,   // a value bought and sold for free points
    PALUU,    // back to the settings menu
};

struct peliasetusrivi {
    int y, vasen_x, oikea_x;
    rivilaji laji;
    int pelaaja::*arvo;
    int myyntiraja;  // selling stops when the free points reach this
    const char *ohje;
    int siirto;  // help line x relative to td
};

const peliasetusrivi rivit[6] = {
    {133, 130, 440, PELAAJA, nullptr, 0, "Tasta voit muuttaa muokattavaa pelaajaa.", -55},
    {165, 130, 440, KESTO, &pelaaja::energia, 0, "Pelaajan Kesto (1-10). EI OLE RIIPPUVAINEN PISTEISTA!!!", -110},
    {200, 130, 440, KAUPPA, &pelaaja::kaantyvyys, 20, "Pelaajan Kaantyvyys (1-10).", -10},
    // Speed's pool stops one short of the others', as it always has.
    {233, 130, 440, KAUPPA, &pelaaja::nopeusaset, 19, "Pelaajan nopeus (1-10).", 20},
    {268, 130, 440, KAUPPA, &pelaaja::kantomatka, 20, "Pelaajan aseen Kantomatka (1-10).", -5},
    {335, 240, 400, PALUU, nullptr, 0, "PALAA TAKAISIN ASETUKSET-VALIKKOON", -10},
};

constexpr int PALUURIVI = 6;

int kursori = 1;
int valittu = 1;  // player being edited, 1..4
bool valmis = false;

void osta(pelaaja &k, int &v) {
    if (k.jakopisteet > 0) {
        k.jakopisteet--;
        v++;
        if (v > 10) {
            v = 10;
            k.jakopisteet++;
        }
    }
}

void myy(pelaaja &k, int &v, int raja) {
    if (k.jakopisteet < raja) {
        k.jakopisteet++;
        v--;
        if (v < 1) {
            v = 1;
            k.jakopisteet--;
        }
    }
}

void muuta(const peliasetusrivi &r, int suunta) {
    pelaaja &k = kone[valittu - 1];
    switch (r.laji) {
        case PELAAJA:
            valittu += suunta;
            if (valittu > 4) valittu = 1;
            if (valittu < 1) valittu = 4;
            break;
        case KESTO: {
            int &v = k.*r.arvo;
            v += 5 * suunta;
            if (v > 50) v = 50;
            if (v < 5) v = 5;
            break;
        }
        case KAUPPA:
            if (suunta > 0) osta(k, k.*r.arvo);
            else myy(k, k.*r.arvo, r.myyntiraja);
            break;
        case PALUU:
            break;
    }
}

// The digit picture for 0..19, or nothing.
void numero(int n, int yy) {
    if (n >= 0 && n <= 19) draw_sprite(buffer, kuva(numerokuva[n]), 400, yy);
}

// A value of the trade: its picture for 1..10 only.
void arvo(int v, int yy) {
    if (v >= 1 && v <= 10) numero(v, yy);
}

void piirra_arvot() {
    const pelaaja &k = kone[valittu - 1];
    const pelaajatiedot &t = pelaajat[valittu - 1];
    draw_sprite(buffer, kuva(t.numero), 400, 135);
    const int kuvanro = konekuva_oikea(valittu - 1, k.konetyyppi);
    if (kuvanro >= 0) draw_sprite(buffer, kuva(kuvanro), 415, 135);

    if (k.energia >= 5 && k.energia <= 50 && k.energia % 5 == 0) numero(k.energia / 5, 167);
    numero(k.jakopisteet, 302);
    arvo(k.nopeusaset, 232);
    arvo(k.kaantyvyys, 200);
    arvo(k.kantomatka, 268);
}

}  // namespace

void peliaset_johda() {
    for (pelaaja &k : kone) {
        k.nopeus = k.nopeusaset;
        k.perusnopeus = static_cast<int>(k.nopeus);
        k.peruskaantyvyys = k.kaantyvyys;
        k.peruskantomatka = k.kantomatka;
        k.ammusnopeus = static_cast<int>(k.nopeus + 3.0);
    }
}

void peliaset_alku() {
    for (int i = 0; i < 2; i++) platform::odota_pystypaluu();
    kursori = 1;
    valittu = 1;
    valmis = false;
}

bool peliaset_ruutu() {
    for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
    clear_bitmap(buffer);
    draw_rle_sprite(buffer, rle(PELIASETUSTAUSTA), 0, 0);

    if (painettu(KEY_DOWN) && kursori < 6) kursori++;
    if (painettu(KEY_UP) && kursori > 1) kursori--;
    if (painettu(KEY_RIGHT)) muuta(rivit[kursori - 1], +1);
    if (painettu(KEY_LEFT)) muuta(rivit[kursori - 1], -1);
    if (painettu(KEY_ENTER) || key[KEY_SPACE]) {
        if (kursori == 1) {
            int &malli = kone[valittu - 1].konetyyppi;
            if (malli == 1) malli = 0;
            else if (malli == 0) malli = 1;
        } else if (kursori == PALUURIVI) {
            valmis = true;
        }
    }

    piirra_arvot();
    lentajavalinta(valittu - 1);
    // Not wrapped here; the other menus bring it back under 256.
    lsuunta += 5;
    const peliasetusrivi &r = rivit[kursori - 1];
    piirra_osoittimet(r.vasen_x, r.oikea_x, r.y);
    peliaset_johda();
    nayta_valikko(r.ohje, r.siirto);
    return valmis;
}

void peliaset() {
    peliaset_alku();
    while (!peliaset_ruutu() && !platform::lopetuspyynto()) {
    }
    peliaset_johda();
}

}  // namespace kaarto
