// Projectile hits: the boxes of planes and pilots, damage, score, slowdown,
// and the cry of a hit pilot.
#include <cstdlib>
#include <set>
#include <vector>

#include "state/arpa.h"
#include "kiinnike.h"
#include "lento_apu.h"
#include "state/pelaajat.h"

namespace kaarto::testi {
namespace {

constexpr auto NAYTE = platform::aanitapahtuma::NAYTE;

int huutoja() {
    return soittoja(NAYTE, aani(HUUTO1)) + soittoja(NAYTE, aani(HUUTO2)) + soittoja(NAYTE, aani(HUUTO3));
}

// Player v flies straight right at speed 2.0 from (x, y): one pixel a frame,
// so in the hit tests of the next frame its box starts at x + 1.0.
void suoraan(int v, double x, double y) {
    sijoita(v, x, y, 0);
    kone[v].nopeus = 2.0;
}

// Player v's pilot hangs under his open canopy at (x, y), his wreck far off.
void varjossa(int v, int x, int y, int elossa) {
    hyp[v] = 1;
    hs[v] = 10;
    hv[v] = 1;
    kone[v].hyppyx = x;
    kone[v].hyppyy = y;
    kone[v].lentajaelossa = elossa;
    kone[v].lentaa = 0;
    kone[v].energia = 0;
    kone[v].pudotettu = 1;
    soit[v] = 1;  // its explosion is over
    sijoita(v, 80.0, 300.0, 0);
}

struct Osumat : Peli {
    // Player 1 (range 26) has a shot at (dx, dy) from where player 2's pilot,
    // alive or not, will hang in the next frame under his canopy near (300, 200).
    ammus &laukaus_varjoon(int elossa, double dx, double dy) {
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        a.kantomatka = 26;
        varjossa(1, 300, 200, elossa);
        const int ennen = b.hyppyy;
        ruutuja(1);
        const int lasku = b.hyppyy - ennen;  // the canopy sinks the same in the next frame
        return laukaus(0, 0, b.hyppyx + dx, b.hyppyy + lasku + dy);
    }
};

struct piste {
    double dx, dy;
    bool osuu;
};

TEST_F(Osumat, PlaneBoxIncludesItsBounds) {
    const piste tapaukset[] = {
        {-10.0, 4.0, true},  {-10.01, 4.0, false}, {20.0, 4.0, true},  {20.01, 4.0, false},
        {5.0, 0.0, true},    {5.0, -0.01, false},  {5.0, 8.0, true},   {5.0, 8.01, false},
        {-10.0, 0.0, true},  {20.0, 8.0, true},    {-10.01, 8.01, false},
    };
    aloita_ottelu();
    for (const piste &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "shot at (V.x + " << t.dx << ", V.y + " << t.dy << ")");
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        a.kantomatka = 26;
        suoraan(1, 300.0, 200.0);
        b.energia = 30;
        ammus &r = laukaus(0, 0, 301.0 + t.dx, 200.0 + t.dy);
        ruutuja(1);
        EXPECT_EQ(r.kaytossa, t.osuu ? 0 : 1);
        EXPECT_EQ(b.energia, t.osuu ? 29 : 30);
        EXPECT_DOUBLE_EQ(b.nopeus, t.osuu ? 2.0 - 0.05 : 2.0);
    }
}

TEST_F(Osumat, PilotBoxIncludesItsBoundsAndHisCryIsPlayedOnce) {
    const piste tapaukset[] = {
        {0.0, 15.0, true},  {-0.01, 15.0, false}, {20.0, 15.0, true},  {20.01, 15.0, false},
        {10.0, 0.0, true},  {10.0, -0.01, false}, {10.0, 30.0, true},  {10.0, 30.01, false},
        {20.0, 30.0, true},
    };
    aloita_ottelu();
    for (const piste &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "shot at (P.x + " << t.dx << ", P.y + " << t.dy << ")");
        ammus &r = laukaus_varjoon(1, t.dx, t.dy);
        platform::aanet_tallessa.clear();
        ruutuja(1);
        EXPECT_EQ(r.kaytossa, t.osuu ? 0 : 1);
        EXPECT_EQ(b.lentajaelossa, t.osuu ? 0 : 1);
        EXPECT_EQ(huutoja(), t.osuu ? 1 : 0);
        EXPECT_EQ(a.pistemaara, 0) << "a pilot is worth no point";
        if (t.osuu) {
            const auto &s = platform::aanet_tallessa.back();
            EXPECT_EQ(s.vol, 130);
            EXPECT_EQ(s.pan, 128);
            EXPECT_EQ(s.freq, 1000);
            EXPECT_EQ(s.loop, 0);
        }
    }
}

// A dead pilot still stops shots, without a sound; a plane whose pilot is
// out is no target, so shots pass through it.
TEST_F(Osumat, DeadPilotStopsShotsSilentlyAndAnEmptyPlaneLetsThemThrough) {
    aloita_ottelu();
    ammus &pilotti = laukaus_varjoon(0, 10.0, 15.0);
    platform::aanet_tallessa.clear();
    ruutuja(1);
    EXPECT_EQ(pilotti.kaytossa, 0);
    EXPECT_EQ(b.lentajaelossa, 0);
    EXPECT_EQ(huutoja(), 0);

    // the plane itself, flying on with its pilot out
    hiljainen_taivas();
    varjossa(1, 500, 100, 1);
    b.lentaa = 1;
    b.energia = 30;
    suoraan(1, 300.0, 250.0);
    ammus &kone_ = laukaus(0, 1, 306.0, 254.0);
    ruutuja(1);
    EXPECT_EQ(kone_.kaytossa, 1);
    EXPECT_EQ(b.energia, 30);
}

// The frame in which a shot's age reaches its range still tests it, so a
// shot of range 1 can hit at the point where it starts.
TEST_F(Osumat, ShotHitsInTheFrameItsRangeRunsOut) {
    aloita_ottelu();
    for (int kantomatka : {1, 4}) {
        SCOPED_TRACE(::testing::Message() << "range " << kantomatka);
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        a.kantomatka = kantomatka;
        a.ammusnopeus = 0;  // the shot stands still and the plane flies into it
        suoraan(1, 260.0 - kantomatka, 200.0);  // reaches it in frame kantomatka
        b.energia = 30;
        ammus &r = laukaus(0, 0, 280.0, 204.0);
        ruutuja(kantomatka - 1);
        EXPECT_EQ(b.energia, 30);
        ruutuja(1);
        EXPECT_EQ(r.ika, kantomatka);
        EXPECT_EQ(r.kaytossa, 0);
        EXPECT_EQ(b.energia, 29);
    }
}

TEST_F(Osumat, OneShotHitsEveryOverlappingPlaneAndEachDowningScores) {
    pelaajia = 3;
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 40.0, 120.0);
    a.kantomatka = 26;
    suoraan(1, 300.0, 200.0);
    suoraan(2, 300.0, 200.0);
    b.energia = 1;
    c.energia = 1;
    ammus &r = laukaus(0, 0, 306.0, 204.0);
    ruutuja(1);
    EXPECT_EQ(r.kaytossa, 0);
    EXPECT_EQ(b.energia, 0);
    EXPECT_EQ(c.energia, 0);
    EXPECT_EQ(b.pudotettu, 1);
    EXPECT_EQ(c.pudotettu, 1);
    EXPECT_EQ(a.pistemaara, 2);
}

// Shots are handled record by record, each record in player order; only the
// hit that first takes the energy to 0 scores, and only if this downing has
// not been credited yet.
TEST_F(Osumat, OnlyTheFirstDowningHitScores) {
    struct laukaisu {
        int ampuja, tietue;
    };
    struct {
        std::vector<laukaisu> laukaukset;
        int pudotettu;
        int pisteet_a, pisteet_c, energia;
    } const tapaukset[] = {
        {{{0, 0}, {0, 1}}, 0, 1, 0, -1},
        {{{0, 1}, {2, 0}}, 0, 0, 1, -1},  // record 0 comes first, whoever fired it
        {{{2, 3}, {0, 3}}, 0, 1, 0, -1},  // within a record, player 1 before player 3
        {{{0, 0}}, 1, 0, 0, 0},           // already credited
    };
    pelaajia = 3;
    aloita_ottelu();
    for (const auto &t : tapaukset) {
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        sijoita(2, 40.0, 380.0);
        a.pistemaara = c.pistemaara = 0;
        a.kantomatka = c.kantomatka = 26;
        suoraan(1, 300.0, 200.0);
        b.energia = 1;
        b.pudotettu = t.pudotettu;
        for (const laukaisu &l : t.laukaukset) laukaus(l.ampuja, l.tietue, 306.0, 204.0);
        ruutuja(1);
        EXPECT_EQ(a.pistemaara, t.pisteet_a);
        EXPECT_EQ(c.pistemaara, t.pisteet_c);
        EXPECT_EQ(b.energia, t.energia) << "left below 0 until the next frame's clamp";
        EXPECT_EQ(b.pudotettu, 1);
        lopeta_ottelu();
        aloita_ottelu();
    }
}

TEST_F(Osumat, HitCostsOnePlusTheShootersForm) {
    struct {
        int muoto, energia, jaljella;
    } const tapaukset[] = {{0, 30, 29}, {1, 30, 28}, {2, 30, 27}, {3, 30, 26}, {3, 1, -3}};
    aloita_ottelu();
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "form " << t.muoto << " energy " << t.energia);
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        a.kantomatka = 26;
        a.muoto = t.muoto;
        suoraan(1, 300.0, 200.0);
        b.energia = t.energia;
        b.pudotettu = 0;
        laukaus(0, 0, 306.0, 204.0);
        ruutuja(1);
        EXPECT_EQ(b.energia, t.jaljella);
        EXPECT_EQ(b.pistemaara, 0);
    }
    ruutuja(1);
    EXPECT_EQ(b.energia, 0) << "the next frame raises it to 0";
}

// Each hit slows the plane by 0.05 down to a floor of 1.0; player 4's shots
// slow players 3 and 2 by only 0.01. The shots' own speed stays.
TEST_F(Osumat, HitSlowsThePlaneDownToAFloor) {
    struct {
        int ampuja, uhri;
        double nopeus, odotettu;
    } const tapaukset[] = {
        {0, 1, 6.0, 6.0 - 0.05}, {0, 1, 1.02, 1.0},       {1, 0, 6.0, 6.0 - 0.05},
        {2, 3, 6.0, 6.0 - 0.05}, {1, 3, 6.0, 6.0 - 0.05},
        {3, 2, 6.0, 6.0 - 0.01}, {3, 1, 6.0, 6.0 - 0.01}, {3, 0, 6.0, 6.0 - 0.05},
        {3, 1, 1.005, 1.0},      {3, 2, 1.0, 1.0},
    };
    pelaajia = 4;
    aloita_ottelu();
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "player " << t.ampuja + 1 << " hits player " << t.uhri + 1
                                          << " at speed " << t.nopeus);
        hiljainen_taivas();
        for (int i = 0, rivi = 0; i < 4; i++)
            if (i != t.uhri) sijoita(i, 40.0, 100.0 + 100 * rivi++);
        pelaaja &v = kone[t.uhri];
        kone[t.ampuja].kantomatka = 26;
        sijoita(t.uhri, 300.0, 230.0);
        v.nopeus = t.nopeus;
        v.energia = 30;
        const int ammusnopeus = v.ammusnopeus;
        ammus &r = laukaus(t.ampuja, 0, 310.0, 234.0);
        ruutuja(1);
        EXPECT_EQ(r.kaytossa, 0);
        EXPECT_DOUBLE_EQ(v.nopeus, t.odotettu);
        EXPECT_EQ(v.ammusnopeus, ammusnopeus);
    }
}

// The cry is one draw sat(1, 3) choosing object 32, 33 or 34, made only with
// sound on. Checked against the same frame with the shot passing by.
TEST_F(Osumat, PilotCryDrawsOnlyWithSoundOn) {
    aloita_ottelu();
    std::set<int> kuullut;
    for (int aanet_paalla : {0, 1}) {
        for (unsigned siemen : {1u, 2u, 11u, 13u, 17u}) {
            SCOPED_TRACE(::testing::Message() << "sound " << aanet_paalla << " seed " << siemen);
            int arvonnat[2];
            for (int osuu : {0, 1}) {
                laukaus_varjoon(1, 10.0, osuu ? 15.0 : 60.0);
                aanet = aanet_paalla;
                platform::aanet_tallessa.clear();
                kylva(arpa, siemen);
                ruutuja(1);
                arvonnat[osuu] = arvontoja(siemen);
                aanet = 1;
                EXPECT_EQ(b.lentajaelossa, osuu ? 0 : 1);
                if (!osuu || !aanet_paalla) {
                    EXPECT_EQ(huutoja(), 0);
                    continue;
                }
                // nothing earlier in the frame draws, so the cry takes the first number
                kylva(arpa, siemen);
                const int odotettu = HUUTO1 + arvo(arpa) % 3;
                EXPECT_EQ(soittoja(NAYTE, aani(odotettu)), 1);
                EXPECT_EQ(huutoja(), 1);
                kuullut.insert(odotettu);
            }
            // The hit draws exactly one number more than the shot passing by, none with sound off.
            ASSERT_GE(arvonnat[0], 0);
            EXPECT_EQ(arvonnat[1], arvonnat[0] + aanet_paalla);
        }
    }
    EXPECT_EQ(kuullut.size(), 3u) << "the seeds should reach every cry";
}

}  // namespace
}  // namespace kaarto::testi
