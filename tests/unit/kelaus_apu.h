// A long busy four-player match for the snapshot tests: computer pilots on two
// seats, a key script on the other two, the bomb and translucent clouds on.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/tilannekuva.h"
#include "match/tilannerivi.h"
#include "shell/shell.h"
#include "state/pelaajat.h"

namespace kaarto::testi {

// The index of a datafile object by its address, -1 for none.
inline std::intptr_t objekti(const void *p) {
    for (int i = 0; data[i].type != DAT_END; i++)
        if (data[i].dat == p) return i;
    return -1;
}

// A quick checksum of buffer2's picture, eight pixels at a time (the CRC of
// the replay tool would take most of the test's time).
inline std::uint64_t kuvan_tarkiste() {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int yy = 0; yy < buffer2->h; yy++) {
        const unsigned char *rivi = buffer2->line[yy];
        for (int xx = 0; xx + 8 <= buffer2->w; xx += 8) {
            std::uint64_t w;
            std::memcpy(&w, rivi + xx, 8);
            h = (h ^ w) * 0x100000001b3ull;
            h ^= h >> 29;
        }
    }
    return h;
}

// What a straight run saw at each frame.
struct ruudun_jalki {
    ruudun_syote syote;
    std::uint64_t tila;        // tilan_tiiviste() after the frame
    std::uint64_t kuva;        // kuvan_tarkiste() after the frame
    std::string rivi;          // tilannerivi() after the frame
    std::vector<platform::aanitapahtuma> aanet;  // sounds started in the frame
    bool loppu;
};

struct kiireinen_ottelu {
    int w, h;
    unsigned siemen;
    int loppupist = 6;
    int energia = 15;  // every plane's energy setting: smoke comes soon
    int lentaja2 = 2, lentaja4 = 3;  // levels of the pilots of players 2 and 4
    bool rivit = true;               // keep each frame's state line

    // Settings, seed and pilots, then the launch and the set-up.
    void aloita() const {
        pelaajia = 4;
        pilvia = 6;
        pilvlapi = 1;
        bonusko = 1;
        aanet = 1;
        ::kaarto::loppupist = loppupist;
        for (pelaaja &k : kone) k.energia = energia;
        gmoodi = w == 800 ? 2 : w == 1024 ? 3 : 1;
        EXPECT_EQ(platform::aseta_tila(w, h), 0);
        lentajat::aseta(1, lentaja2);
        lentajat::aseta(3, lentaja4);
        lentajat::aseta_siemen(siemen);
        kylva_ottelu(siemen);
        laukaisu();
        peli_alku();
        platform::aanet_tallessa.clear();
    }

    // Keys of players 1 and 3 in frame n (1-based): turns of varying length
    // and fire switched on and off.
    static void nappaimet(int n) {
        irrota_napit();
        for (int i : {0, 2}) {
            const pelaajatiedot &t = pelaajat[i];
            const int vaihe = (n * (i + 3) / 17 + i) % 5;
            if (vaihe == 1 || vaihe == 2) key[t.kaanna_miinus] = 1;
            if (vaihe == 4) key[t.kaanna_plus] = 1;
            if ((n / 23 + i) % 4 != 0) key[t.tuli_paalle] = 1;
            else key[t.tuli_pois] = 1;
        }
    }

    // What happened in the straight run, to show that the match was busy.
    mutable bool pampula_nakyi = false, hyppy = false, pisteita = false, voittaja = false;

    // Plays up to n frames shown, as the game does, and keeps what each gave.
    std::vector<ruudun_jalki> suoraan(int n) const {
        aloita();
        std::vector<ruudun_jalki> jaljet;
        for (int f = 1; f <= n; f++) {
            nappaimet(f);
            ruudun_jalki j;
            keraa(j.syote);
            platform::aanet_tallessa.clear();
            j.loppu = askel(j.syote, true);
            j.tila = tilan_tiiviste();
            j.kuva = kuvan_tarkiste();
            if (rivit) j.rivi = tilannerivi();
            j.aanet = platform::aanet_tallessa;
            // By the object's index: another start-up loads the samples elsewhere.
            for (platform::aanitapahtuma &a : j.aanet) a.mika = reinterpret_cast<const void *>(objekti(a.mika));
            jaljet.push_back(j);
            pampula_nakyi |= o[5] == 1;
            for (int i = 0; i < PELAAJIA_MAX; i++) {
                hyppy |= hyp[i] == 1;
                pisteita |= kone[i].pistemaara > 0;
                voittaja |= voitti[i];
            }
            if (j.loppu) break;
        }
        irrota_napit();
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        return jaljet;
    }
};

}  // namespace kaarto::testi
