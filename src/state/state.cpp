/*
 * Gives the shared game state its storage and holds the functions that put it into its starting
 * condition. Per-player data sits in arrays, and the lettered names are references into them, so a
 * loop over the index and code naming one player touch the same memory. One function fills a
 * single plane record, a second does that for all four and sets a few defaults, and the full reset
 * calls the second before clearing the rest. The bitmap, datafile and table handles are left alone
 * by the reset.
 */
#include "state/state.h"

#include <cstring>

#include "state/arpa.h"
#include "state/pelaajat.h"

namespace kaarto {

pelaaja kone[PELAAJIA_MAX];
pelaaja &a = kone[0], &b = kone[1], &c = kone[2], &d = kone[3];

int hyp[PELAAJIA_MAX];
int &hypa = hyp[0], &hypb = hyp[1], &hypc = hyp[2], &hypd = hyp[3];
int hv[PELAAJIA_MAX];
int &hva = hv[0], &hvb = hv[1], &hvc = hv[2], &hvd = hv[3];
int hs[PELAAJIA_MAX];
int &hsa = hs[0], &hsb = hs[1], &hsc = hs[2], &hsd = hs[3];
int soit[PELAAJIA_MAX];
int &soita = soit[0], &soitb = soit[1], &soitc = soit[2], &soitd = soit[3];
int ampuu[PELAAJIA_MAX];
int &aampuu = ampuu[0], &bampuu = ampuu[1], &campuu = ampuu[2], &dampuu = ampuu[3];

savutaulu savu[PELAAJIA_MAX];
savutaulu &savua = savu[0], &savub = savu[1], &savuc = savu[2], &savud = savu[3];
ammustaulu ammukset[PELAAJIA_MAX];
ammustaulu &ammukseta = ammukset[0], &ammuksetb = ammukset[1], &ammuksetc = ammukset[2],
           &ammuksetd = ammukset[3];

int pelaajia = 2;
int gmoodi = 1;
int aanet = 1;
int loppupist = 9;
int bonusko = 1;
int pilvia = 3;
int pilvlapi = 0;
int lapimaara = 204;

int onkoaanet = 1;
bool naytettava = true;
int kunpeliloppuu = 0;
int iloasoi = 0;
bool voitti[PELAAJIA_MAX];
bool ottelu_ohi = false;
int soiko = 0;
int lsuunta = 0;
int td = 210;
int bonussuunta = 0;
int o[8];
pilvi pilv[PILVIA_MAX];
int s = 0;
FILE *fp = nullptr;

DATAFILE *data = nullptr;
BITMAP *buffer = nullptr;
BITMAP *buffer2 = nullptr;
BITMAP *lataus = nullptr;
BITMAP *muutos = nullptr;
RLE_SPRITE *posahdus2 = nullptr;
RGB_MAP rgb_table;
COLOR_MAP lapinaky;

BITMAP *pilvkuva[PILVIA_MAX];
BITMAP *&pilva = pilvkuva[0], *&pilvb = pilvkuva[1], *&pilvc = pilvkuva[2],
       *&pilvd = pilvkuva[3], *&pilve = pilvkuva[4], *&pilvf = pilvkuva[5];
RLE_SPRITE *pilvkuva2[PILVIA_MAX];
RLE_SPRITE *&pilva2 = pilvkuva2[0], *&pilvb2 = pilvkuva2[1], *&pilvc2 = pilvkuva2[2],
           *&pilvd2 = pilvkuva2[3], *&pilve2 = pilvkuva2[4], *&pilvf2 = pilvkuva2[5];

// b is a divisor, so it must not be 0. With a non-negative draw, sat(10, 5) gives 10 to 14.
int sat(int a, int b) { return a + arvo(arpa) % b; }

static void oletuskone(int i) {
    pelaaja &k = kone[i];
    // Clearing the whole record first leaves fields not named below, such as pistemaara, bonusaika
    // and paikkax, at zero.
    k = pelaaja{};
    k.nopeus = 6.0;
    k.nopeusaset = 6;
    k.energia = 30;
    k.perusenergia = 30;
    k.kaantyvyys = 3;
    k.peruskaantyvyys = 3;
    k.kantomatka = 10;
    k.peruskantomatka = 10;
    k.paikkay = pelaajat[i].alkuy;
    // Agrees with the shot speed rule for the start speed: (int)(6.0 + 3.0) = 9.
    k.ammusnopeus = 9;
    k.lentaa = 1;
    k.perusnopeus = 6;
    k.lentajaelossa = 1;
}

void oletusarvot() {
    pilvia = 3;
    pelaajia = 2;
    for (int i = 0; i < PELAAJIA_MAX; i++) oletuskone(i);
    o[6] = 1;
    o[7] = 1;
}

void alusta_tila() {
    oletusarvot();
    std::memset(hyp, 0, sizeof hyp);
    std::memset(hv, 0, sizeof hv);
    std::memset(hs, 0, sizeof hs);
    std::memset(soit, 0, sizeof soit);
    std::memset(ampuu, 0, sizeof ampuu);
    std::memset(savu, 0, sizeof savu);
    std::memset(ammukset, 0, sizeof ammukset);
    gmoodi = 1;
    aanet = 1;
    loppupist = 9;
    bonusko = 1;
    pilvlapi = 0;
    lapimaara = 204;
    onkoaanet = 1;
    naytettava = true;
    kunpeliloppuu = 0;
    iloasoi = 0;
    for (bool &v : voitti) v = false;
    ottelu_ohi = false;
    soiko = 0;
    lsuunta = 0;
    td = 210;
    bonussuunta = 0;
    // This loop also wipes the two drift steps that oletusarvot has just set, so they have to be
    // put back after it.
    for (int &v : o) v = 0;
    o[6] = 1;
    o[7] = 1;
    for (pilvi &p : pilv) p = pilvi{};
    s = 0;
}

}  // namespace kaarto
