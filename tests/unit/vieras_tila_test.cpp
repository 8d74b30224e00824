// A match state that comes from another machine is checked before it is
// restored: every state a real match passes through is taken, at every screen
// size and with the settings file's extreme values, and a state with any one
// value out of what the rules keep it in is refused without touching the
// match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "kelaus_apu.h"
#include "settings/rajat.h"
#include "settings/settings.h"
#include "verkko/ottelupeli.h"

namespace kaarto::testi {
namespace {

using VierasTila = Peli;

// Every frame's state of a busy match passes against the match's start.
TEST_F(VierasTila, JokainenOttelunTilaKelpaa) {
    struct koko {
        int w, h, ruutuja;
    };
    for (const koko &k : {koko{640, 480, 4000}, koko{800, 600, 1500}, koko{1024, 768, 1500}}) {
        SCOPED_TRACE(k.w);
        kaynnista_tyhjana();
        kiireinen_ottelu ottelu{k.w, k.h, 77u + static_cast<unsigned>(k.w)};
        ottelu.loppupist = 9;
        ottelu.aloita();
        auto alku = std::make_unique<tilannekuva>();
        tallenna(*alku);
        auto t = std::make_unique<tilannekuva>();
        bool pampula = false, hyppy = false;
        for (int f = 1; f <= k.ruutuja; f++) {
            kiireinen_ottelu::nappaimet(f);
            ruudun_syote s;
            keraa(s);
            const bool loppu = askel(s, false);
            tallenna(*t);
            ASSERT_TRUE(kelpaa(*t, *alku, k.w, k.h)) << "frame " << f;
            pampula |= o[5] == 1;
            for (int i = 0; i < PELAAJIA_MAX; i++) hyppy |= hyp[i] == 1;
            if (loppu) break;
        }
        EXPECT_TRUE(pampula && hyppy);
        irrota_napit();
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        peli_loppu();
        palautus();
    }
}

// The settings file's loader lets values reach its bounds; a match from
// them still only passes through states that are taken.
TEST_F(VierasTila, AsetustenRajoillakinTilatKelpaavat) {
    struct aaripaa {
        const char *nimi;
        long energia, nopeus, kaantyvyys, kantomatka;
    };
    const aaripaa taulu[] = {
        {"suurimmat", ASETUSRAJA, LENTORAJA, LENTORAJA, LENTORAJA},
        {"pienimmat", -ASETUSRAJA, 0, 0, 0},
        {"nopea ja heikko", 1, LENTORAJA, 0, LENTORAJA},
    };
    for (const aaripaa &a : taulu) {
        SCOPED_TRACE(a.nimi);
        kaynnista_tyhjana();
        // Each record: energy, model, speed, turn rate, range, points (from value 8 on).
        for (int p = 0; p < PELAAJIA_MAX; p++) {
            const int n = 8 + 6 * p;
            aseta_asetusarvo(n, static_cast<int>(a.energia));
            aseta_asetusarvo(n + 2, static_cast<int>(a.nopeus));
            aseta_asetusarvo(n + 3, static_cast<int>(a.kaantyvyys));
            aseta_asetusarvo(n + 4, static_cast<int>(a.kantomatka));
        }
        pelaajia = 4;
        bonusko = 1;
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, 1 + i % 3);
        lentajat::aseta_siemen(5);
        kylva_ottelu(5);
        laukaisu();
        peli_alku();
        auto alku = std::make_unique<tilannekuva>();
        tallenna(*alku);
        auto t = std::make_unique<tilannekuva>();
        for (int f = 1; f <= 1500; f++) {
            ruudun_syote s;
            keraa(s);
            askel(s, false);
            tallenna(*t);
            ASSERT_TRUE(kelpaa(*t, *alku, 640, 480)) << "frame " << f;
        }
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        peli_loppu();
        palautus();
    }
}

// One value changed at a time, each out of what the match can hold.
TEST_F(VierasTila, ArvoRajojenUlkopuoleltaTorjutaan) {
    kaynnista_tyhjana();
    kiireinen_ottelu ottelu{640, 480, 9u};
    ottelu.aloita();
    verkko::ottelupeli peli;  // the state before the first frame is its start
    for (int f = 1; f <= 400; f++) {
        kiireinen_ottelu::nappaimet(f);
        ruudun_syote s;
        keraa(s);
        askel(s, false);
    }
    irrota_napit();
    peli.tallenna(400);
    verkko::tavut hyva;
    peli.vie(400, hyva);
    tilannekuva alku;
    std::memcpy(&alku, hyva.data(), sizeof alku);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct vika {
        const char *mika;
        std::function<void(tilannekuva &)> muuta;
    };
    const vika viat[] = {
        {"pelaajia", [](tilannekuva &t) { t.pelaajia = 3; }},
        {"gmoodi", [](tilannekuva &t) { t.gmoodi = 3; }},
        {"lapikuultavuus", [](tilannekuva &t) { t.pilvlapi = 1 - t.pilvlapi; }},
        {"pilvia", [](tilannekuva &t) { t.pilvia = 7; }},
        {"pilven koko", [](tilannekuva &t) { t.pilv[2].rx += 1; }},
        {"perusenergia", [](tilannekuva &t) { t.kone[1].perusenergia++; }},
        {"konetyyppi", [](tilannekuva &t) { t.kone[0].konetyyppi = 2; }},
        {"perusnopeus", [](tilannekuva &t) { t.kone[3].perusnopeus = 9; }},
        {"ammuspaikka miinus", [](tilannekuva &t) { t.kone[0].ammuspaikka = -100; }},
        {"ammuspaikka yli", [](tilannekuva &t) { t.kone[2].ammuspaikka = AMMUKSIA; }},
        {"suunta", [](tilannekuva &t) { t.kone[1].suunta = 256; }},
        {"muoto", [](tilannekuva &t) { t.kone[0].muoto = 10; }},
        {"energia yli", [](tilannekuva &t) { t.kone[0].energia = t.kone[0].perusenergia + 1; }},
        {"energia alle", [](tilannekuva &t) { t.kone[0].energia = -2000000000; }},
        {"paikkax nan", [nan](tilannekuva &t) { t.kone[0].paikkax = nan; }},
        {"paikkay ääretön", [inf](tilannekuva &t) { t.kone[1].paikkay = -inf; }},
        {"paikkax kaukana", [](tilannekuva &t) { t.kone[2].paikkax = 1e6; }},
        {"nopeus miinus", [](tilannekuva &t) { t.kone[3].nopeus = -1.0; }},
        {"hyppyy kaukana", [](tilannekuva &t) { t.kone[0].hyppyy = 2000000000; }},
        {"tulitauko", [](tilannekuva &t) { t.kone[0].tulitauko = 4; }},
        {"bonusaika", [](tilannekuva &t) { t.kone[2].bonusaika = 601; }},
        {"pistemaara", [](tilannekuva &t) { t.kone[1].pistemaara = -1; }},
        {"hyp", [](tilannekuva &t) { t.hyp[3] = 2; }},
        {"laskuvarjon vaihe", [](tilannekuva &t) { t.hs[0] = 11; }},
        {"savun elinaika", [](tilannekuva &t) { t.savu[1][2].elinaika = 11; }},
        {"savu nan", [nan](tilannekuva &t) { t.savu[0][0].y = nan; }},
        {"ammuksen suunta", [](tilannekuva &t) { t.ammukset[2][4].suunta = 300; }},
        {"ammus kaytossa 2", [](tilannekuva &t) { t.ammukset[0][0].kaytossa = 2; }},
        {"ammus nan", [nan](tilannekuva &t) { t.ammukset[1][8].paikkax = nan; }},
        {"ammuksen ika", [](tilannekuva &t) { t.ammukset[1][1].ika = -1; }},
        {"pampulan tyyppi", [](tilannekuva &t) { t.o[3] = 10; }},
        {"pampula kaukana", [](tilannekuva &t) { t.o[1] = 100000; }},
        {"pampulan askel", [](tilannekuva &t) { t.o[6] = 5; }},
        {"pampulan kierto", [](tilannekuva &t) { t.bonussuunta = -1; }},
        {"savulaskuri", [](tilannekuva &t) { t.s = SAVUJA + 1; }},
        {"loppulaskuri", [](tilannekuva &t) { t.kunpeliloppuu = 351; }},
        {"voitti 2", [](tilannekuva &t) { t.voitti[0] = 2; }},
        {"arpojan paikka", [](tilannekuva &t) { t.arpa.etu = 31; }},
        {"arpojan vali", [](tilannekuva &t) { t.arpa.taka = (t.arpa.taka + 1) % 31; }},
    };
    ASSERT_TRUE(kelpaa(alku, alku, 640, 480));
    const std::uint64_t ennen = tilan_tiiviste();
    for (const vika &v : viat) {
        SCOPED_TRACE(v.mika);
        tilannekuva t = alku;
        v.muuta(t);
        EXPECT_FALSE(kelpaa(t, alku, 640, 480));
        // Through the match's own door: refused, and the saved state stays.
        verkko::tavut d(sizeof t);
        std::memcpy(d.data(), &t, sizeof t);
        EXPECT_FALSE(peli.tuo(400, d));
        peli.palauta(400);
        EXPECT_EQ(tilan_tiiviste(), ennen);
    }
    // Not one snapshot long: refused before anything is read.
    verkko::tavut lyhyt(hyva.begin(), hyva.end() - 1);
    EXPECT_FALSE(peli.tuo(400, lyhyt));
    // The good one is taken.
    EXPECT_TRUE(peli.tuo(401, hyva));
    peli_loppu();
    palautus();
}

}  // namespace
}  // namespace kaarto::testi
