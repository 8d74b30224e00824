// Projectiles: their life in frames, the horizontal wrap, and their colour.
#include <cmath>

#include "kiinnike.h"
#include "lento_apu.h"

namespace kaarto::testi {
namespace {

using Ammukset = Peli;

// A shot of range K is aged and tested in K frames and drawn in K - 1 of them,
// each time at its new place; once freed it is neither moved nor drawn.
TEST_F(Ammukset, ShotLivesItsRangeAndIsDrawnOneFrameFewer) {
    aloita_ottelu();
    for (int kantomatka : {1, 2, 5, 26}) {
        SCOPED_TRACE(::testing::Message() << "range " << kantomatka);
        hiljainen_taivas();
        sijoita(0, 40.0, 120.0);
        sijoita(1, 40.0, 380.0);
        a.kantomatka = kantomatka;
        a.ammusnopeus = 9;
        ammus &r = laukaus(0, 3, 200.0, 250.0);
        int piirretty = 0;
        for (int ruutu = 1; ruutu <= kantomatka + 2; ruutu++) {
            const double x0 = r.paikkax, y0 = r.paikkay;
            ruutuja(1);
            if (ruutu < kantomatka) {
                ASSERT_EQ(r.kaytossa, 1);
                EXPECT_EQ(r.ika, ruutu);
                EXPECT_DOUBLE_EQ(r.paikkax, x0 + 4.5);
                if (pikseli(static_cast<int>(r.paikkax), static_cast<int>(r.paikkay)) == 2) piirretty++;
            } else {
                EXPECT_EQ(r.kaytossa, 0);
                EXPECT_EQ(r.ika, kantomatka);
                EXPECT_DOUBLE_EQ(r.paikkax, x0) << "a freed shot is not moved";
                EXPECT_EQ(pikseli(static_cast<int>(x0 + 4.5), static_cast<int>(y0)), 125);
                EXPECT_EQ(pikseli(static_cast<int>(x0), static_cast<int>(y0)), 125);
            }
        }
        EXPECT_EQ(piirretty, kantomatka - 1);
    }
}

// Past the right edge a shot comes back at x = 1.0, past the left at W - 1;
// exactly W or 0.0 stays. Above the top it flies on, unseen, and ages.
TEST_F(Ammukset, WrapAtBothEdgesAndNoVerticalBound) {
    for (int leveys : {640, 800}) {
        const int korkeus = leveys == 640 ? 480 : 600;
        aloita_ottelu(leveys, korkeus);
        const double W = leveys;
        const int vasen = 128;  // close to straight left
        const double askel_vasen = (2.0 * std::cos(vasen * SUUNTAKERROIN)) / 2.0;
        struct {
            double x;
            int suunta;
            double odotettu;
        } const tapaukset[] = {
            {W - 0.5, 0, 1.0},            // to W + 0.5
            {W - 1.0, 0, W},              // to exactly W
            {W - 1.5, 0, W - 0.5},
            {0.5, vasen, W - 1},          // to just below 0
            {-askel_vasen, vasen, 0.0},   // to exactly 0.0
            {1.5, vasen, 1.5 + askel_vasen},
        };
        for (const auto &t : tapaukset) {
            SCOPED_TRACE(::testing::Message() << leveys << " wide, from x " << t.x << " heading " << t.suunta);
            hiljainen_taivas();
            sijoita(0, 200.0, 120.0);
            sijoita(1, 200.0, 380.0);
            a.kantomatka = 30;
            a.ammusnopeus = 2;  // one pixel a frame straight right
            ammus &r = laukaus(0, 0, t.x, 250.0, t.suunta);
            ruutuja(1);
            ASSERT_EQ(r.kaytossa, 1);
            EXPECT_DOUBLE_EQ(r.paikkax, t.odotettu);
            if (r.paikkax < W) {
                EXPECT_EQ(pikseli(static_cast<int>(r.paikkax), static_cast<int>(r.paikkay)), 2);
            }
        }

        hiljainen_taivas();
        sijoita(0, 200.0, 120.0);
        sijoita(1, 200.0, 380.0);
        a.kantomatka = 30;
        a.ammusnopeus = 9;
        ammus &ylos = laukaus(0, 5, 300.0, 2.0, 192);
        ruutuja(4);
        EXPECT_LT(ylos.paikkay, -10.0);
        EXPECT_EQ(ylos.kaytossa, 1);
        EXPECT_EQ(ylos.ika, 4);
        lopeta_ottelu();
    }
}

TEST_F(Ammukset, ColourIs215OnlyAt1024x768) {
    struct {
        int w, h, vari;
    } const tilat[] = {{640, 480, 2}, {800, 600, 2}, {1024, 768, 215}};
    for (const auto &t : tilat) {
        SCOPED_TRACE(::testing::Message() << t.w << "x" << t.h);
        aloita_ottelu(t.w, t.h);
        hiljainen_taivas();
        sijoita(0, 100.0, 120.0);
        sijoita(1, 100.0, 380.0);
        a.ammusnopeus = 8;
        laukaus(0, 2, 400.7, 250.9, 0);  // moved 4 px: drawn at (404, 250)
        ruutuja(1);
        EXPECT_EQ(pikseli(404, 250), t.vari);
        lopeta_ottelu();
    }
}

// Shots of a player not in the match still age and run out, but are neither
// moved, drawn nor able to hit.
TEST_F(Ammukset, ShotsOfAbsentPlayersOnlyAge) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 300.0, 200.0);
    sijoita(1, 40.0, 380.0);
    c.kantomatka = 3;
    ammus &r = laukaus(2, 4, 310.0, 204.0);  // inside player 1's box
    ruutuja(1);
    EXPECT_EQ(r.ika, 1);
    EXPECT_EQ(r.kaytossa, 1);
    EXPECT_DOUBLE_EQ(r.paikkax, 310.0);
    EXPECT_EQ(a.energia, 30);
    ruutuja(2);
    EXPECT_EQ(r.kaytossa, 0);
    EXPECT_EQ(r.ika, 3);
}

}  // namespace
}  // namespace kaarto::testi
