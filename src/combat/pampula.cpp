// The bonus bomb: spawn, drift and bounce, pick-up effects and their expiry.
#include "combat/combat.h"
#include "platform/kuviot.h"
#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Flight values of the three transformations at 640, 800 and 1024 wide
// (they carry the same resolution bonus as the base values).
struct muodonarvot {
    double nopeus[3];
    int kaantyvyys[3];
    int kantomatka;
    int aani;  // sample object, -1 for none
};
constexpr muodonarvot muodot[4] = {
    {},
    {{10.0, 12.0, 14.0}, {7, 8, 10}, 35, -1},
    {{7.0, 9.0, 11.0}, {10, 11, 13}, 45, BONUSAANI2},
    {{4.0, 6.0, 8.0}, {7, 8, 10}, 40, BONUSAANI3},
};

int tila_indeksi() {
    switch (platform::leveys()) {
        case 800: return 1;
        case 1024: return 2;
        default: return 0;
    }
}

void bonusaani(int objekti, int voimakkuus) {
    if (aanet == 1 && naytettava) platform::soita_naytetta(aani(objekti), voimakkuus, 128, 1000, 0);
}

void aseta_nopeus(pelaaja &k, double nopeus) {
    k.nopeus = nopeus;
    k.ammusnopeus = static_cast<int>(k.nopeus + 3.0);
}

// Player i takes the bomb of type t; form and timer are already set.
void vaikutus(int i, int t) {
    pelaaja &k = kone[i];
    switch (t) {
        case 0:
            aseta_nopeus(k, k.perusnopeus + 1.0);
            k.kaantyvyys = k.peruskaantyvyys + 1;
            k.kantomatka = k.peruskantomatka + 18;
            break;
        case 1:
        case 2:
        case 3: {
            const muodonarvot &m = muodot[t];
            const int r = tila_indeksi();
            aseta_nopeus(k, m.nopeus[r]);
            k.kaantyvyys = m.kaantyvyys[r];
            k.kantomatka = m.kantomatka;
            if (m.aani >= 0) bonusaani(m.aani, 128);
            break;
        }
        case 4:
            for (int j = 0; j < PELAAJIA_MAX; j++)
                if (j != i && mukana(j, pelaajia)) kone[j].energia = 1;
            k.bonusaika = 0;
            bonusaani(RAJAHDYSAANI1, 255);
            break;
        case 5:
            k.energia = k.perusenergia;
            k.bonusaika = 0;
            break;
        case 6:
            // Spread fire keeps whatever flight values run, but not the form.
            k.hajonta = 1;
            k.muoto = 0;
            break;
        default:
            // Blanks: with the form still set and no timer, the expiry below
            // gives the base values back in this same call.
            k.bonusaika = 0;
            break;
    }
}

void poiminta(int i) {
    pelaaja &k = kone[i];
    if (k.paikkax < o[1] - 15 || k.paikkax > o[1] + 15) return;
    if (k.paikkay < o[2] - 15 || k.paikkay > o[2] + 15) return;
    const int fx = static_cast<int>(k.paikkax - 15), fy = static_cast<int>(k.paikkay - 15);
    if (naytettava) {
        if (pilvlapi == 1)
            draw_trans_sprite(buffer2, muutos, fx, fy);
        else
            draw_sprite(buffer2, muutos, fx, fy);
    }
    o[5] = 0;
    k.muoto = o[3];
    k.bonusaika = pelaajat[i].bonuskesto;
    vaikutus(i, o[3]);
}

void liike(int W, int H) {
    o[1] += o[6];
    o[2] += o[7];
    o[4]--;
    if (o[4] <= 0) {
        o[5] = 0;
        return;
    }
    if (o[1] >= W - 30 || o[1] <= 0) o[6] = -o[6];
    if (o[2] >= H - 30 || o[2] <= 0) o[7] = -o[7];
}

// Runs for every record, taking part or not. Any speed off the base counts,
// so a hit's slowdown or a fall's speed also goes when no timer is left.
void paattyminen() {
    for (pelaaja &k : kone) {
        if (!(k.muoto > 0 || k.nopeus != k.perusnopeus || k.hajonta != 0)) continue;
        k.bonusaika--;
        if (k.bonusaika > 0) continue;
        aseta_nopeus(k, k.perusnopeus);
        k.kaantyvyys = k.peruskaantyvyys;
        k.kantomatka = k.peruskantomatka + 16;
        k.muoto = 0;
        k.hajonta = 0;
    }
}

}  // namespace

void pampula() {
    const int W = buffer2->w, H = buffer2->h;
    // Drawn every frame, bomb or not, so the random sequence moves on regardless.
    const int r = sat(0, 550);
    const int nx = sat(30, W - 60);
    const int ny = sat(30, H - 100);

    if (o[5] == 0 && r == 1) {
        o[5] = 1;
        o[4] = 500;
        o[3] = sat(0, 10);
        o[1] = nx;
        o[2] = ny;
    } else if (o[5] == 1) {
        // Every plane in the box takes the same bomb.
        for (int i = 0; i < PELAAJIA_MAX; i++)
            if (mukana(i, pelaajia)) poiminta(i);
        liike(W, H);
    }

    if (o[5] == 1) {
        if (naytettava) platform::piirra_kaannetty(buffer2, kuva(PAMPULA), o[1], o[2], bonussuunta);
        if (o[6] > 0) bonussuunta = bonussuunta + 1 > 255 ? 0 : bonussuunta + 1;
        if (o[6] < 0) bonussuunta = bonussuunta - 1 < 0 ? 255 : bonussuunta - 1;
    }

    paattyminen();
}

}  // namespace kaarto
