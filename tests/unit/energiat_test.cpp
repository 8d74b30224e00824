// Smoke of damaged planes, the explosion of a downing and the edge wrap,
// through real match frames.
#include <algorithm>
#include <initializer_list>

#include "state/arpa.h"
#include "vaurio_apu.h"

namespace kaarto::testi {
namespace {

using Energiat = Vaurio;

// Puff picture by the life its slot holds after the frame; 0 = nothing.
const int PUHALLUS[11] = {0, SAVU4, SAVU3, SAVU2, SAVU2, SAVU1, SAVU1, SAVU1, SAVU1, SAVU1, SAVU1};

constexpr int SAVUX = 300, SAVUY = 300;  // where the tests leave player 1's puffs

int suurin_savu() {
    int m = 0;
    for (int n : {SAVU1, SAVU2, SAVU3, SAVU4}) m = std::max({m, kuva(n)->w, kuva(n)->h});
    return m;
}

// One damaged plane's four slots standing together at (x, y), with the
// smoke levels its energy gives.
struct Savut {
    int x, y;
    bool vana, v88, v89, laaja;
};

// What a player sees of the smoke, drawn over the sky slot by slot and within
// a slot plane by plane; the flickers take their offsets from rand(), dy
// before dx. elinaika is the life the slots hold after the frame.
void odotettu_savu(BITMAP *ref, int elinaika, std::initializer_list<Savut> koneet) {
    clear_to_color(ref, 125);
    for (int s = 0; s < SAVUJA; s++)
        for (const Savut &k : koneet) {
            if (k.vana && PUHALLUS[elinaika]) draw_sprite(ref, kuva(PUHALLUS[elinaika]), k.x, k.y);
            auto valkky = [&](int kuvanro, int alku, int leveys) {
                int dy = alku + arvo(arpa) % leveys;
                int dx = alku + arvo(arpa) % leveys;
                draw_sprite(ref, kuva(kuvanro), k.x + dx, k.y + dy);
            };
            if (k.v88) valkky(SAVU3, -4, 4);
            if (k.v89) valkky(SAVU4, -9, 9);
            if (k.laaja) valkky(SAVU4, -8, 18);
        }
}

struct Kynnys {
    int M, E;
    bool vana, v88, v89, laaja;
};

TEST_F(Energiat, SmokeLevelsFollowFifthsOfTheMatchEnergy) {
    const Kynnys tapaukset[] = {
        // trail at E <= 4M/5, the flickers strictly below 3M/5, 2M/5, M/5
        {30, 30, false, false, false, false}, {30, 25, false, false, false, false},
        {30, 24, true, false, false, false},  {30, 18, true, false, false, false},
        {30, 17, true, true, false, false},   {30, 12, true, true, false, false},
        {30, 11, true, true, true, false},    {30, 6, true, true, true, false},
        {30, 5, true, true, true, true},      {5, 5, false, false, false, false},
        {5, 4, true, false, false, false},    {5, 3, true, false, false, false},
        {5, 2, true, true, false, false},     {5, 1, true, true, true, false},
        {5, 0, true, true, true, true},
    };
    ottelu();
    aanet = 0;  // keeps the downing at E = 0 from drawing its sound's number
    BITMAP *ref = create_bitmap(W(), H());
    const int m = suurin_savu();
    for (const Kynnys &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "M " << t.M << " E " << t.E);
        a.perusenergia = t.M;
        a.energia = t.E;
        a.lentaa = 1;
        soita = 0;
        paikalle(0, 100, 200);
        savupaikat(0, SAVUX, SAVUY, 6);
        kylva(arpa, 77);
        ruutuja(1);
        const int arvoja = 2 * SAVUJA * (t.v88 + t.v89 + t.laaja);
        EXPECT_EQ(arvontoja(77), arvoja);
        for (const savupala &p : savua) EXPECT_EQ(p.elinaika, t.vana ? 5 : 6);
        kylva(arpa, 77);
        odotettu_savu(ref, 5, {{SAVUX, SAVUY, t.vana, t.v88, t.v89, t.laaja}});
        EXPECT_TRUE(sama_alue(ref, SAVUX - 10, SAVUY - 10, SAVUX + 10 + m, SAVUY + 10 + m));
    }
    destroy_bitmap(ref);
}

TEST_F(Energiat, PuffLivesElevenFramesThenStartsAgainAtThePlane) {
    ottelu();
    a.energia = 24;  // trail only, no flickers
    paikalle(0, 120, 300);
    savupaikat(0, 0, 0, 0);
    BITMAP *ref = create_bitmap(W(), H());
    const int m = suurin_savu();

    ruutuja(1);  // a new puff where the plane is
    for (const savupala &p : savua) {
        EXPECT_EQ(p.elinaika, 10);
        EXPECT_EQ(p.x, 120.0);
        EXPECT_EQ(p.y, 300.0);
    }
    EXPECT_TRUE(piirretty(kuva(SAVU1), 120, 300));

    paikalle(0, 450, 150);  // the plane moves on, the puff stays
    const int kuvat[] = {SAVU1, SAVU1, SAVU1, SAVU1, SAVU1, SAVU2, SAVU2, SAVU3, SAVU4, 0};
    for (int k = 0; k < 10; k++) {
        SCOPED_TRACE(::testing::Message() << "frame " << k + 2);
        ruutuja(1);
        EXPECT_EQ(savua[0].elinaika, 9 - k);
        clear_to_color(ref, 125);
        if (kuvat[k]) draw_sprite(ref, kuva(kuvat[k]), 120, 300);
        EXPECT_TRUE(sama_alue(ref, 110, 290, 130 + m, 310 + m));
    }

    ruutuja(1);
    EXPECT_EQ(savua[0].elinaika, 10);
    EXPECT_EQ(savua[0].x, 450.0);
    EXPECT_EQ(savua[0].y, 150.0);
    destroy_bitmap(ref);
}

TEST_F(Energiat, TwoPlanesSmokeSlotBySlot) {
    ottelu();
    for (int i : {0, 1}) {
        kone[i].perusenergia = 5;
        kone[i].energia = 1;  // trail and two flickers
    }
    paikalle(0, 100, 200);
    paikalle(1, 100, 350);
    savupaikat(0, SAVUX, SAVUY, 6);
    savupaikat(1, SAVUX + 100, SAVUY, 6);
    kylva(arpa, 31);
    ruutuja(1);
    EXPECT_EQ(arvontoja(31), 2 * 2 * SAVUJA * 2);
    BITMAP *ref = create_bitmap(W(), H());
    kylva(arpa, 31);
    odotettu_savu(ref, 5, {{SAVUX, SAVUY, true, true, true, false}, {SAVUX + 100, SAVUY, true, true, true, false}});
    const int m = suurin_savu();
    EXPECT_TRUE(sama_alue(ref, SAVUX - 10, SAVUY - 10, SAVUX + 110 + m, SAVUY + 10 + m));
    destroy_bitmap(ref);
}

TEST_F(Energiat, BonusFormShowsNoSmoke) {
    ottelu();
    BITMAP *ref = create_bitmap(W(), H());
    const int m = suurin_savu();
    for (int muoto : {1, 2, 3}) {
        SCOPED_TRACE(muoto);
        a.muoto = muoto;
        a.energia = 1;  // would trail and flicker at every level
        paikalle(0, 100, 200);
        savupaikat(0, SAVUX, SAVUY, 6);
        kylva(arpa, 5);
        ruutuja(1);
        EXPECT_EQ(arvontoja(5), 0);
        for (const savupala &p : savua) EXPECT_EQ(p.elinaika, 6);
        clear_to_color(ref, 125);
        EXPECT_TRUE(sama_alue(ref, SAVUX - 10, SAVUY - 10, SAVUX + 10 + m, SAVUY + 10 + m));
    }
    destroy_bitmap(ref);
}

TEST_F(Energiat, ExplosionSoundIsDrawnAfterTheSmoke) {
    ottelu();
    a.perusenergia = 5;
    a.energia = 0;
    paikalle(0, 100, 200);
    savupaikat(0, SAVUX, SAVUY, 6);
    platform::aanet_tallessa.clear();
    kylva(arpa, 123);
    ruutuja(1);
    EXPECT_EQ(arvontoja(123), 2 * SAVUJA * 3 + 1);

    BITMAP *ref = create_bitmap(W(), H());
    kylva(arpa, 123);
    odotettu_savu(ref, 5, {{SAVUX, SAVUY, true, true, true, true}});
    const int m = suurin_savu();
    EXPECT_TRUE(sama_alue(ref, SAVUX - 10, SAVUY - 10, SAVUX + 10 + m, SAVUY + 10 + m));
    destroy_bitmap(ref);

    const int r = 1 + arvo(arpa) % 4;  // the draw after the 24 of the smoke
    const int aani_nro = r == 2 ? RAJAHDYSAANI2 : r == 3 ? RAJAHDYSAANI3 : RAJAHDYSAANI1;
    ASSERT_EQ(rajahdyksia(), 1);
    EXPECT_EQ(soittoja(platform::aanitapahtuma::NAYTE, aani(aani_nro)), 1);
}

TEST_F(Energiat, ExplosionSoundFollowsTheDraw) {
    // r = 1 and 4 give object 83, 2 gives 84, 3 gives 85.
    const int odotettu[5] = {0, RAJAHDYSAANI1, RAJAHDYSAANI2, RAJAHDYSAANI3, RAJAHDYSAANI1};
    for (int r = 1; r <= 4; r++) {
        SCOPED_TRACE(r);
        // A seed whose draw after the smoke of a downed plane gives r.
        unsigned siemen = 1;
        for (;; siemen++) {
            kylva(arpa, siemen);
            for (int k = 0; k < 24; k++) arvo(arpa);
            if (1 + arvo(arpa) % 4 == r) break;
        }
        kaynnista_tyhjana();
        ottelu();
        a.energia = 0;
        paikalle(0, 100, 200);
        platform::aanet_tallessa.clear();
        kylva(arpa, siemen);
        ruutuja(1);
        ASSERT_EQ(rajahdyksia(), 1);
        EXPECT_EQ(soittoja(platform::aanitapahtuma::NAYTE, aani(odotettu[r])), 1);
        const auto &t = platform::aanet_tallessa.back();
        EXPECT_EQ(t.mika, aani(odotettu[r]));
        EXPECT_EQ(t.vol, 255);
        EXPECT_EQ(t.pan, 128);
        EXPECT_EQ(t.freq, 1000);
        EXPECT_EQ(t.loop, 0);
        lopeta_ottelu();
    }
}

TEST_F(Energiat, ExplosionShowsOncePerDowning) {
    ottelu();
    a.energia = 0;
    paikalle(0, 200.7, 150.9, 0, 6.0);
    savupaikat(0, 500, 300, 10);  // the smoke stays clear of the explosion
    platform::aanet_tallessa.clear();
    ruutuja(1);
    EXPECT_EQ(a.lentaa, 0);
    EXPECT_EQ(soita, 1);
    // the flight step moved it 3 px right before the explosion was drawn
    EXPECT_TRUE(piirretty(kuva(RAJAHDYS), 203, 150));
    EXPECT_EQ(rajahdyksia(), 1);

    ruutuja(30);
    EXPECT_EQ(rajahdyksia(), 1);
    EXPECT_EQ(soita, 1);
    EXPECT_EQ(a.lentaa, 0);
}

TEST_F(Energiat, FlashOnlyWithTranslucency) {
    // The same downing twice, without and with translucency: the flash is the
    // only difference, the disc of posahdus2 blended over the explosion.
    BITMAP *ilman = nullptr;
    for (int lapi : {0, 1}) {
        if (lapi) kaynnista_tyhjana();
        pilvlapi = lapi;
        ottelu();
        a.energia = 0;
        paikalle(0, 200, 150);
        savupaikat(0, 500, 300, 10);
        kylva(arpa, 9);
        ruutuja(1);
        if (!lapi) {
            ilman = create_bitmap(W(), H());
            blit(buffer2, ilman, 0, 0, 0, 0, W(), H());
        }
        if (lapi) break;
        lopeta_ottelu();
    }
    BITMAP *kiekko = create_bitmap(posahdus2->w, posahdus2->h);
    clear_bitmap(kiekko);
    draw_rle_sprite(kiekko, posahdus2, 0, 0);
    int erilaisia = 0;
    for (int y = 0; y < H(); y++)
        for (int x = 0; x < W(); x++) {
            int alla = getpixel(ilman, x, y);
            int k = getpixel(kiekko, x - 200, y - 150);  // -1 outside the disc's box
            int odotettu = k > 0 ? lapinaky.data[k][alla] : alla;
            if (getpixel(buffer2, x, y) != odotettu) erilaisia++;
        }
    EXPECT_EQ(erilaisia, 0);
    int muuttuneita = 0;
    for (int y = 0; y < kiekko->h; y++)
        for (int x = 0; x < kiekko->w; x++)
            if (getpixel(buffer2, 200 + x, 150 + y) != getpixel(ilman, 200 + x, 150 + y)) muuttuneita++;
    EXPECT_GT(muuttuneita, 0) << "the flash left no mark";
    destroy_bitmap(kiekko);
    destroy_bitmap(ilman);
}

TEST_F(Energiat, ExplosionBelowTheScreenIsSilent) {
    struct {
        int dy;  // plane y relative to the buffer height
        int aania;
    } tapaukset[] = {{-1, 1}, {0, 0}, {40, 0}};
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.dy);
        kaynnista_tyhjana();
        ottelu();
        a.energia = 0;
        paikalle(0, 200, H() + t.dy);
        savupaikat(0, 500, 300, 10);
        platform::aanet_tallessa.clear();
        kylva(arpa, 3);
        ruutuja(1);
        EXPECT_EQ(soita, 1);
        EXPECT_EQ(rajahdyksia(), t.aania);
        // the sound's number is drawn whether or not it plays
        EXPECT_EQ(arvontoja(3), 2 * SAVUJA * 3 + 1);
        lopeta_ottelu();
    }
}

TEST_F(Energiat, PlanesWrapAroundTheSideEdges) {
    for (int leveys : {640, 1024}) {
        const double Wd = leveys;
        struct {
            double x, odotettu;
        } tapaukset[] = {
            {Wd + 9, Wd + 9}, {Wd + 9.5, -10.0}, {-11.0, -11.0}, {-11.5, Wd + 8},
            {Wd + 200, -10.0}, {-300, Wd + 8},
        };
        kaynnista_tyhjana();
        ottelu(leveys, leveys == 640 ? 480 : 768);
        for (const auto &t : tapaukset) {
            SCOPED_TRACE(::testing::Message() << "W " << leveys << " x " << t.x);
            paikalle(0, t.x, 200);  // speed 0: the flight step leaves x alone
            ruutuja(1);
            EXPECT_EQ(a.paikkax, t.odotettu);
        }
        lopeta_ottelu();
    }
}

TEST_F(Energiat, FallingWrecksWrapToo) {
    ottelu();
    struct {
        double x, odotettu;
    } tapaukset[] = {{W() + 20.0, -10.0}, {-20.0, W() + 8.0}};
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.x);
        a.energia = 0;
        a.lentaa = 0;
        hypa = 1;  // pilot already out, so the wreck just falls
        hsa = 10;
        a.hyppyy = 100;
        paikalle(0, t.x, 200, 64, 6.0);
        ruutuja(1);
        EXPECT_EQ(a.paikkax, t.odotettu);
    }
}

}  // namespace
}  // namespace kaarto::testi
