#include "koelentajat.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto::koe {

namespace {

// Heading difference to -127..127 in the motion's units (255 a turn).
int ero(int kohde, int h) {
    int e = (kohde - h) % 255;
    if (e > 127) e -= 255;
    if (e < -127) e += 255;
    return e;
}

int kulma(double dx, double dy) {
    double u = std::atan2(dy, dx) / SUUNTAKERROIN;
    return static_cast<int>(u < 0 ? u + 255 : u);
}

}  // namespace

bool on_laji(char c) { return c != 0 && std::strchr(LAJIT, c) != nullptr; }

koelentaja::koelentaja(char l, int pelaaja, std::uint32_t siemen)
    : laji(l), i(pelaaja), arpa(siemen * 2654435761u + 1u + static_cast<std::uint32_t>(pelaaja)) {}

std::uint32_t koelentaja::seuraava() {
    arpa ^= arpa << 13;
    arpa ^= arpa >> 17;
    arpa ^= arpa << 5;
    return arpa;
}

double koelentaja::tasan() { return (seuraava() >> 8) * (1.0 / 16777216.0); }

// A person who has just learned the keys: sees the other planes 12-15 frames
// late (a reaction time at 60 frames a second), looks again every 4-6 frames,
// turns toward the nearest plane with a rough lead and an aim error, holding
// the turn key about as long as the turn takes by eye, and fires when roughly
// lined up within a range. Its own plane it knows as it is now.
void koelentaja::ihminen(bool &miinus, bool &plus, bool &paalle, bool &pois) {
    const pelaaja &k = kone[i];
    const int W = platform::leveys(), H = platform::korkeus();
    nakyma *nyt = nahty[ruutuja % MUISTI];
    for (int j = 0; j < PELAAJIA_MAX; j++)
        nyt[j] = {kone[j].paikkax, kone[j].paikkay,
                  j != i && mukana(j, pelaajia) && kone[j].lentaa == 1 && hyp[j] == 0};
    ruutuja++;
    if (--harkinta <= 0) {
        harkinta = 4 + static_cast<int>(seuraava() % 3);
        const long viive = 12 + static_cast<long>(seuraava() % 4);
        const long n = std::max(0L, ruutuja - 1 - viive), ennen = std::max(0L, n - 4);
        const nakyma *silloin = nahty[n % MUISTI], *sitaennen = nahty[ennen % MUISTI];
        const double jakso = W + 20.0;
        double paras = 1e18;
        ampuu = false;
        kaantoaika = 0;
        for (int j = 0; j < PELAAJIA_MAX; j++) {
            const nakyma &m = silloin[j];
            if (!m.maali) continue;
            double dx = m.x - k.paikkax, dy = m.y - k.paikkay;
            if (dx > jakso / 2) dx -= jakso;
            if (dx < -jakso / 2) dx += jakso;
            const double d = std::hypot(dx, dy);
            if (d >= paras) continue;
            paras = d;
            // Its motion from two looks; a lead of a rough share of the way
            // a shot takes to get there.
            const double vali = static_cast<double>(std::max(1L, n - ennen));
            double vx = (m.x - sitaennen[j].x) / vali, vy = (m.y - sitaennen[j].y) / vali;
            if (!sitaennen[j].maali || std::fabs(vx) > 20) vx = vy = 0;
            const double aika = d / std::max(1.0, k.ammusnopeus / 2.0) * (0.4 + 0.8 * tasan());
            halu = kulma(dx + vx * aika, dy + vy * aika) + static_cast<int>((tasan() - 0.5) * 16.0);
            ampuu = d < 260 && std::abs(ero(halu, k.suunta)) < 14;
        }
        bool kaantyy = paras < 1e18;
        const double s = std::sin(k.suunta * SUUNTAKERROIN);
        if (k.paikkay > H - 110 && s > 0.2) halu = 192, kaantyy = true;
        if (k.paikkay < 70 && s < -0.2) halu = 64, kaantyy = true;
        if (kaantyy) {
            // A turn planned by eye: held for about the frames it takes,
            // give or take a third.
            const int e = ero(halu, k.suunta), r = std::max(1, std::abs(k.kaantyvyys));
            kaanto = e > 0 ? 1 : -1;
            kaantoaika = static_cast<int>(std::abs(e) / static_cast<double>(r) * (0.67 + 0.67 * tasan()) + 0.5);
        }
    }
    const bool kaantaa = kaantoaika-- > 0;
    plus = kaantaa && kaanto > 0;
    miinus = kaantaa && kaanto < 0;
    paalle = ampuu;
    pois = !ampuu;
}

void koelentaja::ohjaa() {
    const pelaajatiedot &pt = pelaajat[i];
    const pelaaja &k = kone[i];
    const int W = platform::leveys(), H = platform::korkeus();
    bool miinus = false, plus = false, paalle = false, pois = false;
    switch (laji) {
        case 's': paalle = true; break;
        case 'k': plus = paalle = true; break;
        case 'r':
            if (--vaihto <= 0) {
                for (bool &p : pidetty) p = seuraava() & 1;
                vaihto = 2 + static_cast<int>(seuraava() % 7);
            }
            miinus = pidetty[0], plus = pidetty[1], paalle = pidetty[2], pois = pidetty[3];
            break;
        case 'y': {
            // Up to 25 px under the top edge, then level along it.
            const bool oikealle = std::cos(k.suunta * SUUNTAKERROIN) >= 0;
            const int nousu = k.paikkay > 40 ? -20 : k.paikkay < 18 ? 6 : 0;
            const int kohde = oikealle ? (255 + nousu) % 255 : 127 - nousu;
            const int e = ero(kohde, k.suunta);
            plus = e > k.kaantyvyys / 2;
            miinus = e < -k.kaantyvyys / 2;
            paalle = true;
            break;
        }
        case 'u': {
            // Looks again every few frames: toward the nearest plane, off the
            // ground and the top edge when it notices them.
            if (--harkinta <= 0) {
                harkinta = 6;
                double paras = 1e18;
                ampuu = false;
                for (int j = 0; j < PELAAJIA_MAX; j++) {
                    const pelaaja &m = kone[j];
                    if (j == i || !mukana(j, pelaajia) || m.lentaa != 1 || hyp[j] != 0) continue;
                    double dx = m.paikkax - k.paikkax, dy = m.paikkay - k.paikkay;
                    const double jakso = W + 20.0;
                    if (dx > jakso / 2) dx -= jakso;
                    if (dx < -jakso / 2) dx += jakso;
                    const double d = std::hypot(dx, dy);
                    if (d >= paras) continue;
                    paras = d;
                    halu = kulma(dx, dy);
                    ampuu = d < 260 && std::abs(ero(halu, k.suunta)) < 10;
                }
                const double s = std::sin(k.suunta * SUUNTAKERROIN);
                if (k.paikkay > H - 110 && s > 0.2) halu = 192;
                if (k.paikkay < 70 && s < -0.2) halu = 64;
            }
            const int e = ero(halu, k.suunta);
            plus = e > k.kaantyvyys / 2;
            miinus = e < -k.kaantyvyys / 2;
            paalle = ampuu;
            pois = !ampuu;
            break;
        }
        case 'h': ihminen(miinus, plus, paalle, pois); break;
        default: break;  // 'n'
    }
    key[pt.kaanna_miinus] = miinus;
    key[pt.kaanna_plus] = plus;
    key[pt.tuli_paalle] = paalle;
    key[pt.tuli_pois] = pois;
}

}  // namespace kaarto::koe
